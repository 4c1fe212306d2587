#pragma once

#include "cli/OddEntries.h"
#include "engine/RunResult.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cli {

// What the machine formats tell beside the groups of a run.
struct ReportRecords {
    std::vector<std::string> patterns;            // the pattern list that applied
    std::vector<ReportedOddEntry> odd;            // the entries beside the groups
    std::unordered_map<std::string, int> reasons; // errno of each unreadable full path
};

// The report of a run for scripts, entries in the text report's order, then the entries
// beside the groups; names byte for byte recoverable. The text report itself is
// FormatReport (engine/Report.h).

// One JSON document of version 1 (the manual page gives its schema; later releases only
// add fields): {"version": 1, "roots": {"new": NAME, "old": NAME}, "patterns": [...],
// "entries": [{"kind": KIND, "type": TYPE, ...NAME, "new": FACTS, "old": FACTS,
// "reason": REASON}, ...]}. NAME is "path" (UTF-8, U+FFFD for each byte that starts no
// UTF-8 character) and, only for a name that is not UTF-8, "path_bytes" (its bytes in
// base64); FACTS, on each side where the entry is, {"size": N, "mtime": "...Z"} (UTC,
// nanoseconds); REASON, for an unreadable entry, {"errno": "EACCES", "text": "..."}.
// With a merge root, roots has "merge": NAME too and each entry "merge": STATE
// (MergeWord; null for an entry that has none) and, for an unreadable merge file,
// "merge_reason": its error. A moved file (kind "moved") adds "from" (its old path, with
// "from_bytes" as "path_bytes") and "similarity" (percent of common lines, 100 for the
// same bytes); its "old" facts are those of the old path. One entry a line; controls
// escaped, so that it is safe on a terminal too.
std::string FormatJsonReport(const engine::RunResult& result, const ReportRecords& records);

// RFC 4180: a header row "kind,path,path_bytes,type" (with a merge root
// "kind,path,path_bytes,merge,type"), then one row per entry, fields quoted where they
// hold a comma, a quote or a line end, CR LF between rows; path and path_bytes as in the
// JSON document (path_bytes empty for a UTF-8 name); merge: STATE (empty for an entry
// that has none). A run that looked for moved files adds the columns from, from_bytes
// and similarity, empty but for moved files.
std::string FormatCsvReport(const engine::RunResult& result, const ReportRecords& records);

// As git diff --name-status writes it: a letter (M changed, A added, D deleted, E
// unreadable), a tab and the path without its leading "/", quoted as git quotes paths;
// a moved file as R and its similarity in three digits (R100, R087), a tab, the old
// path, a tab and the new one; with nulEnds, NUL in place of each tab and line feed,
// with the paths as they are, as with git's -z.
std::string FormatNameStatus(const engine::RunResult& result, bool nulEnds);

// The word of a result group in the machine formats: "changed", "added", "deleted",
// "unreadable", "moved".
const char* KindWord(engine::ResultKind kind);

// The word of a merge state in the machine formats: "untouched", "taken", "both",
// "missing", "unreadable"; "" for none.
const char* MergeWord(engine::MergeState state);

// A JSON string of UTF-8 text, every control escaped (safe on a terminal).
void AppendJsonString(std::string& out, std::string_view text);
// "path": NAME and, for a name that is not UTF-8, "path_bytes": its bytes in base64 (field
// "from" gives "from" and "from_bytes").
void AppendJsonName(std::string& out, std::string_view name, std::string_view field = "path");

} // namespace cli
