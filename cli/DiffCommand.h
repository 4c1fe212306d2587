#pragma once

#include "cli/CommandLine.h"

#include <string>

// dirsift --diff NEWFILE OLDFILE (line.paths): the viewer's difference text on standard
// output, or with line.unified the unified difference of line.context lines of context;
// coloured by line.colour (auto: on a terminal unless NO_COLOR is set), nothing at all
// with line.brief. Exit 0 without added or deleted lines, 1 with some, 2 when a file
// cannot be opened.
int RunDiffCommand(const CommandLine& line);

// dirsift --new-only FILE / --old-only FILE: the numbered listing of one file.
// Exit 0, or 2 when the file cannot be opened.
int RunListingCommand(bool newSide, const std::string& file);
