#include "engine/CDirNode.h"
#include "engine/FilesEqual.h"
#include "engine/KnownPresence.h"
#include "engine/PassDirectory.h"
#include "engine/ReaderPool.h"
#include "engine/RunHost.h"
#include "platform/FileFind.h"
#include "platform/PatternList.h"
#include "platform/PresentFile.h"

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

// The tree a pass walks and the tree it looks each file up in.
struct PassRoots {
    const std::string& walked;
    const std::string& other;
};

// The two directories of one visit, shared by the files found in it.
struct DirectoryPair {
    DirectoryPair(const PassRoots& roots, const std::string& prefix)
        : walked(roots.walked, prefix), other(roots.other, prefix) {}
    PassDirectory walked;
    PassDirectory other;
};

using Fact = KnownPresence::Fact;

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
    bool walkedOpens = false;
    bool otherOpens = false;
    bool same = true;
    int walkedTrouble = 0;
    int otherTrouble = 0;
    CompareTrouble read; // first: the other tree's file, second: the walked tree's

    std::string_view Directory() const { return {relativePath.data(), nameStart}; }
    const char* Name() const { return relativePath.c_str() + nameStart; }
};

// Whether the file opens in dir, from what is known or else by opening it.
bool Opens(Fact known, const PassDirectory& dir, const char* name, int& trouble) {
    trouble = 0;
    if (known != Fact::Unknown) {
        return known == Fact::Present;
    }
    platform::PresentFile file = dir.Open(name);
    if (!file.IsOpen()) {
        trouble = dir.Trouble(name, file);
    }
    return file.IsOpen();
}

// Pass 2's work on one file: open it in the new tree, then its counterpart in the old
// tree, and compare the two when both open; with kAcrossLineEnds, text files whose bytes
// differ are compared again without the CRs of their CR LF line ends.
template <bool kAcrossLineEnds>
bool ProbeNewAndChanged(FoundFile& file, const std::function<bool()>& keepGoing) {
    file.otherOpens = false;
    file.otherTrouble = 0;
    file.same = true;
    file.read = CompareTrouble();
    platform::PresentFile newFile = file.dirs->walked.Open(file.Name());
    file.walkedOpens = newFile.IsOpen();
    file.walkedTrouble = file.walkedOpens ? 0 : file.dirs->walked.Trouble(file.Name(), newFile);
    if (!file.walkedOpens) {
        return true;
    }
    platform::PresentFile oldFile = file.dirs->other.Open(file.Name());
    file.otherOpens = oldFile.IsOpen();
    if (!file.otherOpens) {
        file.otherTrouble = file.dirs->other.Trouble(file.Name(), oldFile);
        return true;
    }
    file.same = SameContents(oldFile, newFile, &file.read, &keepGoing);
    const bool readFailed = file.read.firstError != 0 || file.read.secondError != 0;
    if (kAcrossLineEnds && !file.same && !readFailed && !file.read.stopped) {
        file.same = SameTextAcrossLineEnds(oldFile, newFile, &file.read, &keepGoing);
    }
    return !file.read.stopped;
}

