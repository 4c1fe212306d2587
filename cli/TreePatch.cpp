#include "cli/TreePatch.h"

#include "cli/Messages.h"
#include "cli/RunWording.h"
#include "cli/UnifiedDiff.h"
#include "engine/ArchiveMember.h"
#include "linediff/CLineDiff.h"
#include "linediff/DiffRuns.h"
#include "linediff/SameUnderOptions.h"
#include "platform/NameEscape.h"
#include "platform/ReadFailure.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <future>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

using namespace engine;
using namespace linediff;

namespace cli {

namespace {

struct PatchEntry {
    ResultKind kind;
    std::string_view relPath;
};

// Path order as diff -r walks: name by name, so that "a/b" comes before "a-c".
bool ComesFirst(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto rank = [](char c) { return c == '/' ? 0 : static_cast<unsigned char>(c) + 1; };
        return rank(x) < rank(y);
    });
}

std::vector<PatchEntry> EntriesInPathOrder(const RunResult& result) {
    std::vector<PatchEntry> entries;
    for (ResultKind kind : {ResultKind::Changed, ResultKind::Added, ResultKind::Deleted}) {
        for (const std::string& path : result.Paths(kind)) {
            entries.push_back({kind, path});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const PatchEntry& a, const PatchEntry& b) {
        return ComesFirst(a.relPath, b.relPath);
    });
    // A file matched by several patterns is one file.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const PatchEntry& a, const PatchEntry& b) {
                                  return a.relPath == b.relPath;
                              }),
                  entries.end());
    return entries;
}

std::string LastName(const std::string& root) {
    return root.substr(root.rfind('/') + 1);
}

// The command diff names above each file: its options as they would be given to it.
std::string DiffCommand(const TreePatchOptions& options) {
    // diff takes the largest of -u and -U N, so another count goes without -u.
    std::string command = options.context == 3 ? "diff -ru" : "diff -r";
    command += options.absentAsEmpty ? "N" : "";
    command += options.context == 3 ? "" : " -U" + std::to_string(options.context);
    const LineOptions& line = options.lineOptions;
    for (const auto& [on, flag] : {std::pair{line.ignoreAllSpace, " -w"},
                                   std::pair{line.ignoreSpaceChange, " -b"},
                                   std::pair{line.ignoreCase, " -i"},
                                   std::pair{line.ignoreBlankLines, " -B"},
                                   std::pair{options.crLfIsLf, " --strip-trailing-cr"}}) {
        if (on) {
            command += flag;
        }
    }
    return command + " ";
}

// The two sides of one file: its tree, the name the headers show and the file, empty
// when the side is taken as an empty file, with the archive member it is when its path
// leads into an archive.
struct PatchSide {
    Side side;
    std::string shown;
    std::string path;
    std::optional<ArchivePath> member;
};

class CTreePatch {
public:
    CTreePatch(const RunResult& result, const TreePatchOptions& options, PieceOutput& out)
        : m_result(result), m_options(options), m_out(out),
          m_newName(LastName(result.Root(Side::New))), m_oldName(LastName(result.Root(Side::Old))),
          m_command(DiffCommand(options)) {}

    bool Write() {
        const std::vector<PatchEntry> entries = EntriesInPathOrder(m_result);
        // Every member told ahead: read in path order, each archive is still read once
        // where the cursor's budget allows.
        std::optional<std::string> firstArchive[kTwoSides];
        for (const PatchEntry& entry : entries) {
            const PatchItem item = ItemOf(entry);
            for (const PatchSide* side : {&item.newSide, &item.oldSide}) {
                if (side->member) {
                    Members(side->side).WillRead(*side->member);
                    std::optional<std::string>& first = firstArchive[Index(side->side)];
                    first = first ? first : side->member->archive;
                }
            }
        }
        // The two sides' first archives read at the same time, as the run reads its roots.
        std::future<void> newSide = std::async(std::launch::async, [&] {
            if (const std::optional<std::string>& first = firstArchive[Index(Side::New)]) {
                Members(Side::New).Prepare(*first);
            }
        });
        if (const std::optional<std::string>& first = firstArchive[Index(Side::Old)]) {
            Members(Side::Old).Prepare(*first);
        }
        newSide.get();
        bool read = true;
        for (const PatchEntry& entry : entries) {
            read = WriteItem(ItemOf(entry)) && read;
        }
        return read;
    }

private:
    // An entry and its two sides, both empty for an "Only in" line.
    struct PatchItem {
        PatchEntry entry;
        PatchSide newSide;
        PatchSide oldSide;
    };

    PatchItem ItemOf(const PatchEntry& entry) {
        const std::string rel(entry.relPath);
        const bool onlyIn = entry.kind != ResultKind::Changed && !m_options.absentAsEmpty;
        const auto path = [&](Side side) {
            const bool absent = side == Side::New ? entry.kind == ResultKind::Deleted
                                                  : entry.kind == ResultKind::Added;
            return absent || onlyIn ? std::string() : m_result.Root(side) + rel;
        };
        const auto side = [&](Side side, const std::string& name) {
            std::string full = path(side);
            std::optional<ArchivePath> member =
                full.empty() ? std::nullopt : Members(side).Split(full);
            return PatchSide{side, name + rel, std::move(full), std::move(member)};
        };
        return {entry, side(Side::New, m_newName), side(Side::Old, m_oldName)};
    }

