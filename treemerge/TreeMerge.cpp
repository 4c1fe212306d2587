#include "treemerge/TreeMerge.h"

#include "treemerge/ReleaseFiles.h"
#include "merge3/MergeFiles.h"
#include "merge3/MergedText.h"
#include "merge3/ThreeWayMerge.h"
#include "platform/PresentFile.h"
#include "platform/TextFile.h"

#include <array>
#include <cerrno>
#include <new>
#include <optional>
#include <set>
#include <utility>

using engine::MergeState;
using engine::ResultKind;
using platform::MergeFileState;
using platform::MergeFileStateOf;
using platform::MergeOutcome;

namespace treemerge {

void ActionCounts::Add(EntryAction action) {
    size_t* counts[] = {&copied, &merged, &trashed, &alreadyNew, &conflicts, &left, &failed};
    ++*counts[static_cast<size_t>(action)];
}

void TreeMergeHost::Done(size_t, size_t, const EntryResult&) {}

ActionCounts TreeMergeResult::Counts() const {
    ActionCounts counts;
    for (const EntryResult& entry : entries) {
        counts.Add(entry.action);
    }
    return counts;
}

namespace {

// The roots and the paths of one listed file, and how its new and old files are read.
struct Place {
    const engine::RunResult& run;
    ReleaseFiles& files;
    const std::string& relPath;