// Pass 3's work on one file: whether it opens in the old tree and, when it does, in the
// new tree, opening only what Pass 2 has not settled.
bool ProbeDeleted(FoundFile& file, const std::function<bool()>&) {
    file.otherOpens = false;
    file.otherTrouble = 0;
    file.walkedOpens =
        Opens(file.known.oldFile, file.dirs->walked, file.Name(), file.walkedTrouble);
    if (file.walkedOpens) {
        file.otherOpens =
            Opens(file.known.newFile, file.dirs->other, file.Name(), file.otherTrouble);
    }
    return true;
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
                    m_directories = std::make_shared<const DirectoryPair>(m_roots, Prefix());
                }
                file.dirs = m_directories;
                file.node = m_position.Node();
                file.relativePath.assign(Prefix()).append(m_find.GetFileName());
                file.nameStart = Prefix().size();
                return true;
            }
            if (m_inDirectory && m_searched < m_patterns.patterns.size()) {
                m_more =
                    m_find.FindFile(m_roots.walked + Prefix() + m_patterns.patterns[m_searched++]);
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

// One pass: the start node, its subdirectories and its later siblings in pre-order. The
// readers work on the files ahead of the walk (needsReader tells which need them; the
// others are worked on at once); the run's thread reports each file to the host, waits
// for its answer and applies it, in walk order. A stop ends the pass: every later check
// would end its visit as well. A report answered with no ends the visit of the file's
// directory, and the walk goes on after it.
using Probe = bool (*)(FoundFile& file, const std::function<bool()>& keepGoing);

template <typename NeedsReader, typename Apply>
void WalkFiles(CDirNode* start, const PassRoots& roots, const platform::PatternList& patterns,
               RunHost& host, RunPass pass, unsigned readers, Probe probe, NeedsReader needsReader,
               Apply apply) {
    const std::function<bool()> keepGoing = [&host] { return MayGoOn(host); };
    // A ring of the files found and not yet applied; slots are reused. It outlives the
    // pool, whose readers may still hold a slot when a stop ends the pass.
    std::vector<FoundFile> ring(readers > 1 ? kAhead : 1);
    ReaderPool pool(readers, [probe](ReaderPool::Job& job, const std::function<bool()>& goOn) {
        return probe(static_cast<FoundFile&>(job), goOn);
    });
    FileWalk walk(start, roots, patterns, host);
    size_t first = 0;
    size_t count = 0;
    bool walking = true;
    for (;;) {
        if (walking && count <= ring.size() / 2) {
            for (; count < ring.size(); ++count) {
                FoundFile& file = ring[(first + count) % ring.size()];
                if (!walk.Next(file)) {
                    walking = false;
                    break;
                }
                if (needsReader(file)) {
                    pool.Submit(file);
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
            for (; count > 0; --count, first = (first + 1) % ring.size()) {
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
        first = (first + 1) % ring.size();
        --count;
    }
}

} // namespace

// A file that is there but cannot be read (in either tree, or while it is compared) is
// neither added nor changed: it is unreadable.
void CDirNode::FindNewAndChanged(std::vector<std::string>& added, std::vector<std::string>& changed,
                                 std::vector<std::string>& unreadable, std::string newRoot,
                                 std::string oldRoot, const platform::PatternList& patterns,
                                 RunHost& host, KnownPresence* known, unsigned readers,
                                 bool ignoreLineEnds) {
    const PassRoots roots{newRoot, oldRoot};
    WalkFiles(
        this, roots, patterns, host, RunPass::NewAndChanged, readers,
        ignoreLineEnds ? ProbeNewAndChanged<true> : ProbeNewAndChanged<false>,
        [](const FoundFile&) { return true; },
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
            const bool readFailed = file.read.firstError != 0 || file.read.secondError != 0;
            if (!file.walkedOpens) {
                if (file.walkedTrouble != 0) {
                    unreadable.push_back(file.relativePath);
                }
            } else if (!file.otherOpens) {
                (file.otherTrouble != 0 ? unreadable : added).push_back(file.relativePath);
            } else if (readFailed) {
                unreadable.push_back(file.relativePath);
            } else if (!file.same) {
                changed.push_back(file.relativePath);
            }
        });
}

// A file that is there but cannot be read is unreadable, not deleted; Pass 2 has listed
// it already when it found it in the new tree.
void CDirNode::FindDeleted(std::vector<std::string>& deleted, std::vector<std::string>& unreadable,
                           std::string newRoot, std::string oldRoot,
                           const platform::PatternList& patterns, RunHost& host,
                           KnownPresence* known, unsigned readers) {
    const PassRoots roots{oldRoot, newRoot};
    WalkFiles(
        this, roots, patterns, host, RunPass::Deleted, readers, ProbeDeleted,
        [known](FoundFile& file) {
            file.known = known != nullptr ? known->Lookup(file.Directory(), file.Name())
                                          : KnownPresence::Facts();
            return file.known.oldFile == Fact::Unknown ||
                   (file.known.oldFile == Fact::Present && file.known.newFile == Fact::Unknown);
        },
        [&](const FoundFile& file) {
            NoteTrouble(host, oldRoot + file.relativePath, file.walkedTrouble);
            NoteTrouble(host, newRoot + file.relativePath, file.otherTrouble);
            const bool listed = file.known.newFile != Fact::Unknown;
            const bool oldUnreadable =
                file.walkedTrouble != 0 || file.known.oldFile == Fact::Unreadable;
            const bool newUnreadable =
                file.otherTrouble != 0 || file.known.newFile == Fact::Unreadable;
            if (!file.walkedOpens) {
                if (oldUnreadable && !listed) {
                    unreadable.push_back(file.relativePath);
                }
            } else if (!file.otherOpens && !newUnreadable) {
                deleted.push_back(file.relativePath);
            } else if (!file.otherOpens && !listed) {
                unreadable.push_back(file.relativePath);
            }
        });
}

} // namespace engine
