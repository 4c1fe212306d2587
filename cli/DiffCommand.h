#pragma once

#include <string>

// dirsift --diff NEWFILE OLDFILE: the viewer's difference text on standard output,
// coloured when it is a terminal. Exit 0 without added or deleted lines, 1 with some,
// 2 when a file cannot be opened.
int RunDiffCommand(const std::string& newFile, const std::string& oldFile);

// dirsift --new-only FILE / --old-only FILE: the numbered listing of one file.
// Exit 0, or 2 when the file cannot be opened.
int RunListingCommand(bool newSide, const std::string& file);
