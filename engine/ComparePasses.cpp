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

// Visits the files of one directory, pattern by pattern, in the search's order. False
// when a check ended the visit.
template <typename VisitFile>
bool VisitFiles(const std::string& prefix, const PassRoots& roots,
                const std::vector<std::string>& patterns, const char* statusFormat,
                VisitFile& visitFile) {
    platform::FileFind find;
    PassDirectory walked(roots.walked + prefix);
    PassDirectory other(roots.other + prefix);
    std::string relativePath;
    for (size_t i = 0; i < patterns.size(); ++i) {
        for (bool more = find.FindFile(roots.walked + prefix + patterns[i]); more;) {
            more = find.FindNextFile();
            if (find.IsDirectory()) {
                continue;
            }
            relativePath.assign(prefix).append(find.GetFileName());
            if (!MayOpen(statusFormat, relativePath)) {
                return false;
            }
            visitFile(FoundFile{relativePath, prefix.size(), walked, other});
        }
    }
    return true;
}

// Where the walk goes after node: its first child, else its next sibling, else the next
// sibling of the nearest ancestor below stop. A visit that was ended skips the node's
// subdirectories and its later siblings, as the recursive walk's early return does.
CDirNode* NextInWalk(CDirNode* node, bool ended, const CDirNode* stop) {
    if (!ended && node->m_firstChild != nullptr) {
        return node->m_firstChild;
    }
    if (!ended && node->m_next != nullptr) {
        return node->m_next;
    }
    for (CDirNode* up = node->m_parent; up != stop; up = up->m_parent) {
        if (up->m_next != nullptr) {
            return up->m_next;
        }
    }
    return nullptr;
}

// One pass: the start node, its subdirectories and its later siblings in pre-order.
template <typename VisitFile>
void WalkFiles(CDirNode* start, const PassRoots& roots, const std::vector<std::string>& patterns,
               const char* statusFormat, VisitFile visitFile) {
    const CDirNode* stop = start->m_parent;
    for (CDirNode* node = start; node != nullptr;) {
        std::string prefix = "/" + node->GetRelativePath();
        bool ended = !VisitFiles(prefix, roots, patterns, statusFormat, visitFile);
        node = NextInWalk(node, ended, stop);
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
