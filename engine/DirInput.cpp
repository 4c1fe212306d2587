/*
 * Turns two typed entries into the roots of a run and decides whether it may start. Each entry is
 * trimmed, looked up by a directory search and then made absolute. One that fails the look-up
 * travels on as an empty string, which CheckRoots reports as NoDirectory.
 */
#include "engine/DirInput.h"

#include "platform/CurrentDirectory.h"
#include "platform/FileFind.h"

namespace engine {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string NormalizeDirInput(const std::string& text) {
    size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin])) {
        ++begin;
    }
    size_t end = text.size();
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    // Comes after the blanks are cut, so "/a/b/ " gives "/a/b", while "/a/b /" keeps the blank
    // before its slash.
    if (end > begin && text[end - 1] == '/') {
        --end;
    }
    std::string trimmed = text.substr(begin, end - begin);
    if (trimmed.empty()) {
        return std::string();
    }
    // "*" and "?" are name characters too: of what the search yields, only the entry that
    // the text names counts, never whatever else its wildcards match.
    const std::string name = trimmed.substr(trimmed.rfind('/') + 1);
    platform::FileFind find;
    for (bool more = find.FindFile(trimmed); more;) {
        // Advances before the entry is examined, so the last one, for which more is already false,
        // still gets its test.
        more = find.FindNextFile();
        if (find.GetFileName() == name) {
            return find.IsDirectory() ? trimmed : std::string();
        }
    }
    return std::string();
}

std::string RootOfEntry(const std::string& text) {
    const std::string root = NormalizeDirInput(text);
    return root.empty() ? root : platform::AbsolutePath(root);
}

std::optional<RootRefusal> CheckRoots(const std::string& newRoot, const std::string& oldRoot) {
    // Tested first, so two empty entries are refused as NoDirectory, not as SameDirectories.
    if (newRoot.empty() || oldRoot.empty()) {
        return RootRefusal::NoDirectory;
    }
    if (newRoot == oldRoot) {
        return RootRefusal::SameDirectories;
    }
    return std::nullopt;
}

std::optional<RootRefusal> PrepareRoots(const std::string& newEntry, const std::string& oldEntry,
                                        RunRequest& request) {
    request.newRoot = RootOfEntry(newEntry);
    request.oldRoot = RootOfEntry(oldEntry);
    return CheckRoots(request.newRoot, request.oldRoot);
}

} // namespace engine
