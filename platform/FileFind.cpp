#include "platform/FileFind.h"

#include "platform/TextEncoding.h"

#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <string_view>
#include <vector>

namespace platform {

namespace {

bool HasWildcards(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

// The match of a pattern of ASCII bytes: each of its items takes whole characters (an
// ASCII byte is one), so one backtracking point, the last "*", is enough: a later "*"
// can always absorb what an earlier one would have taken.
bool MatchesAsciiPattern(std::string_view pattern, std::string_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t starPattern = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = ++p;
            starName = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += Utf8CharacterLength(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starPattern != std::string_view::npos) {
            starName += Utf8CharacterLength(name, starName);
            n = starName;
            p = starPattern;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// The match of any pattern: which pattern positions each name position is reached
// with, swept forward over the name. A literal takes one byte, "?" and "*" one character
// of up to four bytes, so no more than five rows are ever live. One backtracking point
// would not do here: where a literal byte stops inside a character, a later "*" steps
// over other characters than an earlier one would.
bool MatchesAnyPattern(std::string_view pattern, std::string_view name) {
    constexpr size_t kRows = 5;
    const size_t width = pattern.size() + 1;
    std::vector<unsigned char> reached(kRows * width, 0);
    auto row = [&](size_t n) { return reached.data() + n % kRows * width; };
    row(0)[0] = 1;
    size_t furthest = 0; // the last name position reached with any pattern position
    for (size_t n = 0; n <= furthest; ++n) {
        unsigned char* here = row(n);
        size_t step = n < name.size() ? Utf8CharacterLength(name, n) : 0;
        for (size_t p = 0; p < pattern.size(); ++p) {
            if (here[p] == 0) {
                continue;
            }
            size_t to = n;
            if (pattern[p] == '*') {
                here[p + 1] = 1; // the star takes nothing, later in this row
                if (step > 0) {
                    row(n + step)[p] = 1;
                    to = n + step;
                }
            } else if (pattern[p] == '?' ? step > 0 : n < name.size() && pattern[p] == name[n]) {
                to = n + (pattern[p] == '?' ? step : 1);
                row(to)[p + 1] = 1;
            }
            furthest = std::max(furthest, to);
        }
        if (n == name.size()) {
            return here[pattern.size()] != 0;
        }
        std::fill_n(here, width, 0); // the row of n + kRows
    }
    return false;
}

} // namespace

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    if (pattern == "*") { // the usual pattern: no need to look at the name
        return true;
    }
    bool ascii = std::all_of(pattern.begin(), pattern.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? MatchesAsciiPattern(pattern, name) : MatchesAnyPattern(pattern, name);
}

const DirectoryListing::Entry* DirectoryListing::Find(std::string_view name) const {
    const auto found = std::lower_bound(
        m_entries.begin(), m_entries.end(), name,
        [this](const Entry& entry, std::string_view wanted) { return NameOf(entry) < wanted; });
    return found != m_entries.end() && NameOf(*found) == name ? &*found : nullptr;
}

void DirectoryListing::Add(std::string_view name, unsigned char type) {
    m_entries.push_back(Entry{static_cast<uint32_t>(m_names.size()),
                              static_cast<uint32_t>(name.size()), type});
    m_names.append(name);
}

void DirectoryListing::Sort() {
    std::sort(m_entries.begin(), m_entries.end(),
              [this](const Entry& a, const Entry& b) { return NameOf(a) < NameOf(b); });
}

void DirectoryListing::Clear() {
    m_names.clear();
    m_entries.clear();
}

FileFind::~FileFind() {
    Close();
}

bool FileFind::Start(const std::string& searchText) {
    Close();
    m_error = 0;
    size_t slash = searchText.rfind('/');
    m_prefix = slash == std::string::npos ? std::string() : searchText.substr(0, slash + 1);
    m_pattern = searchText.substr(m_prefix.size());
    return !m_pattern.empty();
}

bool FileFind::FindIn(const DirectoryListing& listing, const std::string& searchText) {
    if (!Start(searchText)) {
        return false;
    }
    if (!HasWildcards(m_pattern)) {
        if (const DirectoryListing::Entry* entry = listing.Find(m_pattern)) {
            m_found.Add(m_pattern, entry->type);
        }
        return !m_found.Entries().empty();
    }
    for (const DirectoryListing::Entry& entry : listing.Entries()) {
        if (MatchesPattern(m_pattern, listing.NameOf(entry))) {
            m_found.Add(listing.NameOf(entry), entry.type);
        }
    }
    return !m_found.Entries().empty();
}

bool FileFind::FindFile(const std::string& searchText) {
    if (!Start(searchText)) {
        return false;
    }
    if (!HasWildcards(m_pattern)) {
        return FindNamed(m_pattern);
    }
    DIR* dir = ::opendir(m_prefix.empty() ? "." : m_prefix.c_str());
    if (dir == nullptr) {
        m_error = errno;
        return false;
    }
    struct stat searched;
    if (::fstat(::dirfd(dir), &searched) == 0) {
        m_searched = FileId{searched.st_dev, searched.st_ino};
    }
    ReadMatching(dir);
    ::closedir(dir);
    return !m_found.Entries().empty();
}

bool FileFind::FindNamed(const std::string& name) {
    struct stat st;
    if (::lstat((m_prefix + name).c_str(), &st) != 0) {
        return false;
    }
    m_found.Add(name, static_cast<unsigned char>(IFTODT(st.st_mode)));
    return true;
}

// All at once, so that they can be sorted; the directory is closed before the first
// entry is handed out.
void FileFind::ReadMatching(DIR* dir) {
    while (const dirent* found = ::readdir(dir)) {
        if (MatchesPattern(m_pattern, found->d_name)) {
            m_found.Add(found->d_name, found->d_type);
        }
    }
    m_found.Sort();
}

bool FileFind::FindNextFile() {
    const std::vector<DirectoryListing::Entry>& entries = m_found.Entries();
    if (m_next >= entries.size()) {
        return false;
    }
    const DirectoryListing::Entry& entry = entries[m_next++];
    m_name.assign(m_found.NameOf(entry));
    m_type = entry.type;
    m_isDirectory = -1;
    return m_next < entries.size();
}

bool FileFind::IsDirectory() const {
    if (m_type != DT_LNK && m_type != DT_UNKNOWN) {
        return m_type == DT_DIR;
    }
    if (m_isDirectory < 0) {
        StatTarget();
    }
    return m_isDirectory == 1;
}

void FileFind::StatTarget() const {
    struct stat st;
    bool there = ::stat((m_prefix + m_name).c_str(), &st) == 0;
    m_isDirectory = there && S_ISDIR(st.st_mode);
    m_target.reset();
    if (there) {
        m_target = FileId{st.st_dev, st.st_ino};
    }
}

std::optional<FileId> FileFind::Target() const {
    if (m_isDirectory < 0) {
        StatTarget();
    }
    return m_target;
}

bool FileFind::IsLink() const {
    if (m_type != DT_UNKNOWN) {
        return m_type == DT_LNK;
    }
    struct stat st;
    return ::lstat((m_prefix + m_name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void FileFind::Close() {
    m_found.Clear();
    m_next = 0;
    m_name.clear();
    m_type = DT_UNKNOWN;
    m_isDirectory = -1;
    m_searched.reset();
}

} // namespace platform
