#pragma once

#include "engine/RunResult.h"
#include "platform/MergeCopy.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace treemerge {

// What the tree merge did with one listed file (or, in a dry run, would do).
enum class EntryAction {
    Copied,     // the merge file was the old one, or missing: the new file copied in
    Merged,     // both changed it, on lines apart: the merged text written in
    Trashed,    // deleted by the release, the merge file the old one: moved to the trash
    AlreadyNew, // the merge file is the new file already (absent, for a deleted one)
    Conflict,   // both changed the same lines: left as it is
    Left,       // left as it is, for the reason below
    Failed,     // the write failed (failure): the merge file is as it was
};

// Why a file was left as it is.
enum class LeftReason {
    None,
    Unreadable,    // the merge file, or the new or old one, cannot be read
    Binary,        // not text to merge line by line
    EditedDeleted, // the release deleted it and the merge copy holds local edits
    Moved,         // the release moved it: the merge copy's file is at the old path
    InsideArchive, // a member of an archive within the trees: the merge tree holds the
                   // archive as one file, which is not written into
};

struct EntryResult {
    engine::ResultKind kind = engine::ResultKind::Changed;
    std::string relPath;
    engine::MergeState state = engine::MergeState::None;
    EntryAction action = EntryAction::Left;
    LeftReason left = LeftReason::None;
    uint32_t conflicts = 0;      // for Conflict
    int error = 0;               // for Unreadable, when the run knew the errno
    platform::MergeResult failure; // for Failed
};

// How many entries each action has, in the order of EntryAction.
struct ActionCounts {
    size_t copied = 0, merged = 0, trashed = 0, alreadyNew = 0, conflicts = 0, left = 0,
           failed = 0;

    void Add(EntryAction action);
    // Nothing left, in conflict or failed: the merge tree holds the whole release.
    bool AllMerged() const { return conflicts == 0 && left == 0 && failed == 0; }
};

// Who follows a tree merge: asked before each file whether to go on (a stop keeps every
// file whole, done or not), told after each one.
class TreeMergeHost {
public:
    virtual ~TreeMergeHost() = default;
    virtual bool KeepGoing() = 0;
    virtual void Done(size_t done, size_t total, const EntryResult& entry);
};

struct TreeMergeResult {
    std::vector<EntryResult> entries; // in the run's order, each path of a group once
    bool stopped = false;
    // Why what was written could not be flushed to the disk at the end (errno), or 0.
    int flushError = 0;

    ActionCounts Counts() const;
};

// The number of files a tree merge of the run looks at.
size_t TreeMergeSize(const engine::RunResult& run);

// Acts on every file the run (with a merge root) listed, by its group and merge state:
// an untouched or missing merge file gets the new file (the merge copy; a member of an
// archive root streamed out of it), a file both changed gets the three-way merge's text
// when it has no conflict (platform::WriteToMerge), a deleted file whose merge file is
// untouched goes to the trash (platform::TrashFromMerge); conflicts, unreadable files,
// deleted files with local edits, moved files and the members of archives within the
// trees are left. Before each write it looks again: the merge file must still be what
// the run found (the old file's bytes, or absent), and no file may change while it is
// read or before the write; else that file fails and keeps its content. With dryRun
// everything is looked at and merged in memory, and nothing is written.
TreeMergeResult MergeTree(const engine::RunResult& run, bool dryRun, TreeMergeHost& host);

} // namespace treemerge
