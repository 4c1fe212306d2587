#pragma once

#include "engine/DirInput.h"
#include "engine/Progress.h"

#include <string>

// The command line's words for a run: the progress line on a terminal and the refusal of
// its directories, in the texts the window shows, on one line.
std::string ProgressLine(const Progress& progress);
const char* RefusalLine(RootRefusal refusal);
