#include "engine/RunHost.h"

#include "engine/CDirNode.h"
#include "engine/DirInput.h"
#include "engine/KnownPresence.h"
#include "platform/RotationalDisk.h"

#include <sched.h>

#include <algorithm>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <thread>

thread_local CRunHost* s_runningDlg = nullptr;

namespace {

// More readers than this gain nothing on a disk or in the page cache.
constexpr unsigned kMaxReaders = 8;

unsigned UsableCores() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

unsigned ChooseReaders(unsigned jobs, const std::string& newRoot, const std::string& oldRoot) {
    if (jobs > 0) {
        return jobs;
    }
    if (platform::OnRotationalDisk(newRoot) && platform::OnRotationalDisk(oldRoot)) {
        return 1;
    }
    return std::clamp(UsableCores(), 1u, kMaxReaders);
}

void CRunHost::NoteTrouble(const std::string&, int) {}

CRunHost::~CRunHost() {
    if (s_runningDlg == this) {
        s_runningDlg = nullptr;
    }
}

RootsCheck CRunHost::PrepareRoots() {
    m_newRoot = NormalizeDirInput(m_newEntry);
    m_oldRoot = NormalizeDirInput(m_oldEntry);
    return CheckRoots(m_newRoot, m_oldRoot);
}

RunOutcome CRunHost::RunComparison() {
    m_added.clear();
    m_changed.clear();
    m_deleted.clear();
    m_resultNewRoot = m_newRoot;
    m_resultOldRoot = m_oldRoot;
    m_abort = false;
    m_quitSeen = false;
    SetStatus(this, "%s", "");
    auto newTree = std::make_unique<CDirNode>(nullptr, std::string());
    s_runningDlg = this;
    newTree->ScanTree(m_newRoot);
    auto oldTree = std::make_unique<CDirNode>(nullptr, std::string());
    s_runningDlg = this;
    oldTree->ScanTree(m_oldRoot);
    KnownPresence known;
    const unsigned readers = ChooseReaders(m_jobs, m_newRoot, m_oldRoot);
    newTree->FindNewAndChanged(m_added, m_changed, m_newRoot, m_oldRoot, m_patterns, &known,
                               readers);
    oldTree->FindDeleted(m_deleted, m_newRoot, m_oldRoot, m_patterns, &known, readers);
    newTree.reset();
    oldTree.reset();
    if (m_abort) {
        return RunOutcome::Stopped;
    }
    return m_quitSeen ? RunOutcome::Interrupted : RunOutcome::Completed;
}

bool SetStatus(CRunHost* host, const char* format, ...) {
    // Most status texts fit the first buffer; a longer one is formatted again at its size.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string text;
    if (length > 0 && static_cast<size_t>(length) < sizeof buffer) {
        text.assign(buffer, static_cast<size_t>(length));
    } else if (length > 0) {
        text.resize(static_cast<size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    if (host == nullptr) {
        return true;
    }
    if (!host->ShowStatus(text)) {
        host->m_quitSeen = true;
        return false;
    }
    return true;
}
