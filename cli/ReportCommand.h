#pragma once

#include "cli/CommandLine.h"

// dirsift --report NEW OLD: runs the comparison of line.paths with the pattern file's
// list (on line.jobs reader threads; 0 chooses) and prints the report on standard output
// in line.format (or the paths alone with line.nulEnds, nothing with line.brief). Returns
// the exit status: 0 no difference, 1 differences, 2 refused (the refusal text on
// standard error), entries that could not be read (one line each on standard error, the
// report as the run made it) or the report could not be written, 128 + N after signal N
// (SIGINT, SIGTERM; no report).
int RunReportCommand(const CommandLine& line);
