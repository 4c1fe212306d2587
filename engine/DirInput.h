#pragma once

#include <string>

// The root directory for a typed entry: without leading and trailing blanks (spaces and
// tabs) and without one trailing "/" (only after the blanks behind it), accepted only
// when the directory search finds the entry it names and that is a directory. The empty
// string otherwise.
std::string NormalizeDirInput(const std::string& text);

// The root of a run for a typed entry: NormalizeDirInput made absolute, links not
// resolved. The empty string when the entry names no directory.
std::string RootOfEntry(const std::string& text);

// The start checks on the two normalised roots: the refusal text of the first check that
// fails, or the empty string when the run may go ahead.
std::string CheckRoots(const std::string& newRoot, const std::string& oldRoot);
