#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An INI (private profile) file held as its lines, so that a write changes one line and
// keeps everything else. Section and key names are compared ignoring ASCII case; a
// value read loses its leading and trailing blanks. A missing, unreadable or odd file
// reads as what its lines make of it: nothing fails while reading. But a file that is
// there and could not be read is never replaced: saving would lose all it holds.
class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& Path() const { return m_path; }

    // The value of key in section, or fallback when either is not there.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view fallback = {}) const;

    // Replaces the key's value where it stands, else adds the key at the end of its
    // section, else adds the section at the end. Only in memory until Save. False (and
    // nothing changed) for a name or value holding a line break, which would split the
    // line and could plant keys of its own, and for names the line cannot hold: a
    // section holding "]", a key holding "=" or beginning with "[" (a header line).
    bool SetString(std::string_view section, std::string_view key, std::string_view value);

    // Writes all lines with LF ends to a temporary file beside the file and renames it
    // over the file. False with errno set when that fails, or when the file was there but
    // could not be read; the file then stays as it was.
    bool Save() const;

private:
    // The line index of the section header, or npos.
    size_t FindSection(std::string_view section) const;
    // The line index of key within the section starting at header, or npos.
    size_t FindKey(size_t header, std::string_view key) const;
    // One past the last line of the section that is not blank.
    size_t SectionEnd(size_t header) const;

    std::string m_path;
    std::vector<std::string> m_lines;
    // The errno of a failed read of a file that is there, else 0.
    int m_readError = 0;
};

// True when a value written as it is reads back the same: it holds no line break and
// has no blank at either end (reading drops those).
bool ReadsBackAsWritten(std::string_view value);

// One read of the file, as GetPrivateProfileString does it.
std::string GetProfileString(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view fallback = {});

// One write of the file, as WritePrivateProfileString does it (creating the file).
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

} // namespace platform