    std::string Of(engine::Side side) const { return run.Root(side) + relPath; }
    const std::string& MergeRoot() const { return run.Root(engine::Side::Merge); }
};

void Fail(EntryResult& entry, MergeOutcome outcome, int error = 0) {
    entry.action = EntryAction::Failed;
    entry.failure.outcome = outcome;
    entry.failure.error = error;
}

void Leave(EntryResult& entry, LeftReason reason) {
    entry.action = EntryAction::Left;
    entry.left = reason;
}

// The write's answer: done, or the merge file as it was.
void Take(EntryResult& entry, const platform::MergeResult& result, EntryAction done) {
    if (result.outcome == MergeOutcome::Copied || result.outcome == MergeOutcome::Trashed) {
        entry.action = done;
    } else {
        entry.action = EntryAction::Failed;
        entry.failure = result;
    }
}

// Whether the merge file still holds the old file's bytes, and was not changed while they
// were compared; seen is its state before the look.
bool StillOld(const Place& place, MergeFileState& seen) {
    const std::string mergePath = place.Of(engine::Side::Merge);
    seen = MergeFileStateOf(mergePath);
    platform::PresentFile merge(mergePath);
    return merge.IsOpen() &&
           place.files.HeldBy(std::move(merge), engine::Side::Old, place.relPath) &&
           MergeFileStateOf(mergePath) == seen;
}

platform::MergeCopyCalls Expecting(const MergeFileState& seen) {
    platform::MergeCopyCalls calls;
    calls.expectedTarget = seen;
    calls.followLinkedLevels = false;
    // One flush of the whole file system at the end (MergeTree), not two for each file.
    calls.flushEachFile = false;
    return calls;
}

void CopyNew(const Place& place, bool dryRun, EntryResult& entry) {
    MergeFileState seen;
    const bool unchanged = entry.state == MergeState::Missing
                               ? !(seen = MergeFileStateOf(place.Of(engine::Side::Merge))).entry.present
                               : StillOld(place, seen);
    if (!unchanged) {
        Fail(entry, MergeOutcome::TargetChanged);
    } else if (dryRun) {
        entry.action = EntryAction::Copied;
    } else {
        Take(entry, place.files.CopyNew(place.relPath, Expecting(seen)), EntryAction::Copied);
    }
}

void TrashOld(const Place& place, bool dryRun, EntryResult& entry) {
    MergeFileState seen;
    if (!StillOld(place, seen)) {
        Fail(entry, MergeOutcome::TargetChanged);
    } else if (dryRun) {
        entry.action = EntryAction::Trashed;
    } else {
        Take(entry, platform::TrashFromMerge(place.MergeRoot(), place.relPath, Expecting(seen)),
             EntryAction::Trashed);
    }
}

// The three files read whole, none of them changed meanwhile (for a member, its archive);
// an added file has the empty file as its old one (both sides added it).
bool LoadThree(const Place& place, merge3::MergeFiles& files, MergeFileState& seenMerge,
               EntryResult& entry) {
    const merge3::MergePaths paths{place.Of(engine::Side::New),
                                   entry.kind == ResultKind::Added ? "/dev/null"
                                                                   : place.Of(engine::Side::Old),
                                   place.Of(engine::Side::Merge)};
    const auto states = [&] {
        return std::array{place.files.StateOf(engine::Side::New, place.relPath),
                          entry.kind == ResultKind::Added
                              ? MergeFileState()
                              : place.files.StateOf(engine::Side::Old, place.relPath),
                          MergeFileStateOf(paths.mergeFile)};
    };
    const std::array<MergeFileState, 3> before = states();
    const auto read = [&](merge3::FileRole role, std::string& bytes) {
        return role == merge3::FileRole::Merge
                   ? platform::ReadPresentFile(paths.mergeFile, bytes)
                   : place.files.Read(role == merge3::FileRole::New ? engine::Side::New
                                                                    : engine::Side::Old,
                                      place.relPath, bytes);
    };
    const merge3::LoadFailure failure = merge3::LoadMergeFiles(paths, files, read);
    if (failure.kind != merge3::LoadFailure::Kind::None) {
        Leave(entry, failure.kind == merge3::LoadFailure::Kind::Binary ? LeftReason::Binary
                                                                      : LeftReason::Unreadable);
        return false;
    }
    if (states() != before) {
        Fail(entry, MergeOutcome::SourceChanged);
        return false;
    }
    seenMerge = before[2];
    return true;
}

void MergeBoth(const Place& place, bool dryRun, EntryResult& entry) {
    try {
        merge3::MergeFiles files;
        MergeFileState seen;
        if (!LoadThree(place, files, seen, entry)) {
            return;
        }
        const merge3::MergeResult merged = merge3::ThreeWayMerge(files);
        if (merged.conflicts > 0) {
            entry.action = EntryAction::Conflict;
            entry.conflicts = merged.conflicts;
            return;
        }
        const std::string text = merge3::MergedText(files, merged, {});
        const std::string_view current =
            merge3::SpanBytes(files.mergeLines, {0, files.mergeLines.Count()});
        // The release's change is in the merge file already: nothing to write.
        if (dryRun || text == current) {
            entry.action = EntryAction::Merged;
            return;
        }
        Take(entry, platform::WriteToMerge(text, place.MergeRoot(), place.relPath, Expecting(seen)),
             EntryAction::Merged);
    } catch (const std::bad_alloc&) {
        Leave(entry, LeftReason::Unreadable);
        entry.error = ENOMEM;
    }
}

void Act(const Place& place, bool dryRun, EntryResult& entry) {
    const bool deleted = entry.kind == ResultKind::Deleted;
    switch (entry.state) {
    case MergeState::Untouched:
        return deleted ? TrashOld(place, dryRun, entry) : CopyNew(place, dryRun, entry);
    case MergeState::Missing:
        return CopyNew(place, dryRun, entry);
    case MergeState::Taken:
        entry.action = EntryAction::AlreadyNew;
        return;
    case MergeState::Both:
        return deleted ? Leave(entry, LeftReason::EditedDeleted) : MergeBoth(place, dryRun, entry);
    case MergeState::Unreadable:
        return Leave(entry, LeftReason::Unreadable);
    case MergeState::None:
        // With a merge root every file the trees list has a state; only the members of an
        // archive within them (listed under its path) have none.
        return Leave(entry, LeftReason::InsideArchive);
    }
}

// The run's entries in the list's order, each path of a group once: a file matched by
// several patterns is listed once for each.
std::vector<engine::ResultEntry> FilesOf(const engine::RunResult& run) {
    std::set<std::pair<ResultKind, std::string>> seen;
    std::vector<engine::ResultEntry> files;
    for (engine::ResultEntry& entry : run.Entries()) {
        if (seen.emplace(entry.kind, entry.relPath).second) {
            files.push_back(std::move(entry));
        }
    }
    return files;
}

// The tree merge's work on one listed file.
EntryResult ActOn(const engine::RunResult& run, ReleaseFiles& files,
                  const engine::ResultEntry& listed, bool dryRun) {
    EntryResult entry;
    entry.kind = listed.kind;
    entry.relPath = listed.relPath;
    entry.state = listed.merge.state;
    entry.error = listed.merge.error;
    // A file the run could not read on the new or the old side has no state to go by; a
    // moved one stands at its old path in the merge tree, for the user to move.
    if (listed.kind == ResultKind::Unreadable) {
        Leave(entry, LeftReason::Unreadable);
    } else if (listed.kind == ResultKind::Moved) {
        Leave(entry, LeftReason::Moved);
    } else {
        Act(Place{run, files, listed.relPath}, dryRun, entry);
    }
    return entry;
}

} // namespace

size_t TreeMergeSize(const engine::RunResult& run) {
    return FilesOf(run).size();
}

TreeMergeResult MergeTree(const engine::RunResult& run, bool dryRun, TreeMergeHost& host) {
    TreeMergeResult result;
    const std::vector<engine::ResultEntry> listed = FilesOf(run);
    ReleaseFiles files(run);
    // Taken in the order an archive root holds them, so that its members are read in one
    // pass; listed in the run's order.
    std::vector<std::optional<EntryResult>> done(listed.size());
    size_t count = 0;
    for (const size_t index : files.ReadingOrder(listed)) {
        if (!host.KeepGoing()) {
            result.stopped = true;
            break;
        }
        done[index] = ActOn(run, files, listed[index], dryRun);
        host.Done(++count, listed.size(), *done[index]);
    }
    for (std::optional<EntryResult>& entry : done) {
        if (entry) {
            result.entries.push_back(std::move(*entry));
        }
    }
    if (!dryRun && !platform::FlushFileSystemOf(run.Root(engine::Side::Merge)) &&
        errno != ENOENT) {
        result.flushError = errno;
    }
    return result;
}

} // namespace treemerge
