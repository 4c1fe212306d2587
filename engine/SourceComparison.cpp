#include "engine/SourceComparison.h"

#include "engine/ContentRule.h"
#include "engine/SourceMergeFact.h"

#include "linediff/SameUnderOptions.h"

#include "platform/FileFind.h"
#include "platform/PatternList.h"
#include "treesource/ArchiveCursor.h"
#include "treesource/ArchiveSource.h"
#include "treesource/FolderSource.h"

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <unordered_set>

namespace engine {

namespace {

using treesource::EntryFacts;
using treesource::EntryType;
using treesource::TreeSource;

// How long the run's thread waits for an archive being read between two servings of
// input.
constexpr std::chrono::milliseconds kAskEvery{1};

std::optional<OddType> OddTypeOf(EntryType type) {
    switch (type) {
    case EntryType::DanglingLink:
        return OddType::DanglingLink;
    case EntryType::Fifo:
        return OddType::Fifo;
    case EntryType::Socket:
        return OddType::Socket;
    case EntryType::Device:
        return OddType::Device;
    default:
        return std::nullopt;
    }
}

bool IsFile(const std::optional<EntryFacts>& facts) {
    return facts && facts->type == EntryType::File;
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// A tree of one side and what the run says of it.
struct SideTree {
    const TreeSource& source;
    const std::string& root;
    Side side;
    // Where the tree stands among the paths of the run ("" for a root), for the entries
    // noted as odd and the progress.
    const std::string& at;
};

// A folder of the walk: its path, whether the other tree lacks it (or a folder above it),
// its identity on the disk, and the subfolders still to enter.
struct Frame {
    std::string folder;
    bool oneSided = false;
    std::pair<uint64_t, uint64_t> id;
    std::vector<std::string> subfolders;
    size_t next = 0;
};

// Walks a tree in the folder comparison's order, handing each file a pattern names to
// visit (its path and facts), noting the folders the other tree lacks, the link loops,
// and the folders that cannot be listed. False when the run is stopping.
template <typename Visit>
bool Walk(const SideTree& walked, const TreeSource& other, const platform::PatternList& patterns,
          RunHost& host, RunResult& result, Visit visit) {
    std::vector<Frame> frames;
    const auto enter = [&](std::string folder, bool oneSided, std::pair<uint64_t, uint64_t> id) {
        if (!MayGoOn(host)) {
            return false;
        }
        int error = 0;
        const std::vector<treesource::Entry> entries = walked.source.List(folder, error);
        if (error != 0) {
            host.NoteTrouble(walked.root + "/" + folder + "/", error);
            result.Add(ResultKind::Unreadable, "/" + folder + "/");
        }
        Frame frame{std::move(folder), oneSided, id, {}, 0};
        for (const std::string& pattern : patterns.patterns) {
            for (const treesource::Entry& entry : entries) {
                if (entry.facts.type != EntryType::Folder &&
                    platform::MatchesPattern(pattern, entry.name) &&
                    !patterns.ExcludesFile(entry.name) &&
                    !visit(Joined(frame.folder, entry.name), entry.facts)) {
                    return false;
                }
            }
        }
        for (const treesource::Entry& entry : entries) {
            if (entry.facts.type == EntryType::Folder && !patterns.ExcludesDirectory(entry.name) &&
                !(entry.facts.isLink && entry.facts.inode == 0)) {
                frame.subfolders.push_back(entry.name);
            }
        }
        frames.push_back(std::move(frame));
        return true;
    };
    if (!enter(std::string(), false, {0, 0})) {
        return false;
    }
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next == top.subfolders.size()) {
            frames.pop_back();
            continue;
        }
        const std::string& name = top.subfolders[top.next++];
        const std::string path = Joined(top.folder, name);
        const EntryFacts facts = *walked.source.Facts(path);
        const std::pair<uint64_t, uint64_t> id{facts.device, facts.inode};
        const bool loop = id.second != 0 && std::any_of(frames.begin(), frames.end(), [&](const Frame& f) {
                              return f.id == id;
                          });
        if (loop) {
            if (patterns.Names(name)) {
                host.NoteOddEntry({walked.side, walked.at + "/" + path, OddType::LinkLoop});
            }
            continue;
        }
        const std::optional<EntryFacts> counterpart = other.Facts(path);
        const bool oneSided = !counterpart || counterpart->type != EntryType::Folder;
        if (oneSided && !top.oneSided && patterns.Names(name)) {
            host.NoteOddEntry({walked.side, walked.at + "/" + path, OddType::Directory});
        }
        if (!enter(path, oneSided || top.oneSided, id)) {
            return false;
        }
    }
    return true;
}

class SourceRun {
public:
    SourceRun(const RunRequest& request, RunHost& host, const TreeSource& newTree,
              const TreeSource& oldTree, const std::string& at)
        : m_request(request), m_host(host), m_new{newTree, request.Root(Side::New), Side::New, at},
          m_old{oldTree, request.Root(Side::Old), Side::Old, at},
          m_patterns(platform::PatternList::FromLines(request.patterns)),
          m_rule{request.ignoreLineEnds, request.lineOptions} {
        m_result.roots = request.roots;
        if (request.HasMerge()) {
            m_merge.emplace(request.Root(Side::Merge), m_rule);
        }
    }

