#include "cli/ReportFormats.h"

#include "platform/TextEncoding.h"

#include <cstdio>
#include <cstring>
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
            const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : byte;
            std::snprintf(escape, sizeof escape, "\\u%04x", code);
            out += escape;
        } else {
            out += text[i];
        }
    }
    out += '"';
}

// "path": ... and, for a name that is not UTF-8, "path_bytes": ...
void AppendJsonName(std::string& out, std::string_view name) {
    out += "\"path\": ";
    const bool utf8 = platform::IsValidUtf8(name);
    AppendJsonString(out, utf8 ? name : std::string_view(AsUtf8(name)));
    if (!utf8) {
        out += ", \"path_bytes\": \"" + Base64(name) + "\"";
    }
}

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

} // namespace

const char* KindWord(ResultKind kind) {
    switch (kind) {
    case ResultKind::Changed:
        return "changed";
    case ResultKind::Added:
        return "added";
    case ResultKind::Deleted:
        return "deleted";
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

std::string FormatJsonReport(const RunResult& result) {
    std::string out = "{\"roots\": {\"new\": {";
    AppendJsonName(out, result.Root(Side::New));
    out += "}, \"old\": {";
    AppendJsonName(out, result.Root(Side::Old));
    if (result.HasMerge()) {
        out += "}, \"merge\": {";
        AppendJsonName(out, result.Root(Side::Merge));
    }
    out += "}},\n\"entries\": [";
    const char* separator = "\n";
    for (ResultKind kind : kResultKinds) {
        const std::vector<std::string>& paths = result.Paths(kind);
        for (size_t i = 0; i < paths.size(); ++i) {
            out += separator;
            out += "{\"kind\": \"";
            out += KindWord(kind);
            out += "\", ";
            AppendJsonName(out, paths[i]);
            if (result.HasMerge()) {
                AppendJsonMerge(out, result.MergeOf(kind, i));
            }
            out += '}';
            separator = ",\n";
        }
    }
    out += "\n]}\n";
    return out;
}

std::string FormatCsvReport(const RunResult& result) {
    std::string out =
        result.HasMerge() ? "kind,path,path_bytes,merge\r\n" : "kind,path,path_bytes\r\n";
    for (ResultKind kind : kResultKinds) {
        const std::vector<std::string>& paths = result.Paths(kind);
        for (size_t i = 0; i < paths.size(); ++i) {
            const std::string& path = paths[i];
            out += KindWord(kind);
            out += ',';
            if (platform::IsValidUtf8(path)) {
                AppendCsvField(out, path);
                out += ",";
            } else {
                AppendCsvField(out, AsUtf8(path));
                out += "," + Base64(path);
            }
            if (result.HasMerge()) {
                out += ',';
                out += MergeWord(result.MergeOf(kind, i).state);
            }
            out += "\r\n";
        }
    }
    return out;
}

std::string FormatNulReport(const RunResult& result) {
    std::string out;
    for (ResultKind kind : kResultKinds) {
        for (const std::string& path : result.Paths(kind)) {
            out += path;
            out += '\0';
        }
    }
    return out;
}

} // namespace cli
