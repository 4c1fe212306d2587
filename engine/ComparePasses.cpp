#include "engine/CDirNode.h"
#include "engine/FilesEqual.h"
#include "engine/KnownPresence.h"
#include "engine/NameListing.h"
#include "engine/PassDirectory.h"
#include "engine/ReaderPool.h"
#include "engine/RunHost.h"
#include "engine/RunResult.h"
#include "platform/FileFind.h"
#include "platform/PatternList.h"
#include "platform/PresentFile.h"

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// The check before each file: false when the run is stopping (abort set, or the host
// being asked to quit).
bool MayOpen(RunHost& host, RunPass pass, const std::string& relativePath) {
    return !host.m_abort && SetStatus(host, Progress{pass, relativePath});
}

void NoteTrouble(RunHost& host, const std::string& path, int error) {
    if (error != 0) {
        host.NoteTrouble(path, error);
    }
}

// An entry of the walked tree that neither opened nor was trouble: what it is, when it
// is still there.
void NoteOddEntry(RunHost& host, Side side, const PassDirectory& dir, const std::string& relPath,
                  const char* name) {
    if (const std::optional<OddType> type = dir.OddTypeOf(name)) {
        host.NoteOddEntry({side, relPath, *type});
    }
}

// The tree a pass walks, the tree it looks each file up in, and the merge tree, when the
// run has one, where it looks up each file it lists.
struct PassRoots {
    const std::string& walked;
    const std::string& other;
    const std::string* merge;
    const ContentRule& rule; // when files whose bytes differ are the same
};

// The directories of one visit, shared by the files found in it, and what the other
// tree's directory lists.
struct DirectoryPair {
    DirectoryPair(const PassRoots& roots, const std::string& prefix, const CDirNode& node)
        : walked(roots.walked, prefix), other(roots.other, prefix),
          merge(roots.merge != nullptr ? std::make_unique<PassDirectory>(*roots.merge, prefix)
                                       : nullptr),
          rule(roots.rule), m_node(node) {}
    PassDirectory walked;
    PassDirectory other;
    std::unique_ptr<const PassDirectory> merge;
    const ContentRule& rule;

    // What the other tree's directory lists of name: what its scan read, else read the
    // first time a file of the visit needs it. Asked on the walk's thread only.
    NameListing::Kind OtherListed(std::string_view name) const {
        if (!otherNames) {
            const CDirNode* counterpart = m_node.m_counterpart;
            if (counterpart != nullptr && counterpart->m_listed) {
                otherNames.emplace(counterpart->m_listing);
            } else if (m_node.m_otherLacks) {
                otherNames.emplace(NameListing::Lacking{});
            } else {
                otherNames.emplace(other.Path());
            }
        }
        return otherNames->Find(name);
    }

private:
    const CDirNode& m_node; // the walked directory
    mutable std::optional<NameListing> otherNames;
};

using Fact = KnownPresence::Fact;
using Listed = NameListing::Kind;

bool Lacks(Listed listed) {
    return listed == Listed::Absent || listed == Listed::NoFile;
}

Fact FactOf(bool opens, int trouble) {
    return opens ? Fact::Present : trouble != 0 ? Fact::Unreadable : Fact::Absent;
}

// One file found by a pass, and what was found out about it in the two trees.
struct FoundFile : ReaderPool::Job {
    std::shared_ptr<const DirectoryPair> dirs;
    CDirNode* node = nullptr; // the directory it was found in
    std::string relativePath;
    size_t nameStart = 0;
    KnownPresence::Facts known; // what Pass 2 saw, for Pass 3
    Listed walkedListed = Listed::Unsure;
    Listed otherListed = Listed::Unsure;
    bool statusesAsked = false; // TakeStatuses has been called
    bool stated = false;        // both statuses taken, for the opens that follow
    struct stat walkedStatus {};
    struct stat otherStatus {};
    bool walkedOpens = false;
    bool otherOpens = false;
    bool same = true;
    int walkedTrouble = 0;
    int otherTrouble = 0;
    CompareTrouble read; // first: the other tree's file, second: the walked tree's
    MergeFact merge;
    Side mergeTroubleSide = Side::Merge; // whose file an unreadable merge fact's error is of

