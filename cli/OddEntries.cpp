/*
 * Turns the odd entries noted in two trees into the differences a report tells, and words them for
 * people and for the machine formats. ReportedOddEntries comes first, as it sorts and pairs the
 * notes; its result then goes to SayOddEntries, which says one line for each, or has its types
 * spelled by TypeWord. The disk is read here only for the targets of dangling links found on both
 * sides.
 */
#include "cli/OddEntries.h"

#include "cli/Messages.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <tuple>

using namespace engine;

namespace cli {

namespace {

// readlink writes no terminating NUL, so the string is built from the returned length. A failure
// gives an empty string, so two links that both fail compare as equal.
std::string LinkTarget(const std::string& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    return length < 0 ? std::string() : std::string(target, static_cast<size_t>(length));
}

const char* WhatItIs(const ReportedOddEntry& entry) {
    switch (entry.type) {
    case OddType::Directory:
        return entry.kind == ResultKind::Added
                   ? QT_TRANSLATE_NOOP("CommandLine", "新ディレクトリにだけあるフォルダです")
                   : QT_TRANSLATE_NOOP("CommandLine", "旧ディレクトリにだけあるフォルダです");
    case OddType::DanglingLink:
        return entry.kind == ResultKind::Changed
                   ? QT_TRANSLATE_NOOP("CommandLine", "行き先のないシンボリックリンクです "
                                                      "(旧ディレクトリのものと行き先が違います)")
                   : QT_TRANSLATE_NOOP("CommandLine", "行き先のないシンボリックリンクです");
    case OddType::LinkLoop:
        return QT_TRANSLATE_NOOP("CommandLine", "上のフォルダへのリンクです (入りません)");
    case OddType::Fifo:
        return QT_TRANSLATE_NOOP("CommandLine", "FIFO です (比べません)");
    case OddType::Socket:
        return QT_TRANSLATE_NOOP("CommandLine", "ソケットです (比べません)");
    case OddType::DuplicateMember:
        return QT_TRANSLATE_NOOP("CommandLine",
                                 "アーカイブ内で名前が重複しています (最後のものを比べます)");
    case OddType::Device:
        break;
    }
    return QT_TRANSLATE_NOOP("CommandLine", "デバイスです (比べません)");
}

} // namespace

std::vector<ReportedOddEntry> ReportedOddEntries(std::vector<OddEntry> noted,
                                                 const std::string& newRoot,
                                                 const std::string& oldRoot) {
    const auto order = [](const OddEntry& a, const OddEntry& b) {
        return std::tie(a.relPath, a.side, a.type) < std::tie(b.relPath, b.side, b.type);
    };
    std::sort(noted.begin(), noted.end(), order);
    noted.erase(std::unique(noted.begin(), noted.end()), noted.end());
    std::vector<ReportedOddEntry> reported;
    for (size_t i = 0; i < noted.size(); ++i) {
        const OddEntry& entry = noted[i];
        // The sort has put equal paths side by side and unique has dropped repeats, so a neighbour
        // with the same path and type is taken as the other tree's. A Fifo at /a in both trees
        // gives nothing; a Fifo in the new and a Socket in the old give one Added and one Deleted.
        const bool pair = i + 1 < noted.size() && noted[i + 1].relPath == entry.relPath &&
                          noted[i + 1].type == entry.type;
        if (!pair) {
            reported.push_back({entry.side == Side::New ? ResultKind::Added : ResultKind::Deleted,
                                entry.type, entry.relPath});
            continue;
        }
        // Steps over the partner, which would otherwise be reported as one tree's alone.
        ++i;
        // Targets are compared as text: a and ./a count as different.
        if (entry.type == OddType::DanglingLink &&
            LinkTarget(newRoot + entry.relPath) != LinkTarget(oldRoot + entry.relPath)) {
            reported.push_back({ResultKind::Changed, entry.type, entry.relPath});
        }
    }
    return reported;
}

// The JSON and CSV reports insert the word without escaping it, so it must hold no quote, comma or
// backslash.
const char* TypeWord(OddType type) {
    switch (type) {
    case OddType::Directory:
        return "directory";
    case OddType::DanglingLink:
        return "dangling-link";
    case OddType::LinkLoop:
        return "link-loop";
    case OddType::Fifo:
        return "fifo";
    case OddType::Socket:
        return "socket";
    case OddType::DuplicateMember:
        return "duplicate-member";
    case OddType::Device:
        break;
    }
    return "device";
}

void SayOddEntries(const std::vector<ReportedOddEntry>& entries, const std::string& newRoot,
                   const std::string& oldRoot) {
    for (const ReportedOddEntry& entry : entries) {
        const std::string& root = entry.kind == ResultKind::Deleted ? oldRoot : newRoot;
        SayAbout(root + entry.relPath, Say(WhatItIs(entry)));
    }
}

} // namespace cli
