/*
 * Reads the file into lines once, at construction, and answers lookups by scanning them, so edits
 * have no index to keep in step. FindSection gives a header's index; FindKey and SectionEnd scan
 * on from it to the next header. SetString edits the lines in memory and Save writes them all. The
 * two profile functions at the end load the file anew on each call.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(char c) {
    // A "\r" counts as blank, so one left at a line's end does not become part of a value read.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// The name of a "[name]" line, or false when the line is no section header.
bool SectionName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return false;
    }
    // Text after the "]" is ignored: "[ a ] x" names "a".
    size_t close = line.find(']');
    // A header cut off before its "]" still names its section.
    name = Trim(line.substr(1, close == npos ? npos : close - 1));
    return true;
}

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != npos;
}

// A name that, written into its line, reads back as itself.
bool IsSectionName(std::string_view section) {
    return !HoldsLineBreak(section) && section.find(']') == npos;
}

bool IsKeyName(std::string_view key) {
    // Trimmed for the test because SetString writes the key trimmed: " [x" would turn into a
    // header line.
    return !HoldsLineBreak(key) && key.find('=') == npos && !Trim(key).starts_with('[');
}

} // namespace

IniFile::IniFile(std::string path) : m_path(std::move(path)) {
    std::string bytes;
    // Cleared so that a failure that sets no errno shows as 0 and becomes EIO below.
    errno = 0;
    if (ReadPresentFile(m_path, bytes)) {
        for (std::string_view line : SplitTextLines(bytes)) {
            m_lines.emplace_back(line);
        }
        return;
    }
    // Taken before stat can overwrite errno. A path that stat cannot reach leaves m_readError at
    // 0, so Save may create the file.
    int readError = errno != 0 ? errno : EIO;
    struct stat there;
    if (::stat(m_path.c_str(), &there) == 0) {
        m_readError = readError;
    }
}

size_t IniFile::FindSection(std::string_view section) const {
    section = Trim(section);
    std::string_view name;
    // Of sections with the same name the first counts; keys under a later one are not found.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (SectionName(m_lines[i], name) && EqualIgnoringCase(name, section)) {
            return i;
        }
    }
    return npos;
}

size_t IniFile::FindKey(size_t header, std::string_view key) const {
    key = Trim(key);
    std::string_view name;
    for (size_t i = header + 1; i < m_lines.size() && !SectionName(m_lines[i], name); ++i) {
        std::string_view line = m_lines[i];
        size_t equals = line.find('=');
        if (equals != npos && EqualIgnoringCase(Trim(line.substr(0, equals)), key)) {
            return i;
        }
    }
    return npos;
}

size_t IniFile::SectionEnd(size_t header) const {
    // Keeps blank lines before the next header behind a new key: with the header at 0, "a=1" at 1,
    // a blank at 2 and a header at 3, end is 2.
    size_t end = header + 1;
    std::string_view name;
    for (size_t i = header + 1; i < m_lines.size() && !SectionName(m_lines[i], name); ++i) {
        if (!Trim(m_lines[i]).empty()) {
            end = i + 1;
        }
    }
    return end;
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    size_t header = FindSection(section);
    size_t line = header == npos ? npos : FindKey(header, key);
    if (line == npos) {
        return std::string(fallback);
    }
    std::string_view text = m_lines[line];
    // The first "=" splits, so "k=a=b" gives "a=b"; FindKey returns only lines that hold one.
    return std::string(Trim(text.substr(text.find('=') + 1)));
}

bool IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    // Checked before the first edit, so a refusal leaves the lines as they were.
    if (!IsSectionName(section) || !IsKeyName(key) || HoldsLineBreak(value)) {
        errno = EINVAL;
        return false;
    }
    // The value goes in untrimmed, but GetString trims it even before Save; ReadsBackAsWritten
    // tells beforehand whether that changes it.
    std::string entry = std::string(Trim(key)) + "=" + std::string(value);
    size_t header = FindSection(section);
    if (header == npos) {
        m_lines.push_back("[" + std::string(Trim(section)) + "]");
        m_lines.push_back(std::move(entry));
        return true;
    }
    size_t line = FindKey(header, key);
    if (line != npos) {
        m_lines[line] = std::move(entry);
    } else {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)),
                       std::move(entry));
    }
    return true;
}

bool IniFile::Save() const {
    if (m_readError != 0) {
        errno = m_readError;
        return false;
    }
    size_t size = 0;
    for (const std::string& line : m_lines) {
        size += line.size() + 1;
    }
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : m_lines) {
        bytes += line;
        bytes += '\n';
    }
    return WriteFileAtomically(m_path, bytes);
}

bool ReadsBackAsWritten(std::string_view value) {
    return !HoldsLineBreak(value) && Trim(value) == value;
}

std::string GetProfileString(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view fallback) {
    return IniFile(path).GetString(section, key, fallback);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    IniFile file(path);
    // A refused name or value skips Save, so the file is not rewritten.
    return file.SetString(section, key, value) && file.Save();
}

} // namespace platform
