#include "engine/ScanBoth.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <variant>
#include <vector>

namespace engine {

namespace {

// How often the run's thread, waiting for the old tree's scan, hands over what it kept and
// serves the host's input.
constexpr std::chrono::milliseconds kAskEvery{1};

// The host of the scan on the second thread: it keeps every status and note the scan
// gives, for the run's thread to hand to the real host in the same order, and answers each
// status with whether the run goes on.
class KeptReports : public RunHost {
public:
    explicit KeptReports(const std::atomic<bool>& stopping) : m_stopping(stopping) {}

    bool ShowStatus(const Progress& progress) override {
        Keep(progress);
        return !m_stopping.load(std::memory_order_relaxed);
    }

    void NoteTrouble(const std::string& path, int error) override { Keep(Trouble{path, error}); }

    void NoteOddEntry(const OddEntry& entry) override { Keep(entry); }

    // Hands what was kept since the last call to host, on the run's thread; false once the
    // host answers a status with a quit or its stop flag is up: what the scan kept after
    // that point is dropped, as a scan of one tree after the other would not have got so far.
    bool HandOver(RunHost& host) {
        std::vector<Report> reports;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            reports.swap(m_kept);
        }
        for (const Report& report : reports) {
            if (host.m_abort) {
                return false;
            }
            if (const auto* progress = std::get_if<Progress>(&report)) {
                if (!SetStatus(host, *progress)) {
                    return false;
                }
            } else if (const auto* trouble = std::get_if<Trouble>(&report)) {
                host.NoteTrouble(trouble->path, trouble->error);
            } else {
                host.NoteOddEntry(std::get<OddEntry>(report));
            }
        }
        return true;
    }

private:
    struct Trouble {
        std::string path;
        int error;
    };
    using Report = std::variant<Progress, Trouble, OddEntry>;

    void Keep(Report report) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_kept.push_back(std::move(report));
    }

    const std::atomic<bool>& m_stopping;
    std::mutex m_mutex;
    std::vector<Report> m_kept;
};

std::unique_ptr<CDirNode> Scan(const std::string& root, RunHost& host,
                               const platform::PatternList& patterns, Side side) {
    auto tree = std::make_unique<CDirNode>(nullptr, std::string());
    tree->ScanTree(root, host, patterns, side);
    return tree;
}

// A tree of fewer folders than this is scanned sooner than a thread is started beside it:
// a second thread makes the whole run pay for a process that is no longer single-threaded
// (a date-fns 2 tree against a date-fns 3 one, 201 folders new, took 2 % longer).
constexpr size_t kWorthAThread = 256;

// The host of the new tree's scan: it passes everything on to the run's host and, once
// the scan has searched enough folders, starts the old tree's scan beside it.
class NewScanHost : public RunHost {
public:
    NewScanHost(RunHost& host, std::function<void()> startOld)
        : m_host(host), m_startOld(std::move(startOld)) {
        m_abort = host.m_abort;
    }

    bool ShowStatus(const Progress& progress) override {
        if (progress.pass == RunPass::Scan && ++m_searched == kWorthAThread) {
            m_startOld();
        }
        const bool goesOn = SetStatus(m_host, progress);
        m_abort = m_host.m_abort;
        return goesOn;
    }

    bool ServeInput() override {
        const bool goesOn = MayGoOn(m_host);
        m_abort = m_host.m_abort;
        return goesOn;
    }

    void NoteTrouble(const std::string& path, int error) override { m_host.NoteTrouble(path, error); }

    void NoteOddEntry(const OddEntry& entry) override { m_host.NoteOddEntry(entry); }

private:
    RunHost& m_host;
    std::function<void()> m_startOld;
    size_t m_searched = 0;
};

} // namespace

ScannedTrees ScanBoth(const std::string& newRoot, const std::string& oldRoot, RunHost& host,
                      const platform::PatternList& patterns, unsigned readers) {
    std::atomic<bool> stopping{false};
    KeptReports kept(stopping);
    std::future<std::unique_ptr<CDirNode>> oldScan;
    NewScanHost newHost(host, [&] {
        if (readers > 1) {
            oldScan = std::async(std::launch::async,
                                 [&] { return Scan(oldRoot, kept, patterns, Side::Old); });
        }
    });
    ScannedTrees trees;
    try {
        trees.newTree = Scan(newRoot, newHost, patterns, Side::New);
    } catch (...) {
        stopping = true;
        throw; // the future's destructor waits for the old scan
    }
    if (!oldScan.valid()) {
        trees.oldTree = Scan(oldRoot, host, patterns, Side::Old);
        return trees;
    }
    // A run stopped or quit during the new tree's scan hands nothing of the old one over.
    bool handing = !host.m_abort && !host.m_quitSeen;
    stopping = !handing;
    for (bool scanned = false; !scanned;) {
        scanned = oldScan.wait_for(kAskEvery) == std::future_status::ready;
        handing = handing && kept.HandOver(host) && (scanned || MayGoOn(host));
        stopping = !handing;
    }
    trees.oldTree = oldScan.get();
    return trees;
}

} // namespace engine
