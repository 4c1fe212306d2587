#pragma once

#include <string>
#include <vector>

// What the command line asks for. Without a headless mode the main window opens.
struct CommandLine {
    enum class Mode { Window, Report, Diff, NewOnly, OldOnly, Help, Invalid };
    Mode mode = Mode::Window;
    std::vector<std::string> paths;
    bool quitWhenDone = false;
    std::string error;
};

CommandLine ParseCommandLine(int argc, char** argv);

// The usage text printed by --help and after an unknown option.
std::string UsageText();

// --help: the usage text on standard output. Exit 0, or 2 when it could not be written.
int PrintUsage();
