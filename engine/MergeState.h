#pragma once

namespace engine {

// What the merge tree holds for a listed file, when the run has a merge root.
// Untouched: the merge file's bytes are the old file's (for a deleted file too): taking
// the new side loses nothing. Taken: the merge file is the new file (for a deleted file:
// it is absent as well). Both: it differs from both (a local edit on a file the release
// changed, an added file whose name the merge tree has already, a deleted file edited).
// Missing: no merge file for a changed or added file. Unreadable: there, but it could not
// be read. None: no merge root, or an entry whose new or old file could not be read.
enum class MergeState : unsigned char { None, Untouched, Taken, Both, Missing, Unreadable };

// The state and, for an unreadable merge file, the errno of the open or read that failed.
struct MergeFact {
    MergeState state = MergeState::None;
    int error = 0;

    bool operator==(const MergeFact&) const = default;
};

} // namespace engine