    std::string_view Directory() const { return {relativePath.data(), nameStart}; }
    const char* Name() const { return relativePath.c_str() + nameStart; }
};

// Whether a file its directory lists as a plain file opens, asked without opening it.
bool ListedFileOpens(const PassDirectory& dir, const char* name, int& trouble) {
    const int error = dir.ReadError(name);
    trouble = error == ENOENT || error == ENOTDIR ? 0 : error; // gone since the listing
    return error == 0;
}

// Whether the file opens in dir, from what is known, else from the listing, else by
// opening it.
bool Opens(Fact known, Listed listed, const PassDirectory& dir, const char* name, int& trouble) {
    trouble = 0;
    if (known != Fact::Unknown) {
        return known == Fact::Present;
    }
    if (listed == Listed::File) {
        return ListedFileOpens(dir, name, trouble);
    }
    if (Lacks(listed)) {
        return false;
    }
    platform::PresentFile file = dir.Open(name);
    if (!file.IsOpen()) {
        trouble = dir.Trouble(name, file);
    }
    return file.IsOpen();
}

// Whether two files just opened hold the same bytes from their current positions; where
// they differ, whether the rule still takes them for the same: compared again as lines
// under its options, or as text without the CRs of CR LF line ends.
bool SameFiles(platform::PresentFile& first, platform::PresentFile& second, CompareTrouble& read,
               const ContentRule& rule, const std::function<bool()>& keepGoing) {
    const bool same = SameContents(first, second, &read, &keepGoing);
    const bool readFailed = read.firstError != 0 || read.secondError != 0;
    if (same || readFailed || read.stopped) {
        return same;
    }
    if (rule.ComparesLines()) {
        return SameLinesUnderOptions(first, second, rule.WholeFileOptions(), &read, &keepGoing);
    }
    return rule.ignoreLineEnds && SameTextAcrossLineEnds(first, second, &read, &keepGoing);
}

// What the merge tree holds for a file a pass lists: the merge file compared with the old
// file (untouched), then with the new one (taken), each opened again by name; newDir and
// oldDir are null for the side the listed file lacks. False when keepGoing ended it.
bool ProbeMerge(FoundFile& file, const PassDirectory* newDir, const PassDirectory* oldDir,
                const std::function<bool()>& keepGoing) {
    const PassDirectory& mergeDir = *file.dirs->merge;
    file.mergeTroubleSide = Side::Merge;
    platform::PresentFile merge = mergeDir.Open(file.Name());
    if (!merge.IsOpen()) {
        const int trouble = mergeDir.Trouble(file.Name(), merge);
        file.merge = trouble != 0        ? MergeFact{MergeState::Unreadable, trouble}
                     : newDir == nullptr ? MergeFact{MergeState::Taken}
                                         : MergeFact{MergeState::Missing};
        return true;
    }
    const std::pair<const PassDirectory*, Side> sides[] = {{oldDir, Side::Old},
                                                           {newDir, Side::New}};
    for (const auto& [dir, side] : sides) {
        if (dir == nullptr) {
            continue;
        }
        platform::PresentFile other = dir->Open(file.Name());
        CompareTrouble read;
        if (!other.IsOpen()) {
            read.firstError = other.Error();
        } else if (::lseek(merge.Descriptor(), 0, SEEK_SET) != 0) {
            read.secondError = errno;
        }
        const bool same = read.firstError == 0 && read.secondError == 0 &&
                          SameFiles(other, merge, read, file.dirs->rule, keepGoing);
        if (read.stopped) {
            return false;
        }
        if (read.firstError != 0 || read.secondError != 0) {
            file.mergeTroubleSide = read.firstError != 0 ? side : Side::Merge;
            file.merge = {MergeState::Unreadable,
                          read.firstError != 0 ? read.firstError : read.secondError};
            return true;
        }
        if (same) {
            file.merge = {side == Side::Old ? MergeState::Untouched : MergeState::Taken};
            return true;
        }
    }
    file.merge = {MergeState::Both};
    return true;
}

