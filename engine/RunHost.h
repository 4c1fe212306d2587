#pragma once

#include "engine/OddEntry.h"
#include "engine/Progress.h"
#include "engine/RunRequest.h"
#include "engine/RunResult.h"

#include <string>
#include <vector>

namespace engine {

// What a comparison run reports to and asks of while it goes on: the scan and the passes
// are given it, show their progress through it and read its stop flag. A run on its own
// thread (BackgroundRun) and the command line's report are its hosts.
class RunHost {
public:
    RunHost() = default;
    virtual ~RunHost() = default;
    RunHost(const RunHost&) = delete;
    RunHost& operator=(const RunHost&) = delete;

    // The stop request, read at every check of the scan and the passes.
    bool m_abort = false;
    // Set when a progress report, or serving input, was answered with a quit request
    // during the run.
    bool m_quitSeen = false;

    // Shows where the run is and serves pending input. False once the application is
    // being asked to quit.
    virtual bool ShowStatus(const Progress& progress) = 0;

    // Serves pending input without a new report, between directories and while a file's
    // bytes are read. False once the application is being asked to quit.
    virtual bool ServeInput() { return true; }

    // An entry of a tree that is there but could not be read or entered (error is its
    // errno); the run goes on and counts it as the passes say. Ignored by default.
    virtual void NoteTrouble(const std::string& path, int error);

    // An entry that no group lists (see OddType), as the run meets it; an entry matched
    // by several patterns is met again. Ignored by default.
    virtual void NoteOddEntry(const OddEntry& entry);
};

// The number of reader threads for a run on the roots when jobs is 0: one per core up to
// a cap, or one when all trees lie on spinning disks, where parallel reads would only
// make the heads seek.
unsigned ChooseReaders(unsigned jobs, const std::vector<std::string>& roots);

// Hands the progress to the host; false (and the quit noted) when the host answers with a
// quit request.
bool SetStatus(RunHost& host, const Progress& progress);

// The check between the steps of a run that report nothing (before each directory
// visited, between the reads of a file's bytes): only the stop flag and the host's
// pending input, so that a tree of many folders without files, or one long file, stops
// as fast. False when the run is stopping; a quit request is noted.
bool MayGoOn(RunHost& host);

// Clears the host's stop flag, scans both trees, runs the passes, frees the trees and,
// when the request asks for it, pairs the moved files: the result sets of request's roots
// and how the run ended.
RunResult RunComparison(const RunRequest& request, RunHost& host);

} // namespace engine
