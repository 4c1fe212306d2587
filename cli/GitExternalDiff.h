#pragma once

#include <string>
#include <vector>

namespace cli {

// dirsift --git-external-diff, as GIT_EXTERNAL_DIFF: git's arguments (see
// IsGitsArgumentCount) to the unified difference of the pair, labelled a/PATH and b/PATH
// as git labels them (/dev/null for a side that is not there). An unmerged path is git's
// one line. Exit 0 when the difference was written, whatever it holds (git takes any
// other status for a failure of the tool), 2 when a file cannot be read or the text
// written.
int RunGitExternalDiff(const std::vector<std::string>& arguments);

} // namespace cli
