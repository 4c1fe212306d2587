// The INI reader and writer on any file and any names and values: a value set reads back
// without its outer blanks, and changes no other key; what is saved reads back the same.
#include "tests/fuzz/FuzzSupport.h"
#include "platform/IniFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using platform::IniFile;

namespace {

// No value holds a line feed, so no lookup gives this.
constexpr std::string_view kMissing = "\n(missing)";

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Section and key names as the file compares them.
std::string Identity(std::string_view name) {
    std::string lower(Trim(name));
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// The names to look up: those of the file's lines that look like headers or keys, and
// those set.
struct Names {
    std::vector<std::string> sections;
    std::vector<std::string> keys;

    static void Add(std::vector<std::string>& names, std::string_view name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.emplace_back(name);
        }
    }

    // A dozen of each is enough to see a set that changes a key it should not.
    void Scan(std::string_view bytes) {
        for (size_t start = 0; start < bytes.size() && sections.size() + keys.size() < 24;) {
            size_t end = std::min(bytes.find('\n', start), bytes.size());
            std::string_view line = Trim(bytes.substr(start, end - start));
            start = end + 1;
            if (!line.empty() && line.front() == '[') {
                Add(sections, line.substr(1, line.find(']') - 1));
            } else if (size_t equals = line.find('='); equals != std::string_view::npos) {
                Add(keys, line.substr(0, equals));
            }
        }
    }
};

using Lookups = std::vector<std::string>;

Lookups LookUp(const IniFile& file, const Names& names) {
    Lookups values;
    for (const std::string& section : names.sections) {
        for (const std::string& key : names.keys) {
            values.push_back(file.GetString(section, key, kMissing));
        }
    }
    return values;
}

std::string Shown(std::string_view section, std::string_view key, std::string_view value) {
    return "[" + Printable(section) + "] \"" + Printable(key) + "\" = \"" + Printable(value) + "\"";
}

// What a line of the file can hold: no line break anywhere, no "]" in a section name, no
// "=" in a key, and no key that reads as a header.
bool Holdable(std::string_view section, std::string_view key, std::string_view value) {
    auto lineBreak = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    return !lineBreak(section) && !lineBreak(key) && !lineBreak(value) &&
           section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos &&
           !Trim(key).starts_with('[');
}

// One SetString, checked against the lookups before it.
void Set(IniFile& file, Names& names, const std::string& section, const std::string& key,
         const std::string& value) {
    names.Add(names.sections, section);
    names.Add(names.keys, key);
    Lookups before = LookUp(file, names);
    bool set = file.SetString(section, key, value);
    Lookups after = LookUp(file, names);
    if (set != Holdable(section, key, value)) {
        Mismatch(Shown(section, key, value) + (set ? " set" : " refused"));
    }
    size_t n = 0;
    for (const std::string& s : names.sections) {
        for (const std::string& k : names.keys) {
            bool same = set && Identity(s) == Identity(section) && Identity(k) == Identity(key);
            if (same && after[n] != Trim(value)) {
                Mismatch(Shown(section, key, value) + " reads back as \"" + Printable(after[n]) +
                         "\"");
            }
            if (!same && after[n] != before[n]) {
                Mismatch(Shown(section, key, value) +
                         (set ? " changed " : " refused but changed ") + Shown(s, k, before[n]) +
                         " to \"" + Printable(after[n]) + "\"");
            }
            ++n;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchFile("dirsift.ini");
    FuzzedDataProvider input(data, size);
    std::string bytes = input.ConsumeRandomLengthString(4096);
    WriteScratchFile(path, bytes);
    IniFile file(path);
    Names names;
    names.Scan(bytes);
    for (int n = 0; n < 8 && input.remaining_bytes() > 0; ++n) {
        std::string section = input.ConsumeRandomLengthString(64);
        std::string key = input.ConsumeRandomLengthString(64);
        std::string value = input.ConsumeRandomLengthString(128);
        Set(file, names, section, key, value);
    }
    if (!file.Save()) {
        Mismatch("cannot save a file that was read");
    }
    IniFile saved(path);
    if (LookUp(saved, names) != LookUp(file, names)) {
        Mismatch("the saved file reads back otherwise");
    }
    // Each save drops one CR of a line that ends in several (the CR before the LF goes
    // with it); without those, a save of what a save wrote writes the same bytes.
    std::string written = ReadScratchFile(path);
    if (written.find('\r') == std::string::npos &&
        (!saved.Save() || ReadScratchFile(path) != written)) {
        Mismatch("saved again, the file changed:\n" + Printable(written));
    }
    return 0;
}
