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
    std::string title = Translate("RunTexts", source);
    for (char& c : title) {
        c = c == '\n' ? ' ' : c;
    }
    return title;
}

// Why an entry names no folder that can be read: its errno, 0 when it does.
int WhyNoFolder(const std::string& entry, const std::string& root) {
    struct stat status;
    if (root.empty()) {
        if (::stat(entry.c_str(), &status) != 0) {
            return errno;
        }
        return S_ISDIR(status.st_mode) ? ENOENT : ENOTDIR;
    }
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
    }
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
    return std::strerror(failure.error);
}

bool PrepareRootsOrSay(const std::string& newEntry, const std::string& oldEntry,
                       RunRequest& request) {
    const std::optional<RootRefusal> refusal = PrepareRoots(newEntry, oldEntry, request);
    if (refusal == RootRefusal::SameDirectories) {
        SayAbout(request.newRoot,
                 Say(QT_TRANSLATE_NOOP("CommandLine", "新旧ディレクトリが同じです")));
        return false;
    }
    bool fine = true;
    const struct {
        const std::string& entry;
        const std::string& root;
        const char* side;
    } roots[] = {
        {newEntry, request.newRoot, Say(QT_TRANSLATE_NOOP("CommandLine", "新ディレクトリ"))},
        {oldEntry, request.oldRoot, Say(QT_TRANSLATE_NOOP("CommandLine", "旧ディレクトリ"))},
    };
    for (const auto& [entry, root, side] : roots) {
        if (const int error = WhyNoFolder(entry, root); error != 0) {
            SayAbout(entry.empty() ? std::string("''") : entry,
                     std::string(side) + ": " + std::strerror(error));
            fine = false;
        }
    }
    return fine;
}

} // namespace cli
