/*
 * Runs one comparison from request to result and holds the checks that let a host end it early.
 * RunComparison settles the reader count, compares archives or folders, then looks inside archives
 * and for moved files if the request asks for it and neither flag, m_abort or m_quitSeen, is up.
 * SetStatus and MayGoOn turn a host's refusal into m_quitSeen, and the outcome is read from the
 * two flags at the end.
 */
#include "engine/RunHost.h"

#include "engine/CDirNode.h"
#include "engine/KnownPresence.h"
#include "engine/MoveFinder.h"
#include "engine/ScanBoth.h"
#include "engine/SourceComparison.h"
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
    // The affinity mask counts only the cores this process may run on: pinned to 4 of 16, it gets
    // 4.
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of one.
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

unsigned ChooseReaders(unsigned jobs, const std::vector<std::string>& roots) {
    if (jobs > 0) {
        // A count given by the request is taken as it is, even above kMaxReaders.
        return jobs;
    }
    // A single root off a spinning disk is enough to go on to the core count.
    if (std::all_of(roots.begin(), roots.end(), platform::OnRotationalDisk)) {
        return 1;
    }
    return std::clamp(UsableCores(), 1u, kMaxReaders);
}

void RunHost::NoteTrouble(const std::string&, int) {}

void RunHost::NoteOddEntry(const OddEntry&) {}

bool SetStatus(RunHost& host, const Progress& progress) {
    if (!host.ShowStatus(progress)) {
        host.m_quitSeen = true;
        return false;
    }
    return true;
}

bool MayGoOn(RunHost& host) {
    // The stop flag comes first, so a stopped run serves no more input and notes no quit here.
    if (host.m_abort) {
        return false;
    }
    if (!host.ServeInput()) {
        host.m_quitSeen = true;
        return false;
    }
    return true;
}

namespace {

// The folder comparison of two folders of the disk.
RunResult CompareFolders(const RunRequest& request, RunHost& host, unsigned readers) {
    RunResult result;
    result.roots = request.roots;
    host.m_abort = false;
    host.m_quitSeen = false;
    SetStatus(host, Progress{});
    const platform::PatternList patterns = platform::PatternList::FromLines(request.patterns);
    auto [newTree, oldTree] =
        ScanBoth(request.Root(Side::New), request.Root(Side::Old), host, patterns, readers);
    // Nodes get raw pointers to their counterparts, so both trees must outlive the passes below.
    PairFolders(*newTree, *oldTree);
    // After a scan cut short, a folder not yet reached would look as if its tree lacked it.
    if (!host.m_abort && !host.m_quitSeen) {
        NoteOneSidedFolders(*newTree, *oldTree, patterns, host);
        ListUnenterableFolders(*newTree, *oldTree, result);
    }
    KnownPresence known;
    // The merge tree is not scanned: only the files listed are looked up in it.
    const ContentRule rule{request.ignoreLineEnds, request.lineOptions};
    newTree->FindNewAndChanged(result, patterns, host, &known, readers, rule);
    oldTree->FindDeleted(result, patterns, host, &known, readers, rule);
    return result;
}

} // namespace

RunResult RunComparison(const RunRequest& request, RunHost& host) {
    const unsigned readers = ChooseReaders(request.jobs, request.roots);
    // The archives read stay until the moved files are sought among their members.
    RunTrees trees;
    RunResult result = ComparesArchives(request) ? CompareSources(request, host, trees)
                                                 : CompareFolders(request, host, readers);
    // Asked anew before each step, since the step before may have ended on a stop or a quit.
    const auto goesOn = [&host] { return !host.m_abort && !host.m_quitSeen; };
    if (request.compareInsideArchives && goesOn()) {
        CompareInsideArchives(result, request, host, trees);
    }
    result.movesSought = request.findMoves;
    if (request.findMoves && goesOn()) {
        TakeMoves(result, FindMoves(request.Root(Side::New), request.Root(Side::Old), result.added,
                                    result.deleted, request.moveSimilarity, readers, host, trees));
    }
    // A stop wins over a quit when both flags are up.
    if (host.m_abort) {
        result.outcome = RunOutcome::Stopped;
    } else if (host.m_quitSeen) {
        result.outcome = RunOutcome::Interrupted;
    }
    return result;
}

} // namespace engine