// Takes both statuses of a pair that both listings name as plain files, when sizes can
// settle it: on the walk's thread, so that a pair whose sizes settle it is no reader's
// work, and the opens of the others use them.
void TakeStatuses(FoundFile& file) {
    const DirectoryPair& dirs = *file.dirs;
    file.statusesAsked = true;
    if (file.walkedListed == Listed::File && file.otherListed == Listed::File &&
        dirs.rule.SizesDecide()) {
        file.stated = dirs.walked.StatFile(file.Name(), file.walkedStatus) &&
                      dirs.other.StatFile(file.Name(), file.otherStatus);
    }
}

// Whether the statuses taken show two lengths that differ: sizes tell the lengths of files
// with blocks of their own, unlike an empty file or one of /proc.
bool SizesDiffer(const FoundFile& file) {
    return file.stated && file.walkedStatus.st_blocks > 0 && file.otherStatus.st_blocks > 0 &&
           file.walkedStatus.st_size != file.otherStatus.st_size;
}

// Settles Pass 2's file without opening anything where the listings tell enough: a
// file of one tree only needs only to be readable, and two plain files whose sizes tell
// their lengths and differ can only differ in their bytes (unless the rule may take
// files of other sizes for the same). False when the file must be opened.
bool SettledUnopened(FoundFile& file) {
    const DirectoryPair& dirs = *file.dirs;
    if (file.walkedListed == Listed::NoFile) {
        file.walkedOpens = false;
        file.walkedTrouble = 0;
        return true;
    }
    if (file.walkedListed != Listed::File) {
        return false;
    }
    const bool oneSided = Lacks(file.otherListed);
    if (!oneSided && !file.statusesAsked) {
        TakeStatuses(file);
    }
    if (!oneSided && !SizesDiffer(file)) {
        return false;
    }
    file.walkedOpens = ListedFileOpens(dirs.walked, file.Name(), file.walkedTrouble);
    if (file.walkedOpens && !oneSided) {
        file.otherOpens = ListedFileOpens(dirs.other, file.Name(), file.otherTrouble);
        file.same = false;
    }
    return true;
}

// Pass 2's work on one file: open it in the new tree, then its counterpart in the old
// tree, and compare the two when both open, unless the listings settle it unopened; a
// file it lists is looked up in the merge tree when the run has one.
bool ProbeNewAndChanged(FoundFile& file, const std::function<bool()>& keepGoing) {
    file.otherOpens = false;
    file.otherTrouble = 0;
    file.same = true;
    file.read = CompareTrouble();
    file.merge = MergeFact();
    const PassDirectory& newDir = file.dirs->walked;
    const PassDirectory& oldDir = file.dirs->other;
    if (SettledUnopened(file)) {
        const bool added = file.walkedOpens && !file.otherOpens && file.otherTrouble == 0;
        const bool changed = file.walkedOpens && file.otherOpens && !file.same;
        return !(added || changed) || file.dirs->merge == nullptr ||
               ProbeMerge(file, &newDir, added ? nullptr : &oldDir, keepGoing);
    }
    platform::PresentFile newFile = file.stated ? newDir.Open(file.Name(), file.walkedStatus)
                                                : newDir.Open(file.Name());
    file.walkedOpens = newFile.IsOpen();
    file.walkedTrouble = file.walkedOpens ? 0 : newDir.Trouble(file.Name(), newFile);
    if (!file.walkedOpens) {
        return true;
    }
    platform::PresentFile oldFile = file.stated ? oldDir.Open(file.Name(), file.otherStatus)
                                                : oldDir.Open(file.Name());
    file.otherOpens = oldFile.IsOpen();
    if (!file.otherOpens) {
        file.otherTrouble = oldDir.Trouble(file.Name(), oldFile);
        const bool added = file.otherTrouble == 0;
        return !added || file.dirs->merge == nullptr ||
               ProbeMerge(file, &newDir, nullptr, keepGoing);
    }
    file.same = SameFiles(oldFile, newFile, file.read, file.dirs->rule, keepGoing);
    if (file.read.stopped) {
        return false;
    }
    const bool readFailed = file.read.firstError != 0 || file.read.secondError != 0;
    const bool changed = !file.same && !readFailed;
    return !changed || file.dirs->merge == nullptr ||
           ProbeMerge(file, &newDir, &oldDir, keepGoing);
}

