#include "CDirNode.h"
#include "FileFind.h"
#include "FilesEqual.h"
#include "KnownPresence.h"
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

using Fact = KnownPresence::Fact;

Fact FactOf(const platform::PresentFile& file) {
    return file.IsOpen() ? Fact::Present : Fact::Absent;
}

// Whether the file opens, from what is known or else by opening it.
bool IsPresent(Fact known, const std::string& path) {
    return known == Fact::Unknown ? platform::PresentFile(path).IsOpen() : known == Fact::Present;
}

// Visits the files of one directory, pattern by pattern, in the search's order. False
// when a check ended the visit.
template <typename VisitFile>
bool VisitFiles(const std::string& prefix, const std::string& searchRoot,
                const std::vector<std::string>& patterns, const char* statusFormat,
                VisitFile& visitFile) {
    platform::FileFind find;
    std::string relativePath;
    for (size_t i = 0; i < patterns.size(); ++i) {
        for (bool more = find.FindFile(searchRoot + prefix + patterns[i]); more;) {
            more = find.FindNextFile();
            if (find.IsDirectory()) {
                continue;
            }
            relativePath.assign(prefix).append(find.GetFileName());
            if (!MayOpen(statusFormat, relativePath)) {
                return false;
            }
            visitFile(relativePath, prefix.size());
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
void WalkFiles(CDirNode* start, const std::string& searchRoot,
               const std::vector<std::string>& patterns, const char* statusFormat,
               VisitFile visitFile) {
    const CDirNode* stop = start->m_parent;
    for (CDirNode* node = start; node != nullptr;) {
        std::string prefix = "/" + node->GetRelativePath();
        bool ended = !VisitFiles(prefix, searchRoot, patterns, statusFormat, visitFile);
        node = NextInWalk(node, ended, stop);
    }
}

} // namespace

void CDirNode::FindNewAndChanged(std::vector<std::string>& added, std::vector<std::string>& changed,
                                 std::string newRoot, std::string oldRoot,
                                 const std::vector<std::string>& patterns, KnownPresence* known) {
    WalkFiles(this, newRoot, patterns, "Pass 2: 新規・更新ファイル検索\r %s",
              [&](const std::string& relativePath, size_t nameStart) {
                  std::string_view directory(relativePath.data(), nameStart);
                  std::string_view name = std::string_view(relativePath).substr(nameStart);
                  platform::PresentFile newFile(newRoot + relativePath);
                  if (!newFile.IsOpen()) {
                      if (known != nullptr) {
                          known->Record(directory, name, {Fact::Absent, Fact::Unknown});
                      }
                      return;
                  }
                  platform::PresentFile oldFile(oldRoot + relativePath);
                  if (known != nullptr) {
                      known->Record(directory, name, {Fact::Present, FactOf(oldFile)});
                  }
                  if (!oldFile.IsOpen()) {
                      added.push_back(relativePath);
                  } else if (!SameContents(oldFile, newFile)) {
                      changed.push_back(relativePath);
                  }
              });
}

void CDirNode::FindDeleted(std::vector<std::string>& deleted, std::string newRoot,
                           std::string oldRoot, const std::vector<std::string>& patterns,
                           KnownPresence* known) {
    WalkFiles(this, oldRoot, patterns, "Pass 3: 削除ファイル検索\r %s",
              [&](const std::string& relativePath, size_t nameStart) {
                  KnownPresence::Facts facts;
                  if (known != nullptr) {
                      facts = known->Lookup(std::string_view(relativePath.data(), nameStart),
                                            std::string_view(relativePath).substr(nameStart));
                  }
                  if (IsPresent(facts.oldFile, oldRoot + relativePath) &&
                      !IsPresent(facts.newFile, newRoot + relativePath)) {
                      deleted.push_back(relativePath);
                  }
              });
}
