#pragma once

#include "engine/RunResult.h"

#include <string>

namespace engine {

// The report of a run: the two roots, then each result group under its heading (its tag
// without the trailing space), one path per line in set order, LF line ends. The
// unreadable group and its heading only when it holds a file; the moved group (after the
// changed one, "OLD → NEW" a line, " (N%)" after a pair of similar files) only when the
// run looked for moved files.
std::string FormatReport(const RunResult& result);

} // namespace engine
