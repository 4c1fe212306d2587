#pragma once

#include "engine/Progress.h"
#include "engine/RunRequest.h"
#include "platform/ReadFailure.h"

#include <string>
#include <vector>

namespace cli {

// The command line's words for a run, in the user's language: the progress line on a
// terminal (the window's texts, on one line) and the refusal of its directories.
std::string ProgressLine(const engine::Progress& progress);
// Why a file could not be read, as strerror words errors: "Is a FIFO".
std::string ReadFailureLine(const platform::ReadFailure& failure);

// "dirsift: PATH: reason" on standard error; the exit status of trouble, 2.
int SayCannotRead(const std::string& path);
// The same for a file that memory could not hold, known without a look at the file.
int SayTooLarge(const std::string& path);

// Makes the entries (new, old, and the merge entry when given) the request's roots and
// checks them as the window's Start does, and that each can be read. False when they may
// not be compared, said on standard error: which folder and why ("dirsift: PATH: the new
// folder: No such file or directory"), that the two are the same, or that the merge
// folder lies in one of them.
bool PrepareRootsOrSay(const std::vector<std::string>& entries, engine::RunRequest& request);

} // namespace cli
