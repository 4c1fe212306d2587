#pragma once

#include "treesource/TreeSource.h"

namespace treesource {

// The tree at root: an archive when root names one (IsArchive), else the folder.
std::unique_ptr<TreeSource> OpenSource(const std::string& root, bool acrossLineEnds);

} // namespace treesource
