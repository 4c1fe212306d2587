#pragma once

#include <string>

// The root directory for a typed entry: without leading and trailing blanks (spaces and
// tabs) and without one trailing "/" (only after the blanks behind it), accepted only
// when the directory search finds the entry it names and that is a directory. The empty
// string otherwise.
std::string NormalizeDirInput(const std::string& text);

// The start checks on the two normalised roots, in their order; the windows and the
// command line word the refusals.
enum class RootsCheck {
    Accepted,
    Missing, // a root is empty: its entry is empty or names no directory
    Same,    // both entries name the same text
};
RootsCheck CheckRoots(const std::string& newRoot, const std::string& oldRoot);
