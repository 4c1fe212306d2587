#pragma once

#include "merge3/MergeFiles.h"

#include <string>
#include <vector>

namespace cli {

// Where --merge3 writes and what its conflict blocks call the files.
struct Merge3Choices {
    std::string output;              // -o FILE; standard output when empty
    std::vector<std::string> labels; // -L: new, old, merge; the paths for those not given
};

// dirsift --merge3 NEWFILE OLDFILE MERGEFILE: MERGEFILE with the change from OLDFILE to
// NEWFILE merged into it (merge3::ThreeWayMerge), on standard output or replacing the file
// -o names (atomically, its mode kept). Exit 0 without conflicts, 1 with some (their
// number said on standard error), 2 on trouble: a file that cannot be read, a binary one
// (nothing is written then), a text that could not be written.
int RunMerge3Command(const merge3::MergePaths& paths, const Merge3Choices& choices);

} // namespace cli
