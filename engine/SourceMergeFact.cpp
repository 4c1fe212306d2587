/*
 * Decides what the merge tree holds for a path by comparing its file with the old tree's, then the
 * new tree's. Of digests the merge file first and settles an absent or unreadable one at once;
 * each side is then tried by size, digest and, under line options, whole text. A null tree is a
 * side left out. Errors come back with the side they arose on.
 */
#include "engine/SourceMergeFact.h"

#include "linediff/SameUnderOptions.h"
#include "treesource/ArchiveCursor.h"

#include <cerrno>
#include <utility>

namespace engine {

using treesource::ContentDigest;
using treesource::EntryType;
using treesource::TreeSource;

namespace {

// Without a size for the path, Of skips the size shortcut and leaves the decision to DigestOf.
std::optional<uint64_t> SizeOf(const TreeSource& tree, const std::string& path) {
    const std::optional<treesource::EntryFacts> facts = tree.Facts(path);
    return facts && facts->type == EntryType::File ? std::optional(facts->size) : std::nullopt;
}

} // namespace

SourceMergeFact::SourceMergeFact(const std::string& mergeRoot, const ContentRule& rule)
    : m_merge(mergeRoot, rule.ignoreLineEnds), m_rule(rule) {}

MergeFact SourceMergeFact::Of(const std::string& path, const TreeSource* newTree,
                              const TreeSource* oldTree, Side& troubleSide) const {
    troubleSide = Side::Merge;
    const std::optional<treesource::EntryFacts> facts = m_merge.Facts(path);
    int error = 0;
    std::optional<ContentDigest> merge;
    if (facts && facts->type == EntryType::File) {
        merge = m_merge.DigestOf(path, error);
    } else if (!facts) {
        m_merge.Open(path, error); // why it is not there: absent, or a level unreadable
        // Plain absence is no trouble; another error survives and makes the state Unreadable.
        error = error == ENOENT || error == ENOTDIR ? 0 : error;
    }
    // Folders, FIFOs and dangling links of the merge tree count as absent, as in a
    // folder run.
    if (!merge) {
        // With no new file, an absent merge file already matches the deletion, hence Taken.
        return error != 0            ? MergeFact{MergeState::Unreadable, error}
               : newTree == nullptr ? MergeFact{MergeState::Taken}
                                    : MergeFact{MergeState::Missing};
    }
    // Old goes first, so a merge file that equals both sides is Untouched, not Taken.
    const std::pair<const TreeSource*, Side> sides[] = {{oldTree, Side::Old},
                                                        {newTree, Side::New}};
    std::optional<std::string> mergeBytes; // read once, when the line options need it
    for (const auto& [tree, side] : sides) {
        // A size that differs settles it without reading a folder's file.
        if (tree == nullptr ||
            (m_rule.SizesDecide() && SizeOf(*tree, path).value_or(merge->size) != merge->size)) {
            continue;
        }
        const std::optional<ContentDigest> other = tree->DigestOf(path, error);
        if (!other) {
            troubleSide = side;
            return {MergeState::Unreadable, error};
        }
        bool same = other->SameAs(*merge, m_rule.ignoreLineEnds);
        if (!same && m_rule.ComparesLines()) {
            bool mergeFailed = false;
            same = SameAsLines(path, *tree, mergeBytes, error, mergeFailed);
            if (error != 0) {
                troubleSide = mergeFailed ? Side::Merge : side;
                return {MergeState::Unreadable, error};
            }
        }
        if (same) {
            return {side == Side::Old ? MergeState::Untouched : MergeState::Taken};
        }
    }
    return {MergeState::Both};
}

bool SourceMergeFact::SameAsLines(const std::string& path, const TreeSource& tree,
                                  std::optional<std::string>& mergeBytes, int& error,
                                  bool& mergeFailed) const {
    error = 0;
    if (!mergeBytes) {
        // Set even when the read fails; Of returns on that error, so partial text is never
        // compared.
        mergeBytes.emplace();
        error = treesource::ReadWholeFile(m_merge, path, *mergeBytes);
    }
    // Fixed before the other file is read, so a later error is put down to that file's side.
    mergeFailed = error != 0;
    std::string otherBytes;
    if (error == 0) {
        error = treesource::ReadWholeFile(tree, path, otherBytes);
    }
    // The merge text is copied, not moved, as the next side may need it.
    return error == 0 &&
           linediff::SameUnderOptions(*mergeBytes, std::move(otherBytes), m_rule.WholeFileOptions());
}

} // namespace engine
