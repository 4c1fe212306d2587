/*
 * Turns the entered texts into absolute root paths and decides whether a run can use them. An
 * entry is trimmed, then accepted as an existing folder or, except for the merge side, as an
 * archive. An empty string marks a refused entry throughout, and CheckRoots turns it into a
 * refusal. PrepareRoots ties this together: it fills the request's roots in side order, then has
 * them checked.
 */
#include "engine/DirInput.h"

#include "platform/CurrentDirectory.h"
#include "platform/FileFind.h"
#include "treesource/ArchiveSource.h"

#include <sys/stat.h>

#include <cerrno>

namespace engine {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The entry without leading and trailing blanks and one trailing "/".
std::string TrimDirInput(const std::string& text) {
    size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin])) {
        ++begin;
    }
    size_t end = text.size();
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    // Just one "/" goes, after the blanks: " /a/b/ " gives "/a/b".
    if (end > begin && text[end - 1] == '/') {
        --end;
    }
    return text.substr(begin, end - begin);
}

} // namespace

// Returns the trimmed text, still relative if it was entered so, or an empty string unless it
// names a folder. Without a "/", rfind gives npos, and adding 1 wraps to 0, so the whole text is
// the name.
std::string NormalizeDirInput(const std::string& text) {
    std::string trimmed = TrimDirInput(text);
    if (trimmed.empty()) {
        return std::string();
    }
    // "*" and "?" are name characters too: of what the search yields, only the entry that
    // the text names counts, never whatever else its wildcards match.
    const std::string name = trimmed.substr(trimmed.rfind('/') + 1);
    platform::FileFind find;
    // FindNextFile loads the entry that GetFileName then reads, and its result tells whether
    // another follows. The last entry is therefore still checked when more is already false.
    for (bool more = find.FindFile(trimmed); more;) {
        more = find.FindNextFile();
        if (find.GetFileName() == name) {
            return find.IsDirectory() ? trimmed : std::string();
        }
    }
    return std::string();
}

namespace {

std::string FolderRootOfEntry(const std::string& text) {
    const std::string root = NormalizeDirInput(text);
    return root.empty() ? root : platform::AbsolutePath(root);
}

} // namespace

std::string RootOfEntry(const std::string& text) {
    const std::string folder = FolderRootOfEntry(text);
    if (!folder.empty()) {
        return folder;
    }
    const std::string trimmed = TrimDirInput(text);
    return !trimmed.empty() && treesource::IsArchive(trimmed) ? platform::AbsolutePath(trimmed)
                                                              : std::string();
}

bool IsArchiveRoot(const std::string& path) {
    return treesource::IsArchive(path);
}

std::optional<std::string> UnreadableArchiveOf(const std::string& text) {
    const std::string trimmed = TrimDirInput(text);
    return trimmed.empty() ? std::nullopt : treesource::ArchiveTrouble(trimmed);
}

namespace {

// Whether dir is root or lies below it, by the texts as given (both absolute, without a
// trailing "/").
bool SameOrBelow(const std::string& dir, const std::string& root) {
    // A match of the prefix alone is not enough: "/a/bc" starts with "/a/b", but the next
    // character is "c", not "/". The first test also ensures that dir is no shorter than root, so
    // the index stays in range.
    return dir.compare(0, root.size(), root) == 0 &&
           (dir.size() == root.size() || dir[root.size()] == '/');
}

// The same, also through links: by the texts and by the paths the links lead to.
bool SameOrBelowResolved(const std::string& dir, const std::string& root) {
    if (SameOrBelow(dir, root)) {
        return true;
    }
    const std::optional<std::string> realDir = platform::ResolvedPath(dir);
    const std::optional<std::string> realRoot = platform::ResolvedPath(root);
    // If either path has no resolved form, the comparison of the texts stands.
    return realDir && realRoot && SameOrBelow(*realDir, *realRoot);
}

} // namespace

std::optional<RootRefusal> CheckRoots(const std::vector<std::string>& roots) {
    const std::string& newRoot = RootOf(roots, Side::New);
    const std::string& oldRoot = RootOf(roots, Side::Old);
    if (newRoot.empty() || oldRoot.empty()) {
        return RootRefusal::NoDirectory;
    }
    if (newRoot == oldRoot) {
        return RootRefusal::SameDirectories;
    }
    // The merge side is optional: a list that ends before its index needs no further checks.
    if (roots.size() <= Index(Side::Merge)) {
        return std::nullopt;
    }
    const std::string& mergeRoot = RootOf(roots, Side::Merge);
    if (mergeRoot.empty()) {
        return RootRefusal::NoMergeDirectory;
    }
    if (SameOrBelowResolved(mergeRoot, newRoot) || SameOrBelowResolved(mergeRoot, oldRoot)) {
        return RootRefusal::MergeInsideRoot;
    }
    return std::nullopt;
}

std::string MergeRootOfEntry(const std::string& text, MissingMerge missing) {
    const std::string root = FolderRootOfEntry(text);
    if (!root.empty() || missing == MissingMerge::Refused) {
        return root;
    }
    const std::string trimmed = TrimDirInput(text);
    struct stat st;
    // lstat doesn't follow links, so a dangling link counts as existing and stays refused. Errors
    // other than ENOENT, such as a denied search, don't prove the path is free.
    if (trimmed.empty() || ::lstat(trimmed.c_str(), &st) == 0 || errno != ENOENT) {
        return root;
    }
    return platform::AbsolutePath(trimmed);
}

std::optional<RootRefusal> PrepareRoots(const std::vector<std::string>& entries,
                                        RunRequest& request, MissingMerge missing) {
    // The roots must start empty, since their count serves below as the index of the entry's side.
    // Refused entries are stored as empty strings, which keeps later ones in place.
    request.roots.clear();
    for (const std::string& entry : entries) {
        request.roots.push_back(request.roots.size() == Index(Side::Merge)
                                    ? MergeRootOfEntry(entry, missing)
                                    : RootOfEntry(entry));
    }
    return CheckRoots(request.roots);
}

} // namespace engine
