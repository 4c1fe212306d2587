#include "cli/ReportFormats.h"

#include "platform/NameEscape.h"
#include "platform/TextEncoding.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

using namespace engine;

namespace cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// The name as UTF-8: each byte that starts no valid sequence becomes U+FFFD.
std::string AsUtf8(std::string_view name) {
    std::string text;
    text.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        const size_t length = platform::Utf8SequenceLength(name.substr(i));
        if (length == 0) {
            // Stepping a single byte lets decoding resume at the next valid character, so "a",
            // 0xFF, "b" keeps both letters around one U+FFFD.
            text += kReplacement;
            ++i;
        } else {
            text.append(name, i, length);
            i += length;
        }
    }
    return text;
}

// RFC 4648 base64 with padding.
std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make four digits, and a short last group is filled with zero bits and "=".
        // The single byte "M" (0x4D) gives the group 0x4D0000, digits 19 and 16, and so "TQ==".
        const size_t left = bytes.size() - i;
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        group |= left > 1 ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0;
        group |= left > 2 ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        text += kDigits[group >> 18];
        text += kDigits[(group >> 12) & 63];
        text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

// Quotes a field only when it holds a comma, a quote, CR or LF, and doubles the quotes inside: a"b
// becomes "a""b".
void AppendCsvField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

// A name as its two columns: the name as UTF-8, then its bytes in base64 when it is not
// UTF-8.
void AppendCsvName(std::string& out, std::string_view name) {
    if (platform::IsValidUtf8(name)) {
        AppendCsvField(out, name);
        out += ",";
    } else {
        AppendCsvField(out, AsUtf8(name));
        out += "," + Base64(name);
    }
}

// Size and modification time of a side's entry ("new" or "old"), links followed for the
// files the groups list, not for the others; nothing when it is not there.
void AppendFacts(std::string& out, const char* side, const std::string& path, bool followLinks) {
    struct stat status;
    if ((followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) != 0) {
        return;
    }
    struct tm utc {};
    ::gmtime_r(&status.st_mtim.tv_sec, &utc);
    char facts[160];
    std::snprintf(facts, sizeof facts,
                  ", \"%s\": {\"size\": %lld, \"mtime\": \"%04d-%02d-%02dT%02d:%02d:%02d.%09ldZ\"}",
                  side, static_cast<long long>(status.st_size), utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, status.st_mtim.tv_nsec);
    out += facts;
}

void AppendReason(std::string& out, const ReportRecords& records, const std::string& newPath,
                  const std::string& oldPath) {
    auto found = records.reasons.find(newPath);
    if (found == records.reasons.end()) {
        found = records.reasons.find(oldPath);
    }
    if (found == records.reasons.end()) {
        return;
    }
    const char* name = ::strerrorname_np(found->second);
    const char* text = ::strerrordesc_np(found->second);
    out += ", \"reason\": {\"errno\": ";
    AppendJsonString(out, name != nullptr ? name : std::to_string(found->second));
    out += ", \"text\": ";
    AppendJsonString(out, text != nullptr ? text : "");
    out += '}';
}

// Where each group's files are: the sides the group says, both for an unreadable one
// (whichever is there).
bool OnNewSide(ResultKind kind) {
    return kind != ResultKind::Deleted;
}

bool OnOldSide(ResultKind kind) {
    return kind != ResultKind::Added;
}

// One entry of the machine formats: a file of a group (with its merge fact) or an entry
// beside them; a moved file with its old path and similarity.
struct Listed {
    ResultKind kind;
    const char* type; // TypeWord, "file" for a file of the groups
    const std::string& path;
    bool file;
    MergeFact merge;
    const MovedFile* move = nullptr;
};

