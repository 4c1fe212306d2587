/*
 * Words a run's progress and failures in the user's language. PrepareRootsOrSay lets PrepareRoots
 * fill the request and refuse bad combinations first, then probes each folder by itself through
 * WhyNoFolder, so one call can report several bad entries. The Say functions that return a status
 * give 2, which a caller can pass on as its exit status.
 */
#include "cli/RunWording.h"

#include "cli/Messages.h"
#include "engine/DirInput.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

using namespace engine;

namespace cli {

namespace {

// The window's text of a pass, its line break made a space.
std::string PassTitle(const char* source) {
    // The break is replaced after the lookup, since it is part of the key. Untranslated, the Pass
    // 2 text ends in two spaces before the path.
    std::string title = Translate("RunTexts", source);
    for (char& c : title) {
        c = c == '\n' ? ' ' : c;
    }
    return title;
}

// Why an entry names no folder that can be read: its errno, 0 when it does (or names an
// archive, which the start checks have read already).
int WhyNoFolder(const std::string& entry, const std::string& root) {
    struct stat status;
    if (!root.empty() && ::stat(root.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        return 0;
    }
    // An entry without a root never yields 0 here, so it is always reported: a failed stat gives
    // its errno, an existing folder ENOENT, anything else ENOTDIR.
    if (root.empty()) {
        if (::stat(entry.c_str(), &status) != 0) {
            return errno;
        }
        return S_ISDIR(status.st_mode) ? ENOENT : ENOTDIR;
    }
    // Opening the folder also finds missing read permission, which stat would not show.
    DIR* dir = ::opendir(root.c_str());
    if (dir == nullptr) {
        return errno;
    }
    ::closedir(dir);
    return 0;
}

} // namespace

std::string ProgressLine(const Progress& progress) {
    switch (progress.pass) {
    case RunPass::Starting:
        break;
    case RunPass::Scan:
        return PassTitle(QT_TRANSLATE_NOOP("RunTexts", "Pass 1: ディレクトリ検索\n")) +
               progress.path;
    case RunPass::NewAndChanged:
        return PassTitle(QT_TRANSLATE_NOOP("RunTexts", "Pass 2: 新規・更新ファイル検索\n ")) +
               progress.path;
    case RunPass::Deleted:
        return PassTitle(QT_TRANSLATE_NOOP("RunTexts", "Pass 3: 削除ファイル検索\n ")) +
               progress.path;
    case RunPass::Moved:
        return PassTitle(QT_TRANSLATE_NOOP("RunTexts", "Pass 4: 移動ファイル検索\n ")) +
               progress.path;
    }
    // Starting gives an empty text, so ShowStatus only blanks the line.
    return std::string();
}

std::string ReadFailureLine(const platform::ReadFailure& failure) {
    using Kind = platform::ReadFailure::Kind;
    switch (failure.kind) {
    case Kind::Error:
        break;
    case Kind::Fifo:
        return Say(QT_TRANSLATE_NOOP("CommandLine", "FIFO です"));
    case Kind::Socket:
        return Say(QT_TRANSLATE_NOOP("CommandLine", "ソケットです"));
    case Kind::Device:
        return Say(QT_TRANSLATE_NOOP("CommandLine", "デバイスです"));
    case Kind::TooLarge:
        return Say(QT_TRANSLATE_NOOP("CommandLine", "大きすぎてメモリに入りません"));
    }
    // The error number is read for Kind::Error alone, so SayTooLarge can leave it out.
    return std::strerror(failure.error);
}

int SayCannotRead(const std::string& path) {
    SayAbout(path, ReadFailureLine(platform::WhyNotRead(path)));
    return 2;
}

int SayTooLarge(const std::string& path) {
    SayAbout(path, ReadFailureLine({platform::ReadFailure::Kind::TooLarge}));
    return 2;
}

bool PrepareRootsOrSay(const std::vector<std::string>& entries, RunRequest& request) {
    const std::optional<RootRefusal> refusal = PrepareRoots(entries, request);
    if (refusal == RootRefusal::SameDirectories) {
        SayAbout(request.Root(Side::New),
                 Say(QT_TRANSLATE_NOOP("CommandLine", "新旧ディレクトリが同じです")));
        return false;
    }
    if (refusal == RootRefusal::MergeInsideRoot) {
        SayAbout(request.Root(Side::Merge),
                 Say(QT_TRANSLATE_NOOP("CommandLine",
                                       "マージディレクトリが新旧ディレクトリと同じか、その中にあります")));
        return false;
    }
    // In the order of the entries: new, old, merge. The loop stops at the shorter of the two
    // lists, so without a merge entry its root is not probed.
    const char* const sides[] = {
        QT_TRANSLATE_NOOP("CommandLine", "新ディレクトリ"),
        QT_TRANSLATE_NOOP("CommandLine", "旧ディレクトリ"),
        QT_TRANSLATE_NOOP("CommandLine", "マージディレクトリ"),
    };
    bool fine = true;
    for (size_t i = 0; i < entries.size() && i < std::size(sides); ++i) {
        const std::string& entry = entries[i];
        // Only a new or old entry that got no root is asked about as an archive; a merge entry
        // goes straight to the folder check.
        const std::optional<std::string> archive =
            request.roots[i].empty() && i < Index(Side::Merge) ? UnreadableArchiveOf(entry)
                                                               : std::nullopt;
        if (archive) {
            SayAbout(entry, std::string(Say(sides[i])) + ": " +
                                Fill(Say(QT_TRANSLATE_NOOP("CommandLine",
                                                           "アーカイブを読めません: %1")),
                                     {*archive}));
            fine = false;
        } else if (const int error = WhyNoFolder(entry, request.roots[i]); error != 0) {
            // An empty entry shows as '' so that the message still names something.
            SayAbout(entry.empty() ? std::string("''") : entry,
                     std::string(Say(sides[i])) + ": " + std::strerror(error));
            fine = false;
        }
    }
    return fine;
}

} // namespace cli