    bool WriteItem(const PatchItem& item) {
        if (item.entry.kind != ResultKind::Changed && !m_options.absentAsEmpty) {
            WriteOnlyIn(item.entry.kind == ResultKind::Added, std::string(item.entry.relPath));
            return true;
        }
        return WriteDifference(item.newSide, item.oldSide);
    }

    // diff's line for what one tree alone has: the topmost folder the other tree lacks,
    // once for all its files, else the file.
    void WriteOnlyIn(bool added, const std::string& rel) {
        const Side other = added ? Side::Old : Side::New;
        size_t end = rel.size();
        for (size_t slash = rel.find('/', 1); slash != std::string::npos;
             slash = rel.find('/', slash + 1)) {
            if (!Members(other).IsFolder(m_result.Root(other) + rel.substr(0, slash))) {
                end = slash;
                break;
            }
        }
        const std::string shown = rel.substr(0, end);
        if (shown == m_lastOnlyIn) {
            return;
        }
        m_lastOnlyIn = shown;
        const size_t slash = shown.rfind('/');
        m_out.PutText("Only in " + (added ? m_newName : m_oldName) + shown.substr(0, slash) +
                      ": " + shown.substr(slash + 1) + "\n");
    }

    ArchiveMembers& Members(Side side) { return m_members[Index(side)]; }

    // A side's lines: none, a file of the disk or a member read out of its archive.
    bool Load(CLineDiff& diff, const PatchSide& side) {
        const bool isNew = side.side == Side::New;
        if (!side.member) {
            const bool loaded = side.path.empty()
                                    ? (isNew ? diff.LoadNewBytes({}) : diff.LoadOldBytes({}))
                                    : (isNew ? diff.LoadNewFile(side.path)
                                             : diff.LoadOldFile(side.path));
            if (!loaded) {
                SayAbout(side.path, ReadFailureLine(platform::WhyNotRead(side.path)));
            }
            return loaded;
        }
        std::string bytes;
        const int error = Members(side.side).Read(*side.member, bytes);
        if (error != 0) {
            SayAbout(side.path, ReadFailureLine({platform::ReadFailure::Kind::Error, error}));
            return false;
        }
        if (!(isNew ? diff.LoadNewBytes(std::move(bytes)) : diff.LoadOldBytes(std::move(bytes)))) {
            SayAbout(side.path, ReadFailureLine({platform::ReadFailure::Kind::TooLarge}));
            return false;
        }
        return true;
    }

    // A side's name and time for the header, the time of a member as its archive holds it.
    std::string Label(const PatchSide& side) {
        if (side.member) {
            if (const std::optional<treesource::EntryFacts> facts =
                    Members(side.side).Facts(*side.member)) {
                return UnifiedLabel(side.shown, timespec{facts->mtime, 0});
            }
        }
        return UnifiedLabel(side.shown, side.path);
    }

    bool WriteDifference(const PatchSide& newSide, const PatchSide& oldSide) {
        CLineDiff diff;
        if (!Load(diff, newSide) || !Load(diff, oldSide)) {
            return false;
        }
        if (diff.SameBytes()) {
            return true;
        }
        const std::string oldName =
            platform::EscapeName(oldSide.shown, platform::NameEscape::DiffHeader);
        const std::string newName =
            platform::EscapeName(newSide.shown, platform::NameEscape::DiffHeader);
        if (platform::HasNulInHead(diff.NewLines().Bytes()) ||
            platform::HasNulInHead(diff.OldLines().Bytes())) {
            m_out.PutText("Binary files " + oldName + " and " + newName + " differ\n");
            return true;
        }
        // A patch must change every line end that counts under the options.
        LineOptions options = m_options.lineOptions;
        options.lineEnds = CountedLineEnds(options, m_options.crLfIsLf);
        diff.SetOptions(options);
        diff.Compute();
        const std::vector<DiffRun> runs = diff.Runs();
        // Bytes that differ only in what the options leave out make no hunk, nor a header.
        if (CountedChanges(runs) == 0) {
            return true;
        }
        UnifiedOptions unified{Label(oldSide), Label(newSide), m_options.context};
        unified.showsCr = !m_options.crLfIsLf;
        m_out.PutText(m_command + oldName + " " + newName + "\n");
        WriteUnifiedDiff(diff, runs, unified, m_out);
        return true;
    }

    const RunResult& m_result;
    const TreePatchOptions& m_options;
    PieceOutput& m_out;
    const std::string m_newName;
    const std::string m_oldName;
    const std::string m_command; // "diff -ru" and the options, before the names
    std::string m_lastOnlyIn; // what the last "Only in" line named
    ArchiveMembers m_members[kTwoSides];
};

} // namespace

bool WriteTreePatch(const RunResult& result, const TreePatchOptions& options, PieceOutput& out) {
    return CTreePatch(result, options, out).Write();
}

} // namespace cli
