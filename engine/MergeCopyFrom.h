#pragma once

#include "platform/MergeCopy.h"

#include <string>

namespace engine {

// The merge copy of a run's file: a file of the disk through platform::CopyToMerge, an
// archive's member (a source path that leads into an archive) by its bytes, streamed out
// of the archive, with the member's permission bits and modification time, through the
// same held-directory path.
platform::MergeResult CopyToMergeFrom(const std::string& source, const std::string& mergeRoot,
                                      const std::string& relPath, bool createLevels,
                                      const platform::MergeCopyCalls& calls = {});

} // namespace engine
