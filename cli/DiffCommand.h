#pragma once

#include "cli/CommandLine.h"
#include "linediff/LineOptions.h"

#include <string>

namespace cli {

// How --diff compares and writes.
struct DiffChoices {
    linediff::LineOptions lineOptions;
    bool unified = false; // the unified form instead of the viewer's
    unsigned context = 3; // its lines of context
    CommandLine::Colour colour = CommandLine::Colour::Auto;
    bool brief = false; // nothing printed: the exit status alone
    // The unified form takes a CR before the LF with the line end, as the viewer's does.
    bool stripTrailingCr = false;
    // What the headers call the files (--label), instead of their names and times.
    std::string newLabel;
    std::string oldLabel;
};

// dirsift --diff NEWFILE OLDFILE: the viewer's difference text on standard output, or the
// unified difference, lines compared under the options; coloured as chosen (auto: on a
// terminal unless NO_COLOR is set). Exit 0 without added or deleted lines, 1 with some,
// 2 when a file cannot be opened. Files whose lines are the same but whose bytes differ
// (line ends, the final line feed) exit 1: the viewer's form says so on standard error,
// the unified form shows those lines changed. Binary files (a NUL in the first 8 KiB)
// give diff's one line, or nothing when equal. The null device is an empty file; "-"
// (standard input) and a FIFO (also /dev/fd/N, as a shell's <(command) gives it) are read
// once, in full.
int RunDiffCommand(const std::string& newFile, const std::string& oldFile,
                   const DiffChoices& choices = {});

// dirsift --new-only FILE / --old-only FILE: the numbered listing of one file.
// Exit 0, or 2 when the file cannot be opened or is too large for memory.
int RunListingCommand(bool newSide, const std::string& file);

} // namespace cli