// The entry's object up to its merge field: kind, type, name, each side's facts and the
// reason of an unreadable one.
void AppendJsonEntry(std::string& out, const RunResult& result, const ReportRecords& records,
                     const Listed& entry) {
    out += "{\"kind\": \"";
    out += KindWord(entry.kind);
    out += "\", \"type\": \"";
    out += entry.type;
    out += "\", ";
    AppendJsonName(out, entry.path);
    if (entry.move != nullptr) {
        out += ", ";
        AppendJsonName(out, entry.move->from, "from");
        out += ", \"similarity\": " + std::to_string(entry.move->similarity);
    }
    const std::string newPath = result.Root(Side::New) + entry.path;
    const std::string oldPath =
        result.Root(Side::Old) + (entry.move != nullptr ? entry.move->from : entry.path);
    if (OnNewSide(entry.kind)) {
        AppendFacts(out, "new", newPath, entry.file);
    }
    if (OnOldSide(entry.kind)) {
        AppendFacts(out, "old", oldPath, entry.file);
    }
    if (entry.kind == ResultKind::Unreadable) {
        AppendReason(out, records, newPath, oldPath);
    }
}

// Calls each(Listed) for every entry, the groups first.
template <typename Each>
void ForEachEntry(const RunResult& result, const ReportRecords& records, Each each) {
    for (ResultKind kind : kResultKinds) {
        const std::vector<std::string>& paths = result.Paths(kind);
        for (size_t i = 0; i < paths.size(); ++i) {
            // A folder that could not be entered ends with "/".
            const char* type = paths[i].ends_with('/') ? TypeWord(OddType::Directory) : "file";
            each(Listed{kind, type, paths[i], true, result.MergeOf(kind, i)});
        }
        if (kind == ResultKind::Changed) {
            for (const MovedFile& move : result.moved) {
                each(Listed{ResultKind::Moved, "file", move.path, true, move.merge, &move});
            }
        }
    }
    for (const ReportedOddEntry& entry : records.odd) {
        each(Listed{entry.kind, TypeWord(entry.type), entry.relPath, false, {}});
    }
}

char StatusLetter(ResultKind kind) {
    switch (kind) {
    case ResultKind::Changed:
        return 'M';
    case ResultKind::Added:
        return 'A';
    case ResultKind::Deleted:
        return 'D';
    case ResultKind::Moved:
        return 'R';
    case ResultKind::Unreadable:
        break;
    }
    return 'E';
}

} // namespace

// A JSON string of UTF-8 text. Beside the quote and the backslash, every C0 control,
// DEL and every C1 control go as \u escapes: the document can then drive no terminal.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 =
            byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += text[i];
        } else if (byte == '\n' || byte == '\t') {
            out += byte == '\n' ? "\\n" : "\\t";
        } else if (byte < 0x20 || byte == 0x7F || c1) {
            char escape[8];
            // The increment consumes the second byte of a C1 pair; without it that byte would be
            // written again after its escape.
            const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : byte;
            std::snprintf(escape, sizeof escape, "\\u%04x", code);
            out += escape;
        } else {
            out += text[i];
        }
    }
    out += '"';
}

// "path": ... and, for a name that is not UTF-8, "path_bytes": ... (field "from" gives
// "from" and "from_bytes").
void AppendJsonName(std::string& out, std::string_view name, std::string_view field) {
    out += "\"";
    out += field;
    out += "\": ";
    const bool utf8 = platform::IsValidUtf8(name);
    AppendJsonString(out, utf8 ? name : std::string_view(AsUtf8(name)));
    if (!utf8) {
        out += ", \"";
        out += field;
        out += "_bytes\": \"" + Base64(name) + "\"";
    }
}

const char* KindWord(ResultKind kind) {
    switch (kind) {
    case ResultKind::Changed:
        return "changed";
    case ResultKind::Added:
        return "added";
    case ResultKind::Deleted:
        return "deleted";
    case ResultKind::Moved:
        return "moved";
    case ResultKind::Unreadable:
        break;
    }
    return "unreadable";
}

