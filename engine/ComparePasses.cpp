#include "CDirNode.h"
#include "FileFind.h"
#include "FilesEqual.h"
#include "KnownPresence.h"
#include "PassDirectory.h"
#include "PresentFile.h"
#include "RunHost.h"

namespace {

// The check before each file: false when the run is stopping (abort set, or the host
// being asked to quit).
bool MayOpen(const char* statusFormat, const std::string& relativePath) {
    if (s_runningDlg == nullptr) {
        return true;
    }
    return !s_runningDlg->m_abort && SetStatus(s_runningDlg, statusFormat, relativePath.c_str());
}

// The tree a pass walks and the tree it looks each file up in.
struct PassRoots {
    const std::string& walked;
    const std::string& other;
};

using Fact = KnownPresence::Fact;

Fact FactOf(const platform::PresentFile& file) {
    return file.IsOpen() ? Fact::Present : Fact::Absent;
}

// Whether the file opens, from what is known or else by opening it.
bool IsPresent(Fact known, PassDirectory& directory, const char* name) {
    return known == Fact::Unknown ? directory.Open(name).IsOpen() : known == Fact::Present;
}

// One file found by a pass: its relative path, where its name starts in it, and the
// directory of the tree walked and of the other tree.
struct FoundFile {
    const std::string& relativePath;
    size_t nameStart;
    PassDirectory& walked;
    PassDirectory& other;

    std::string_view Directory() const { return {relativePath.data(), nameStart}; }
    const char* Name() const { return relativePath.c_str() + nameStart; }
};

// What one pass works with; the search and the path buffer are reused from directory
// to directory.
struct Pass {
    PassRoots roots;
    const std::vector<std::string>& patterns;
    const char* statusFormat;
    platform::FileFind find;
    std::string relativePath;
};

// Visits the files of one directory, pattern by pattern, in the search's order. False
// when a check ended the visit.
template <typename VisitFile>
bool VisitFiles(Pass& pass, const std::string& prefix, VisitFile& visitFile) {
    PassDirectory walked(pass.roots.walked, prefix);
    PassDirectory other(pass.roots.other, prefix);
    platform::FileFind& find = pass.find;
    for (size_t i = 0; i < pass.patterns.size(); ++i) {
        for (bool more = find.FindFile(pass.roots.walked + prefix + pass.patterns[i]); more;) {
            more = find.FindNextFile();
            if (find.IsDirectory()) {
                continue;
            }
            pass.relativePath.assign(prefix).append(find.GetFileName());
            if (!MayOpen(pass.statusFormat, pass.relativePath)) {
                find.Close();
                return false;
            }
            visitFile(FoundFile{pass.relativePath, prefix.size(), walked, other});
        }
    }
    return true;
}

// The place of a pass in its tree: the node and its relative path prefix (/sub/dir/),
// which grows and shrinks by one name as the walk moves, so no prefix is built from the
// root again.
class WalkPosition {
public:
    explicit WalkPosition(CDirNode* start)
        : m_node(start), m_stop(start->m_parent), m_prefix("/") {
        m_prefix += start->GetRelativePath();
        size_t own = start->m_parent != nullptr ? start->m_name.size() + 1 : 0;
        m_parentSizes.push_back(m_prefix.size() - own);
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

// One pass: the start node, its subdirectories and its later siblings in pre-order.
template <typename VisitFile>
void WalkFiles(CDirNode* start, const PassRoots& roots, const std::vector<std::string>& patterns,
               const char* statusFormat, VisitFile visitFile) {
    Pass pass{roots, patterns, statusFormat, {}, {}};
    for (WalkPosition position(start); position.Node() != nullptr;) {
        bool ended = !VisitFiles(pass, position.Prefix(), visitFile);
        position.Advance(ended);
    }
}

} // namespace

void CDirNode::FindNewAndChanged(std::vector<std::string>& added, std::vector<std::string>& changed,
                                 std::string newRoot, std::string oldRoot,
                                 const std::vector<std::string>& patterns, KnownPresence* known) {
    WalkFiles(this, {newRoot, oldRoot}, patterns, "Pass 2: 新規・更新ファイル検索\r %s",
              [&](const FoundFile& file) {
                  platform::PresentFile newFile = file.walked.Open(file.Name());
                  platform::PresentFile oldFile;
                  if (newFile.IsOpen()) {
                      oldFile = file.other.Open(file.Name());
                  }
                  if (known != nullptr) {
                      known->Record(
                          file.Directory(), file.Name(),
                          {FactOf(newFile), newFile.IsOpen() ? FactOf(oldFile) : Fact::Unknown});
                  }
                  if (!newFile.IsOpen()) {
                      return;
                  }
                  if (!oldFile.IsOpen()) {
                      added.push_back(file.relativePath);
                  } else if (!SameContents(oldFile, newFile)) {
                      changed.push_back(file.relativePath);
                  }
              });
}

void CDirNode::FindDeleted(std::vector<std::string>& deleted, std::string newRoot,
                           std::string oldRoot, const std::vector<std::string>& patterns,
                           KnownPresence* known) {
    WalkFiles(this, {oldRoot, newRoot}, patterns, "Pass 3: 削除ファイル検索\r %s",
              [&](const FoundFile& file) {
                  KnownPresence::Facts facts;
                  if (known != nullptr) {
                      facts = known->Lookup(file.Directory(), file.Name());
                  }
                  if (IsPresent(facts.oldFile, file.walked, file.Name()) &&
                      !IsPresent(facts.newFile, file.other, file.Name())) {
                      deleted.push_back(file.relativePath);
                  }
              });
}
