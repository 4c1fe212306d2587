#pragma once

#include <string>
#include <vector>

// What the command line asks for. Without a headless mode the main window opens, or the
// difference viewer alone when the two paths name files.
struct CommandLine {
    enum class Mode { Window, Viewer, Report, Diff, NewOnly, OldOnly, Help, Version, Invalid };
    Mode mode = Mode::Window;
    std::vector<std::string> paths;
    bool quitWhenDone = false;
    unsigned jobs = 0; // --jobs N: reader threads of a folder comparison, 0 when not given
    std::string error;
};

CommandLine ParseCommandLine(int argc, char** argv);

// The usage text printed by --help and after an unknown option.
std::string UsageText();