    RunResult Run() {
        const bool walked =
            Walk(m_new, m_old.source, m_patterns, m_host, m_result,
                 [this](const std::string& path, const EntryFacts& facts) {
                     return NewOrChanged(path, facts);
                 }) &&
            Walk(m_old, m_new.source, m_patterns, m_host, m_result,
                 [this](const std::string& path, const EntryFacts& facts) {
                     return Deleted(path, facts);
                 });
        (void)walked;
        if (m_host.m_abort) {
            m_result.outcome = RunOutcome::Stopped;
        } else if (m_host.m_quitSeen) {
            m_result.outcome = RunOutcome::Interrupted;
        }
        return std::move(m_result);
    }

private:
    static int TroubleOf(const SideTree& tree, const std::string& path) {
        return tree.source.Trouble(path);
    }

    // Lists a file the new tree has (changed or added) or the old tree alone (deleted),
    // with what the merge tree holds for it.
    void List(ResultKind kind, const std::string& path) {
        MergeFact fact;
        if (m_merge) {
            Side troubleSide = Side::Merge;
            fact = m_merge->Of(path, kind == ResultKind::Deleted ? nullptr : &m_new.source,
                               kind == ResultKind::Added ? nullptr : &m_old.source, troubleSide);
            if (fact.state == MergeState::Unreadable) {
                m_host.NoteTrouble(m_request.Root(troubleSide) + "/" + path, fact.error);
            }
        }
        m_result.Add(kind, "/" + path, fact);
    }

    void Unreadable(const SideTree& tree, const std::string& path, int error) {
        m_host.NoteTrouble(tree.root + "/" + path, error);
        m_result.Add(ResultKind::Unreadable, "/" + path);
    }

    bool NewOrChanged(const std::string& path, const EntryFacts& facts) {
        if (!SetStatus(m_host, Progress{RunPass::NewAndChanged, m_new.at + "/" + path})) {
            return false;
        }
        if (const std::optional<OddType> odd = OddTypeOf(facts.type)) {
            m_host.NoteOddEntry({Side::New, m_new.at + "/" + path, *odd});
            return true;
        }
        const std::optional<EntryFacts> oldFacts = m_old.source.Facts(path);
        if (!IsFile(oldFacts)) {
            if (const int error = TroubleOf(m_new, path); error != 0) {
                Unreadable(m_new, path, error);
            } else {
                List(ResultKind::Added, path);
            }
            return true;
        }
        if (facts.size != oldFacts->size && m_rule.SizesDecide()) {
            const int newError = TroubleOf(m_new, path);
            const int oldError = newError == 0 ? TroubleOf(m_old, path) : 0;
            if (newError != 0 || oldError != 0) {
                Unreadable(newError != 0 ? m_new : m_old, path, newError != 0 ? newError : oldError);
            } else {
                List(ResultKind::Changed, path);
            }
            return true;
        }
        int newError = 0;
        int oldError = 0;
        const std::optional<treesource::ContentDigest> newDigest = m_new.source.DigestOf(path, newError);
        const std::optional<treesource::ContentDigest> oldDigest =
            newDigest ? m_old.source.DigestOf(path, oldError) : std::nullopt;
        if (!newDigest || !oldDigest) {
            Unreadable(newError != 0 ? m_new : m_old, path, newError != 0 ? newError : oldError);
        } else if (!newDigest->SameAs(*oldDigest, m_request.ignoreLineEnds)) {
            ListUnlessSameAsLines(path);
        }
        return true;
    }

