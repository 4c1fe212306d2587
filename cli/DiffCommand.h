#pragma once

#include "linediff/LineOptions.h"

#include <string>

// dirsift --diff NEWFILE OLDFILE: the viewer's difference text on standard output,
// coloured when it is a terminal, lines compared under options. Exit 0 without added or
// deleted lines, 1 with some, 2 when a file cannot be opened. Files whose lines are the
// same but whose bytes differ (line ends, the final line feed) exit 1 and say so on
// standard error. Binary files (a NUL in the first 8 KiB) give diff's one line, or
// nothing when equal. The null device is an empty file.
int RunDiffCommand(const std::string& newFile, const std::string& oldFile,
                   const LineOptions& options = {});

// dirsift --new-only FILE / --old-only FILE: the numbered listing of one file.
// Exit 0, or 2 when the file cannot be opened or is too large for memory.
int RunListingCommand(bool newSide, const std::string& file);
