#pragma once

#include "engine/DirInput.h"

#include <string>
#include <vector>

// How a run ended: it went through, Stop ended it, or the application was asked to quit
// while it went on. Only a completed run has results worth listing.
enum class RunOutcome { Completed, Stopped, Interrupted };

// The object a comparison run belongs to: it holds the entries, the roots, the pattern
// list and the result sets, and shows the progress texts. The main window and the
// command line's report are both hosts of the same run.
class CRunHost {
public:
    CRunHost() = default;
    virtual ~CRunHost();
    CRunHost(const CRunHost&) = delete;
    CRunHost& operator=(const CRunHost&) = delete;

    std::string m_newEntry;
    std::string m_oldEntry;
    std::string m_newRoot;
    std::string m_oldRoot;
    // The roots the result sets belong to: those of the last run. A refused start
    // changes m_newRoot and m_oldRoot but not the results, so the report names these.
    std::string m_resultNewRoot;
    std::string m_resultOldRoot;
    std::vector<std::string> m_patterns;
    std::vector<std::string> m_added;
    std::vector<std::string> m_changed;
    std::vector<std::string> m_deleted;
    bool m_abort = false;
    // Set when a status text, or serving input, was answered with a quit request during
    // the run.
    bool m_quitSeen = false;
    // How many threads read and compare files; 0 chooses from the machine and the disks.
    unsigned m_jobs = 0;

    // Normalises both entries into m_newRoot and m_oldRoot and makes the start checks;
    // returns how the checks ended.
    RootsCheck PrepareRoots();

    // Empties the result sets, scans both trees, runs the passes and frees the trees.
    RunOutcome RunComparison();

    // Shows one status text (already formatted) and serves pending input. False once
    // the application is being asked to quit.
    virtual bool ShowStatus(const std::string& text) = 0;

    // Serves pending input without a new status text, between directories and while a
    // file's bytes are read. False once the application is being asked to quit.
    virtual bool ServeInput() { return true; }

    // An entry of a tree that is there but could not be read or entered (error is its
    // errno); the run goes on and counts it as the passes say. Ignored by default.
    virtual void NoteTrouble(const std::string& path, int error);
};

// The number of reader threads for a run on the two roots when jobs is 0: one per core up
// to a cap, or one when both trees lie on spinning disks, where parallel reads would
// only make the heads seek.
unsigned ChooseReaders(unsigned jobs, const std::string& newRoot, const std::string& oldRoot);

// The host of the run in progress on this thread; null until the first run. The scan and
// the passes reach the host only through it. One per thread, as a run started before the
// window goes on on its own thread while the window's hosts are made and destroyed.
extern thread_local CRunHost* s_runningDlg;

// Formats the text by the printf rules and hands it to the host.
bool SetStatus(CRunHost* host, const char* format, ...) __attribute__((format(printf, 2, 3)));