    // A pair whose bytes differ, listed as changed unless the line options leave no
    // added or deleted line: then both files are read whole once more.
    void ListUnlessSameAsLines(const std::string& path) {
        if (!m_rule.ComparesLines()) {
            List(ResultKind::Changed, path);
            return;
        }
        std::string newBytes;
        std::string oldBytes;
        int error = treesource::ReadWholeFile(m_new.source, path, newBytes);
        const SideTree& failed = error != 0 ? m_new : m_old;
        if (error == 0) {
            error = treesource::ReadWholeFile(m_old.source, path, oldBytes);
        }
        if (error != 0) {
            Unreadable(failed, path, error);
        } else if (!linediff::SameUnderOptions(std::move(newBytes), std::move(oldBytes),
                                               m_rule.WholeFileOptions())) {
            List(ResultKind::Changed, path);
        }
    }

    bool Deleted(const std::string& path, const EntryFacts& facts) {
        if (!SetStatus(m_host, Progress{RunPass::Deleted, m_old.at + "/" + path})) {
            return false;
        }
        if (const std::optional<OddType> odd = OddTypeOf(facts.type)) {
            m_host.NoteOddEntry({Side::Old, m_old.at + "/" + path, *odd});
            return true;
        }
        if (IsFile(m_new.source.Facts(path))) {
            return true; // pass 2 has listed it
        }
        if (const int error = TroubleOf(m_old, path); error != 0) {
            Unreadable(m_old, path, error);
        } else {
            List(ResultKind::Deleted, path);
        }
        return true;
    }

    const RunRequest& m_request;
    RunHost& m_host;
    SideTree m_new;
    SideTree m_old;
    platform::PatternList m_patterns;
    ContentRule m_rule;
    std::optional<SourceMergeFact> m_merge;
    RunResult m_result;
};

void NoteArchiveTrouble(RunHost& host, Side side, const std::string& root, const std::string& at,
                        const treesource::ArchiveSource& archive) {
    // A reading ended by a Stop has nothing to say.
    if (archive.Error() != 0 && archive.Error() != ECANCELED) {
        host.NoteTrouble(root, archive.Error());
    }
    for (const std::string& path : archive.Duplicates()) {
        host.NoteOddEntry({side, at + "/" + path, OddType::DuplicateMember});
    }
}

// How an archive depth archives deep is read: which files are archives is told only
// where the run compares inside them and they may still be entered; goOn is asked
// before each member.
treesource::ArchiveSource::Options ArchiveOptions(const RunRequest& request, size_t depth,
                                                  std::function<bool()> goOn) {
    treesource::ArchiveSource::Options options;
    options.acrossLineEnds = request.ignoreLineEnds;
    options.findArchives = request.compareInsideArchives && depth < kMostArchiveDepth;
    options.goOn = std::move(goOn);
    return options;
}

using ArchiveMaker =
    std::function<std::unique_ptr<treesource::ArchiveSource>(std::function<bool()> goOn)>;

// The archives of the two sides, either of them none: read at once, each on a thread of
// its own, when the run may read in parallel, the run's thread serving input meanwhile (a
// Stop or a quit ends both readings at their next member); else one after the other on
// the run's thread.
std::pair<std::unique_ptr<treesource::ArchiveSource>, std::unique_ptr<treesource::ArchiveSource>>
ReadBoth(const RunRequest& request, RunHost& host, const ArchiveMaker& makeNew,
         const ArchiveMaker& makeOld) {
    if (ChooseReaders(request.jobs, request.roots) == 1) {
        const auto goOn = [&host] { return MayGoOn(host); };
        auto newArchive = makeNew(goOn);
        return {std::move(newArchive), makeOld(goOn)};
    }
    std::atomic<bool> stopping{false};
    const std::function<bool()> goOn = [&stopping] { return !stopping.load(); };
    auto newReading = std::async(std::launch::async, makeNew, goOn);
    auto oldReading = std::async(std::launch::async, makeOld, goOn);
    for (auto* reading : {&newReading, &oldReading}) {
        while (reading->wait_for(kAskEvery) == std::future_status::timeout) {
            if (!MayGoOn(host)) {
                stopping = true;
            }
        }
    }
    return {newReading.get(), oldReading.get()};
}

// The root of a side as an archive; none for a folder.
ArchiveMaker RootArchive(const RunRequest& request, Side side) {
    return [&request, side](std::function<bool()> goOn) -> std::unique_ptr<treesource::ArchiveSource> {
        const std::string& root = request.Root(side);
        if (!treesource::IsArchive(root)) {
            return nullptr;
        }
        return std::make_unique<treesource::ArchiveSource>(root,
                                                           ArchiveOptions(request, 1, std::move(goOn)));
    };
}

// The root of a side as a tree: an archive is kept in trees, a folder given to folder.
const TreeSource& KeepRoot(const RunRequest& request, RunHost& host, Side side, RunTrees& trees,
                           std::unique_ptr<treesource::ArchiveSource> archive,
                           std::unique_ptr<TreeSource>& folder) {
    const std::string& root = request.Root(side);
    if (archive == nullptr) {
        folder = std::make_unique<treesource::FolderSource>(root, request.ignoreLineEnds);
        return *folder;
    }
    const treesource::ArchiveSource& kept = trees.Keep(side, std::string(), std::move(archive));
    NoteArchiveTrouble(host, side, root, std::string(), kept);
    return kept;
}

// Whether a changed file of a side is an archive to compare by its members: a file of
// the disk that is one, or a member of an archive the run has read that is one and is not
// too deep.
bool EntersArchive(const RunRequest& request, const RunTrees& trees, Side side,
                   const std::string& path) {
    const std::optional<RunTrees::Place> place = trees.Find(side, path);
    if (!place) {
        return treesource::IsArchive(request.Root(side) + path);
    }
    return place->depth < kMostArchiveDepth && place->archive->IsArchiveMember(place->member);
}

// That archive, read.
ArchiveMaker InnerArchive(const RunRequest& request, const RunTrees& trees, Side side,
                          const std::string& path) {
    return [&request, &trees, side, path](std::function<bool()> goOn) {
        const std::optional<RunTrees::Place> place = trees.Find(side, path);
        if (!place) {
            return std::make_unique<treesource::ArchiveSource>(
                request.Root(side) + path, ArchiveOptions(request, 1, std::move(goOn)));
        }
        return std::make_unique<treesource::ArchiveSource>(
            *place->archive, place->member,
            ArchiveOptions(request, place->depth + 1, std::move(goOn)));
    };
}

} // namespace