// Pass 3's work on one file: whether it opens in the old tree and, when it does, in the
// new tree, opening only what Pass 2 has not settled; a deleted file is looked up in the
// merge tree when the run has one.
bool ProbeDeleted(FoundFile& file, const std::function<bool()>& keepGoing) {
    file.otherOpens = false;
    file.otherTrouble = 0;
    file.merge = MergeFact();
    file.walkedOpens = Opens(file.known.oldFile, file.walkedListed, file.dirs->walked,
                             file.Name(), file.walkedTrouble);
    if (file.walkedOpens) {
        file.otherOpens = Opens(file.known.newFile, file.otherListed, file.dirs->other,
                                file.Name(), file.otherTrouble);
    }
    const bool deleted = file.walkedOpens && !file.otherOpens && file.otherTrouble == 0 &&
                         file.known.newFile != Fact::Unreadable;
    return !deleted || file.dirs->merge == nullptr ||
           ProbeMerge(file, nullptr, &file.dirs->walked, keepGoing);
}

// The place of a pass in its tree: the node and its relative path prefix (/sub/dir/),
// which grows and shrinks by one name as the walk moves, so no prefix is built from the
// root again.
class WalkPosition {
public:
    explicit WalkPosition(CDirNode* start) : WalkPosition(start, start->m_parent) {}

    // At node, in a walk that began at a child of stop.
    WalkPosition(CDirNode* node, const CDirNode* stop) : m_node(node), m_stop(stop), m_prefix("/") {
        m_prefix += node->GetRelativePath();
        size_t size = m_prefix.size();
        for (const CDirNode* level = node; level != stop; level = level->m_parent) {
            size -= level->m_parent != nullptr ? level->m_name.size() + 1 : 0;
            m_parentSizes.push_back(size);
        }
        std::reverse(m_parentSizes.begin(), m_parentSizes.end());
    }

    CDirNode* Node() const { return m_node; }
    const std::string& Prefix() const { return m_prefix; }

    // On to the node's first child, else its next sibling, else the next sibling of the
    // nearest ancestor below the start's parent. A visit that was ended skips the node's
    // subdirectories and its later siblings, as the recursive walk's early return does.
    void Advance(bool ended) {
        if (!ended && m_node->m_firstChild != nullptr) {
            m_parentSizes.push_back(m_prefix.size());
            Enter(m_node->m_firstChild);
            return;
        }
        if (!ended && m_node->m_next != nullptr) {
            Enter(m_node->m_next);
            return;
        }
        for (CDirNode* up = m_node->m_parent; up != m_stop; up = up->m_parent) {
            m_parentSizes.pop_back();
            if (up->m_next != nullptr) {
                Enter(up->m_next);
                return;
            }
        }
        m_node = nullptr;
    }

private:
    // Moves to node, a child of the directory whose prefix length is on top.
    void Enter(CDirNode* node) {
        m_node = node;
        m_prefix.resize(m_parentSizes.back());
        m_prefix.append(node->m_name).append("/");
    }

    CDirNode* m_node;
    const CDirNode* m_stop;
    std::string m_prefix;
    std::vector<size_t> m_parentSizes; // prefix length of each directory above the node
};

