#pragma once

#include "engine/Progress.h"
#include "engine/RunRequest.h"
#include "platform/ReadFailure.h"

#include <string>

namespace cli {

// The command line's words for a run, in the user's language: the progress line on a
// terminal (the window's texts, on one line) and the refusal of its directories.
std::string ProgressLine(const engine::Progress& progress);
// Why a file could not be read, as strerror words errors: "Is a FIFO".
std::string ReadFailureLine(const platform::ReadFailure& failure);

// Makes both entries the request's roots and checks them as the window's Start does, and
// that each can be read. False when they may not be compared, said on standard error:
// which folder and why ("dirsift: PATH: the new folder: No such file or directory"), or
// that the two are the same.
bool PrepareRootsOrSay(const std::string& newEntry, const std::string& oldEntry,
                       engine::RunRequest& request);

} // namespace cli