bool ComparesArchives(const RunRequest& request) {
    return treesource::IsArchive(request.Root(Side::New)) ||
           treesource::IsArchive(request.Root(Side::Old));
}

RunResult CompareSources(const RunRequest& request, RunHost& host, const TreeSource& newTree,
                         const TreeSource& oldTree, const std::string& at) {
    return SourceRun(request, host, newTree, oldTree, at).Run();
}

RunResult CompareSources(const RunRequest& request, RunHost& host, RunTrees& trees) {
    host.m_abort = false;
    host.m_quitSeen = false;
    std::unique_ptr<TreeSource> newFolder;
    std::unique_ptr<TreeSource> oldFolder;
    SetStatus(host, Progress{RunPass::Scan, request.Root(Side::New)});
    SetStatus(host, Progress{RunPass::Scan, request.Root(Side::Old)});
    auto [newArchive, oldArchive] = ReadBoth(request, host, RootArchive(request, Side::New),
                                             RootArchive(request, Side::Old));
    const TreeSource& newTree =
        KeepRoot(request, host, Side::New, trees, std::move(newArchive), newFolder);
    const TreeSource& oldTree =
        KeepRoot(request, host, Side::Old, trees, std::move(oldArchive), oldFolder);
    return CompareSources(request, host, newTree, oldTree);
}

void CompareInsideArchives(RunResult& result, const RunRequest& request, RunHost& host,
                           RunTrees& trees) {
    // The changed files still to look at grow by the changed members of each archive.
    std::vector<std::string> changed = result.changed;
    std::unordered_set<std::string> entered;
    for (size_t i = 0; i < changed.size() && MayGoOn(host); ++i) {
        const std::string path = changed[i];
        if (!EntersArchive(request, trees, Side::New, path) ||
            !EntersArchive(request, trees, Side::Old, path)) {
            continue;
        }
        auto [newArchive, oldArchive] =
            ReadBoth(request, host, InnerArchive(request, trees, Side::New, path),
                     InnerArchive(request, trees, Side::Old, path));
        RunRequest inner = request;
        inner.roots = {result.Root(Side::New) + path, result.Root(Side::Old) + path};
        NoteArchiveTrouble(host, Side::New, inner.roots[0], path, *newArchive);
        NoteArchiveTrouble(host, Side::Old, inner.roots[1], path, *oldArchive);
        const RunResult members = CompareSources(inner, host, *newArchive, *oldArchive, path);
        for (ResultKind kind : kResultKinds) {
            for (const std::string& member : members.Paths(kind)) {
                result.Add(kind, path + member);
                if (kind == ResultKind::Changed) {
                    changed.push_back(path + member);
                }
            }
        }
        trees.Keep(Side::New, path, std::move(newArchive));
        trees.Keep(Side::Old, path, std::move(oldArchive));
        entered.insert(path);
    }
    result.RemoveIf(ResultKind::Changed,
                    [&](const std::string& path) { return entered.count(path) != 0; });
}

} // namespace engine
