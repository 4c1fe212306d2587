#pragma once

#include <string>
#include <utility>
#include <vector>

// The built program, for tests that run it as a user does: $DIRSIFT_BINARY when set,
// else the build tree's app/dirsift.
std::string ProgramPath();

struct ProgramLaunch {
    enum class Terminal { None, Stdout, Stderr };

    std::vector<std::string> args = {};
    std::string configDir = {};         // DIRSIFT_CONFIG_DIR of the run, when not empty
    Terminal terminal = Terminal::None; // which stream is a raw 80x24 terminal
    int pendingSignal = 0;              // sent before the program can take it
    std::string stdoutPath = {};        // standard output goes there instead of being collected
    std::string program = {};           // another copy of the program, when not empty
    long long addressSpace = 0;         // the run's limit of memory in bytes, when not 0
    bool ordinaryUser = false;          // run as the user nobody when the tests run as root
    // Environment variables set for the run, name and value.
    std::vector<std::pair<std::string, std::string>> environment = {};
    // Environment variables the run goes without.
    std::vector<std::string> unset = {};
    // Environment variables the run has, as name and value.
    std::vector<std::pair<std::string, std::string>> set = {};
};

struct ProgramRun {
    int exitCode = -1; // -1 when the process ended by a signal
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const ProgramLaunch& launch);

// For a child about to start the program: SIGINT and SIGTERM as a terminal gives them. A
// test runner started in the background has SIGINT ignored, and the program rightly keeps
// an ignored quit signal ignored, so tests of quit signals would fail for no fault of it.
void TakeQuitSignalsAsFromATerminal();

// Runs the program with its standard output into a pipe of 4096 bytes that nobody reads;
// once the pipe is full, so that the program is writing and cannot go on, sends signal.
// The exit code, -1 when the program ended by a signal, -2 when it ended before the pipe
// was full.
int SignalWhileWriting(const ProgramLaunch& launch, int signal);
