#pragma once

#include "engine/DirInput.h"
#include "engine/Progress.h"
#include "platform/ReadFailure.h"

#include <string>

namespace cli {

// The command line's words for a run: the progress line on a terminal and the refusal of
// its directories, in the texts the window shows, on one line.
std::string ProgressLine(const engine::Progress& progress);
// Why a file could not be read, as strerror words errors: "Is a FIFO".
std::string ReadFailureLine(const platform::ReadFailure& failure);
// "dirsift: cannot read PATH: reason" on standard error; the exit status of trouble, 2.
int SayCannotRead(const std::string& path);
const char* RefusalLine(engine::RootRefusal refusal);

} // namespace cli
