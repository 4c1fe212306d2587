#pragma once

#include "engine/RunResult.h"

#include <string>

namespace cli {

// The report of a run for scripts, entries in the text report's order, names byte for
// byte recoverable. The text report itself is FormatReport (engine/Report.h).

// One JSON document: {"roots": {"new": NAME, "old": NAME}, "entries": [{"kind": KIND,
// ...NAME}, ...]}, where NAME is "path" (UTF-8, U+FFFD for each byte that starts no
// UTF-8 character) and, only for a name that is not UTF-8, "path_bytes" (its bytes in
// base64). A moved file adds "from" (its old path, with "from_bytes" as "path_bytes") and
// "similarity" (percent of common lines, 100 for the same bytes). One entry a line;
// controls escaped, so that it is safe on a terminal too.
std::string FormatJsonReport(const engine::RunResult& result);

// RFC 4180: a header row "kind,path,path_bytes", then one row per entry, fields quoted
// where they hold a comma, a quote or a line end, CR LF between rows; path and
// path_bytes as in the JSON document (path_bytes empty for a UTF-8 name). A run that
// looked for moved files adds the columns from, from_bytes and similarity, empty but for
// moved files.
std::string FormatCsvReport(const engine::RunResult& result);

// The paths alone, each ended by a NUL byte, as xargs -0 reads them; a moved file gives
// its old path, then its new one.
std::string FormatNulReport(const engine::RunResult& result);

// The word of a result group in the machine formats: "changed", "added", "deleted",
// "unreadable", "moved".
const char* KindWord(engine::ResultKind kind);

} // namespace cli