// The files of a pass in walk order: each directory's files pattern by pattern, in the
// search's order, then its subdirectories. The check before each directory can end it.
class FileWalk {
public:
    FileWalk(CDirNode* start, const PassRoots& roots, const platform::PatternList& patterns,
             RunHost& host)
        : m_position(start), m_stop(start->m_parent), m_roots(roots), m_patterns(patterns),
          m_host(host) {}

    // Goes on after an ended visit of node: past its other files, its subdirectories and
    // its later siblings.
    void EndVisit(CDirNode* node) {
        m_position = WalkPosition(node, m_stop);
        m_position.Advance(true);
        m_find.Close();
        m_directories.reset();
        m_inDirectory = false;
        m_more = false;
        m_ended = false;
    }

    // Fills in the next file's place; false at the end of the walk or once a check ended it.
    bool Next(FoundFile& file) {
        for (;;) {
            if (m_inDirectory && m_more) {
                m_more = m_find.FindNextFile();
                if (m_patterns.ExcludesFile(m_find.GetFileName()) || m_find.IsDirectory()) {
                    continue;
                }
                if (m_directories == nullptr) {
                    m_directories =
                        std::make_shared<const DirectoryPair>(m_roots, Prefix(), *m_position.Node());
                }
                file.dirs = m_directories;
                file.node = m_position.Node();
                file.relativePath.assign(Prefix()).append(m_find.GetFileName());
                file.nameStart = Prefix().size();
                file.walkedListed = NameListing::KindOf(m_find.Type());
                file.otherListed = Listed::Unsure;
                file.statusesAsked = false;
                file.stated = false;
                return true;
            }
            if (m_inDirectory && m_searched < m_patterns.patterns.size()) {
                const CDirNode& node = *m_position.Node();
                const std::string text =
                    m_roots.walked + Prefix() + m_patterns.patterns[m_searched++];
                m_more = node.m_listed ? m_find.FindIn(node.m_listing, text) : m_find.FindFile(text);
                continue;
            }
            if (m_inDirectory) {
                m_inDirectory = false;
                m_directories.reset();
                m_position.Advance(false);
            }
            if (m_ended || m_position.Node() == nullptr) {
                return false;
            }
            if (!MayGoOn(m_host)) {
                m_ended = true;
                return false;
            }
            m_inDirectory = true;
            m_searched = 0;
        }
    }

private:
    const std::string& Prefix() const { return m_position.Prefix(); }

    WalkPosition m_position;
    const CDirNode* m_stop;
    const PassRoots& m_roots;
    const platform::PatternList& m_patterns;
    RunHost& m_host;
    platform::FileFind m_find;
    std::shared_ptr<const DirectoryPair> m_directories; // of the directory being searched
    bool m_inDirectory = false;
    bool m_more = false;   // the search has an entry to step to
    size_t m_searched = 0; // patterns of this directory searched so far
    bool m_ended = false;
};

// How many files the walk may run ahead of the run's thread: enough to keep the readers
// busy, few enough to keep memory flat.
constexpr size_t kAhead = 512;

// What a file's work reads, about: both files' bytes when their sizes are known, and as
// much again as a small file for opening and closing them.
uint64_t WorkOf(const FoundFile& file) {
    constexpr uint64_t kOpenAndClose = 8 * 1024;
    return file.stated ? 2 * static_cast<uint64_t>(file.walkedStatus.st_size) + kOpenAndClose
                       : ReaderPool::kUnknownWork;
}

// One pass: the start node, its subdirectories and its later siblings in pre-order. The
// readers work on the files ahead of the walk (needsReader, told whether the reader
// threads run, tells which need them; the others are worked on at once); the run's thread reports each file to the host, waits
// for its answer and applies it, in walk order. A stop ends the pass: every later check
// would end its visit as well. A report answered with no ends the visit of the file's
// directory, and the walk goes on after it.
using Probe = bool (*)(FoundFile& file, const std::function<bool()>& keepGoing);

