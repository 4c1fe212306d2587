#include "engine/RunHost.h"

#include "engine/CDirNode.h"
#include "engine/KnownPresence.h"
#include "engine/MoveFinder.h"
#include "platform/RotationalDisk.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace engine {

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

void RunHost::NoteTrouble(const std::string&, int) {}

bool SetStatus(RunHost& host, const Progress& progress) {
    if (!host.ShowStatus(progress)) {
        host.m_quitSeen = true;
        return false;
    }
    return true;
}

bool MayGoOn(RunHost& host) {
    if (host.m_abort) {
        return false;
    }
    if (!host.ServeInput()) {
        host.m_quitSeen = true;
        return false;
    }
    return true;
}

RunResult RunComparison(const RunRequest& request, RunHost& host) {
    RunResult result;
    result.newRoot = request.newRoot;
    result.oldRoot = request.oldRoot;
    host.m_abort = false;
    host.m_quitSeen = false;
    SetStatus(host, Progress{});
    const platform::PatternList patterns = platform::PatternList::FromLines(request.patterns);
    auto newTree = std::make_unique<CDirNode>(nullptr, std::string());
    newTree->ScanTree(request.newRoot, host, patterns);
    auto oldTree = std::make_unique<CDirNode>(nullptr, std::string());
    oldTree->ScanTree(request.oldRoot, host, patterns);
    KnownPresence known;
    const unsigned readers = ChooseReaders(request.jobs, request.newRoot, request.oldRoot);
    newTree->FindNewAndChanged(result.added, result.changed, result.unreadable, request.newRoot,
                               request.oldRoot, patterns, host, &known, readers,
                               request.ignoreLineEnds);
    oldTree->FindDeleted(result.deleted, result.unreadable, request.newRoot, request.oldRoot,
                         patterns, host, &known, readers);
    newTree.reset();
    oldTree.reset();
    result.movesSought = request.findMoves;
    if (request.findMoves && !host.m_abort && !host.m_quitSeen) {
        TakeMoves(result, FindMoves(request.newRoot, request.oldRoot, result.added,
                                    result.deleted, request.moveSimilarity, readers, host));
    }
    if (host.m_abort) {
        result.outcome = RunOutcome::Stopped;
    } else if (host.m_quitSeen) {
        result.outcome = RunOutcome::Interrupted;
    }
    return result;
}

} // namespace engine
