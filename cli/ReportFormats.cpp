#include "cli/ReportFormats.h"

#include "platform/TextEncoding.h"

#include <cstdio>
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

// "path": ... and, for a name that is not UTF-8, "path_bytes": ... (field "from" gives
// "from" and "from_bytes").
void AppendJsonName(std::string& out, std::string_view name, std::string_view field = "path") {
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

} // namespace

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

std::string FormatJsonReport(const RunResult& result) {
    std::string out = "{\"roots\": {\"new\": {";
    AppendJsonName(out, result.newRoot);
    out += "}, \"old\": {";
    AppendJsonName(out, result.oldRoot);
    out += "}},\n\"entries\": [";
    const char* separator = "\n";
    for (const ResultEntry& entry : result.Entries()) {
        out += separator;
        out += "{\"kind\": \"";
        out += KindWord(entry.kind);
        out += "\", ";
        AppendJsonName(out, entry.relPath);
        if (entry.kind == ResultKind::Moved) {
            out += ", ";
            AppendJsonName(out, entry.fromPath, "from");
            out += ", \"similarity\": " + std::to_string(entry.similarity);
        }
        out += '}';
        separator = ",\n";
    }
    out += "\n]}\n";
    return out;
}

std::string FormatCsvReport(const RunResult& result) {
    // The columns of moved files only where the run looked for them.
    std::string out = result.movesSought ? "kind,path,path_bytes,from,from_bytes,similarity\r\n"
                                         : "kind,path,path_bytes\r\n";
    for (const ResultEntry& entry : result.Entries()) {
        out += KindWord(entry.kind);
        out += ',';
        AppendCsvName(out, entry.relPath);
        if (entry.kind == ResultKind::Moved) {
            out += ',';
            AppendCsvName(out, entry.fromPath);
            out += ',' + std::to_string(entry.similarity);
        } else if (result.movesSought) {
            out += ",,,";
        }
        out += "\r\n";
    }
    return out;
}

std::string FormatNulReport(const RunResult& result) {
    std::string out;
    for (const ResultEntry& entry : result.Entries()) {
        if (entry.kind == ResultKind::Moved) {
            out += entry.fromPath;
            out += '\0';
        }
        out += entry.relPath;
        out += '\0';
    }
    return out;
}

} // namespace cli