template <typename NeedsReader, typename Apply>
void WalkFiles(CDirNode* start, const PassRoots& roots, const platform::PatternList& patterns,
               RunHost& host, RunPass pass, unsigned readers, Probe probe, NeedsReader needsReader,
               Apply apply) {
    const std::function<bool()> keepGoing = [&host] { return MayGoOn(host); };
    // A ring of the files found and not yet applied; slots are reused, and made as the
    // walk first reaches them, in room reserved at once: they never move, and a small
    // pass touches no more memory than it needs. It outlives the pool, whose readers may
    // still hold a slot when a stop ends the pass.
    const size_t slots = readers > 1 ? kAhead : 1;
    std::vector<FoundFile> ring;
    ring.reserve(slots);
    const auto slot = [&ring](size_t index) -> FoundFile& {
        if (index == ring.size()) {
            ring.emplace_back();
        }
        return ring[index];
    };
    ReaderPool pool(readers, [probe](ReaderPool::Job& job, const std::function<bool()>& goOn) {
        return probe(static_cast<FoundFile&>(job), goOn);
    });
    FileWalk walk(start, roots, patterns, host);
    size_t first = 0;
    size_t count = 0;
    bool walking = true;
    for (;;) {
        if (walking && count <= slots / 2) {
            for (; count < slots; ++count) {
                FoundFile& file = slot((first + count) % slots);
                if (!walk.Next(file)) {
                    walking = false;
                    break;
                }
                if (needsReader(file, pool.Started())) {
                    pool.Submit(file, WorkOf(file));
                } else {
                    probe(file, keepGoing);
                    pool.Skip(file);
                }
            }
            pool.Flush();
        }
        if (count == 0) {
            return;
        }
        FoundFile& file = ring[first];
        if (!MayOpen(host, pass, file.relativePath)) {
            if (host.m_abort) {
                return;
            }
            pool.Drain();
            walk.EndVisit(file.node);
            for (; count > 0; --count, first = (first + 1) % slots) {
                ring[first].dirs.reset();
            }
            walking = true;
            continue;
        }
        if (!pool.Await(file, keepGoing)) {
            return;
        }
        apply(file);
        file.dirs.reset();
        first = (first + 1) % slots;
        --count;
    }
}

void NoteMergeTrouble(RunHost& host, const RunResult& result, const FoundFile& file) {
    if (file.merge.state == MergeState::Unreadable) {
        NoteTrouble(host, result.Root(file.mergeTroubleSide) + file.relativePath, file.merge.error);
    }
}

const std::string* MergeRoot(const RunResult& result) {
    return result.HasMerge() ? &result.Root(Side::Merge) : nullptr;
}

} // namespace

