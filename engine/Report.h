#pragma once

#include "engine/RunResult.h"

#include <string>

namespace engine {

// The report of a run: the two roots, then each result group under its heading (its tag
// without the trailing space), one path per line in set order, LF line ends. The
// unreadable group and its heading only when it holds a file.
std::string FormatReport(const RunResult& result);

} // namespace engine