const char* MergeWord(MergeState state) {
    switch (state) {
    case MergeState::None:
        break;
    case MergeState::Untouched:
        return "untouched";
    case MergeState::Taken:
        return "taken";
    case MergeState::Both:
        return "both";
    case MergeState::Missing:
        return "missing";
    case MergeState::Unreadable:
        return "unreadable";
    }
    return "";
}

namespace {

// , "merge": STATE (null for an entry without one) and, for an unreadable merge file,
// "merge_reason": its error as strerror words it.
void AppendJsonMerge(std::string& out, MergeFact merge) {
    out += ", \"merge\": ";
    if (merge.state == MergeState::None) {
        out += "null";
        return;
    }
    AppendJsonString(out, MergeWord(merge.state));
    if (merge.state == MergeState::Unreadable) {
        out += ", \"merge_reason\": ";
        AppendJsonString(out, std::strerror(merge.error));
    }
}

} // namespace

std::string FormatJsonReport(const RunResult& result, const ReportRecords& records) {
    std::string out = "{\"version\": 1,\n\"roots\": {\"new\": {";
    AppendJsonName(out, result.Root(Side::New));
    out += "}, \"old\": {";
    AppendJsonName(out, result.Root(Side::Old));
    if (result.HasMerge()) {
        out += "}, \"merge\": {";
        AppendJsonName(out, result.Root(Side::Merge));
    }
    out += "}},\n\"patterns\": [";
    const char* separator = "";
    for (const std::string& pattern : records.patterns) {
        out += separator;
        AppendJsonString(out, AsUtf8(pattern));
        separator = ", ";
    }
    out += "],\n\"entries\": [";
    separator = "\n";
    ForEachEntry(result, records, [&](const Listed& entry) {
        out += separator;
        AppendJsonEntry(out, result, records, entry);
        if (result.HasMerge()) {
            AppendJsonMerge(out, entry.merge);
        }
        out += '}';
        separator = ",\n";
    });
    out += "\n]}\n";
    return out;
}

std::string FormatCsvReport(const RunResult& result, const ReportRecords& records) {
    std::string out = result.HasMerge() ? "kind,path,path_bytes,merge,type"
                                        : "kind,path,path_bytes,type";
    // The columns of moved files only where the run looked for them.
    out += result.movesSought ? ",from,from_bytes,similarity\r\n" : "\r\n";
    ForEachEntry(result, records, [&](const Listed& entry) {
        out += KindWord(entry.kind);
        out += ',';
        AppendCsvName(out, entry.path);
        if (result.HasMerge()) {
            out += ',';
            out += MergeWord(entry.merge.state);
        }
        out += ',';
        out += entry.type;
        if (entry.move != nullptr) {
            out += ',';
            AppendCsvName(out, entry.move->from);
            out += ',' + std::to_string(entry.move->similarity);
        } else if (result.movesSought) {
            out += ",,,";
        }
        out += "\r\n";
    });
    return out;
}

namespace {

// One path of a name-status record: after a NUL or a tab, as nulEnds says.
void AppendStatusPath(std::string& out, const std::string& path, bool nulEnds) {
    const std::string_view relative = std::string_view(path).substr(1);
    if (nulEnds) {
        out += '\0';
        out += relative;
    } else {
        out += '\t';
        out += platform::EscapeName(relative, platform::NameEscape::GitPath);
    }
}

} // namespace

std::string FormatNameStatus(const RunResult& result, bool nulEnds) {
    std::string out;
    for (const ResultEntry& entry : result.Entries()) {
        out += StatusLetter(entry.kind);
        if (entry.kind == ResultKind::Moved) {
            // As git: R and the similarity in three digits, the old path, the new one.
            char similarity[8];
            std::snprintf(similarity, sizeof similarity, "%03u", entry.similarity);
            out += similarity;
            AppendStatusPath(out, entry.fromPath, nulEnds);
        }
        AppendStatusPath(out, entry.relPath, nulEnds);
        out += nulEnds ? '\0' : '\n';
    }
    return out;
}

} // namespace cli