// A file that is there but cannot be read (in either tree, or while it is compared) is
// neither added nor changed: it is unreadable.
void CDirNode::FindNewAndChanged(RunResult& result, const platform::PatternList& patterns,
                                 RunHost& host, KnownPresence* known, unsigned readers,
                                 const ContentRule& rule) {
    const std::string& newRoot = result.Root(Side::New);
    const std::string& oldRoot = result.Root(Side::Old);
    const PassRoots roots{newRoot, oldRoot, MergeRoot(result), rule};
    WalkFiles(
        this, roots, patterns, host, RunPass::NewAndChanged, readers,
        ProbeNewAndChanged,
        // A file of one tree only is settled faster than it is handed over; so is a pair
        // whose sizes differ, until the readers run, which then take the statuses too.
        [](FoundFile& file, bool readersRun) {
            file.otherListed = file.dirs->OtherListed(file.Name());
            if (file.walkedListed != Listed::File || Lacks(file.otherListed)) {
                return file.walkedListed == Listed::Unsure;
            }
            if (!readersRun) {
                TakeStatuses(file);
            }
            return readersRun || !SizesDiffer(file);
        },
        [&](const FoundFile& file) {
            if (known != nullptr) {
                known->Record(file.Directory(), file.Name(),
                              {FactOf(file.walkedOpens, file.walkedTrouble),
                               file.walkedOpens ? FactOf(file.otherOpens, file.otherTrouble)
                                                : Fact::Unknown});
            }
            NoteTrouble(host, newRoot + file.relativePath, file.walkedTrouble);
            NoteTrouble(host, oldRoot + file.relativePath, file.otherTrouble);
            NoteTrouble(host, oldRoot + file.relativePath, file.read.firstError);
            NoteTrouble(host, newRoot + file.relativePath, file.read.secondError);
            NoteMergeTrouble(host, result, file);
            const bool readFailed = file.read.firstError != 0 || file.read.secondError != 0;
            if (!file.walkedOpens) {
                if (file.walkedTrouble != 0) {
                    result.Add(ResultKind::Unreadable, file.relativePath);
                } else {
                    NoteOddEntry(host, Side::New, file.dirs->walked, file.relativePath,
                                 file.Name());
                }
            } else if (!file.otherOpens) {
                if (file.otherTrouble != 0) {
                    result.Add(ResultKind::Unreadable, file.relativePath);
                } else {
                    result.Add(ResultKind::Added, file.relativePath, file.merge);
                }
            } else if (readFailed) {
                result.Add(ResultKind::Unreadable, file.relativePath);
            } else if (!file.same) {
                result.Add(ResultKind::Changed, file.relativePath, file.merge);
            }
        });
}

// A file that is there but cannot be read is unreadable, not deleted; Pass 2 has listed
// it already when it found it in the new tree.
void CDirNode::FindDeleted(RunResult& result, const platform::PatternList& patterns, RunHost& host,
                           KnownPresence* known, unsigned readers, const ContentRule& rule) {
    const std::string& newRoot = result.Root(Side::New);
    const std::string& oldRoot = result.Root(Side::Old);
    const PassRoots roots{oldRoot, newRoot, MergeRoot(result), rule};
    WalkFiles(
        this, roots, patterns, host, RunPass::Deleted, readers,
        ProbeDeleted,
        [known](FoundFile& file, bool) {
            file.known = known != nullptr ? known->Lookup(file.Directory(), file.Name())
                                          : KnownPresence::Facts();
            if (file.known.newFile == Fact::Unknown) {
                file.otherListed = file.dirs->OtherListed(file.Name());
            }
            // Only what must be opened is worth a hand-over.
            return (file.known.oldFile == Fact::Unknown && file.walkedListed == Listed::Unsure) ||
                   ((file.known.oldFile == Fact::Unknown || file.known.oldFile == Fact::Present) &&
                    file.known.newFile == Fact::Unknown && file.otherListed == Listed::Unsure);
        },
        [&](const FoundFile& file) {
            NoteTrouble(host, oldRoot + file.relativePath, file.walkedTrouble);
            NoteTrouble(host, newRoot + file.relativePath, file.otherTrouble);
            NoteMergeTrouble(host, result, file);
            const bool listed = file.known.newFile != Fact::Unknown;
            const bool oldUnreadable =
                file.walkedTrouble != 0 || file.known.oldFile == Fact::Unreadable;
            const bool newUnreadable =
                file.otherTrouble != 0 || file.known.newFile == Fact::Unreadable;
            if (!file.walkedOpens) {
                if (oldUnreadable && !listed) {
                    result.Add(ResultKind::Unreadable, file.relativePath);
                } else if (!oldUnreadable) {
                    NoteOddEntry(host, Side::Old, file.dirs->walked, file.relativePath,
                                 file.Name());
                }
            } else if (!file.otherOpens && !newUnreadable) {
                result.Add(ResultKind::Deleted, file.relativePath, file.merge);
            } else if (!file.otherOpens && !listed) {
                result.Add(ResultKind::Unreadable, file.relativePath);
            }
        });
}

} // namespace engine
