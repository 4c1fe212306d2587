#pragma once

#include "engine/RunRequest.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The root directory for a typed entry: without leading and trailing blanks (spaces and
// tabs) and without one trailing "/" (only after the blanks behind it), accepted only
// when the directory search finds the entry it names and that is a directory. The empty
// string otherwise.
std::string NormalizeDirInput(const std::string& text);

// The root of a run for a typed entry: NormalizeDirInput made absolute, links not
// resolved, so that the history and the report name the same directories from any
// folder. An archive (treesource::IsArchive) is a root as a directory is. The empty
// string when the entry names neither.
std::string RootOfEntry(const std::string& text);

// Whether path names an archive, which a run takes as a tree as it takes a directory.
bool IsArchiveRoot(const std::string& path);

// Why an entry's text names an archive that cannot be read (libarchive's words, from
// treesource::ArchiveTrouble), or nothing when it names none: a folder, an archive that
// can be read, a file of no archive kind.
std::optional<std::string> UnreadableArchiveOf(const std::string& text);

// Why the start checks refuse a run: an entry is empty or names no directory; both
// entries name the same directory text; the merge entry names no directory; the merge
// root is the new or the old root or lies inside one of them (the run would compare the
// merge tree with itself, and a copy into it would write into the tree it reads).
enum class RootRefusal { NoDirectory, SameDirectories, NoMergeDirectory, MergeInsideRoot };

// The start checks on the normalised roots (new, old, and the merge root when one is
// set): the refusal of the first check that fails, or nothing when the run may go ahead.
std::optional<RootRefusal> CheckRoots(const std::vector<std::string>& roots);

// How a merge entry that names nothing (yet) is taken: refused, or as a merge tree
// without files, which the merge copy makes.
enum class MissingMerge { Refused, Empty };

// The merge root for a typed entry: a directory as RootOfEntry takes it (never an
// archive, which nothing writes into); with MissingMerge::Empty, an entry that
// names nothing is made absolute as it stands. The empty string otherwise.
std::string MergeRootOfEntry(const std::string& text, MissingMerge missing);

// Makes the entries (new, old, and the merge entry when one is set) the request's roots
// (RootOfEntry, MergeRootOfEntry; also when refused) and makes the start checks on them.
std::optional<RootRefusal> PrepareRoots(const std::vector<std::string>& entries,
                                        RunRequest& request,
                                        MissingMerge missing = MissingMerge::Refused);

} // namespace engine
