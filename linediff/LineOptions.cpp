#include "linediff/LineOptions.h"

#include "linediff/SpaceFree.h"

#include <vector>

namespace linediff {

namespace {

// The white space of diff's C locale: space, tab, LF, VT, FF and CR.
constexpr bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

struct ByteTables {
    bool space[256];
    char folded[256];
};

constexpr ByteTables MakeTables() {
    ByteTables tables{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        tables.space[byte] = IsSpace(c);
        tables.folded[byte] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return tables;
}

constexpr ByteTables kTables = MakeTables();

bool Space(char c) {
    return kTables.space[static_cast<unsigned char>(c)];
}

template <bool kFold> char Folded(char c) {
    return kFold ? kTables.folded[static_cast<unsigned char>(c)] : c;
}

// One mode of the options, its loops free of their tests: this runs over every byte of
// both files.
template <bool kAllSpace, bool kSpaceChange, bool kFold>
size_t WriteForm(std::string_view line, const char* readable, char* out) {
    char* const start = out;
    if constexpr (kAllSpace) {
        out += WriteWithoutSpace(line, readable, out, kFold);
    } else if constexpr (kSpaceChange) {
        // A run of white space inside the line stands for one space; one at its end for
        // none.
        bool inSpace = false;
        for (char c : line) {
            if (Space(c)) {
                inSpace = true;
                continue;
            }
            if (inSpace) {
                *out++ = ' ';
            }
            inSpace = false;
            *out++ = Folded<kFold>(c);
        }
    } else {
        for (char c : line) {
            *out++ = Folded<kFold>(c);
        }
    }
    return static_cast<size_t>(out - start);
}

// The end of line i as the count compares it: a line feed stands for either end where
// only the final line feed counts.
std::string_view ComparedEnd(const LineList& lines, uint32_t i, LineEndsCount count) {
    const std::string_view end = lines.End(i);
    switch (count) {
    case LineEndsCount::None:
        break;
    case LineEndsCount::FinalLineFeedOnly:
        return end.empty() ? end : end.substr(end.size() - 1);
    case LineEndsCount::All:
        return end;
    }
    return {};
}

using FormWriter = size_t (*)(std::string_view, const char*, char*);

// -w makes -b moot.
FormWriter WriterFor(const LineOptions& options) {
    if (options.ignoreAllSpace) {
        return options.ignoreCase ? WriteForm<true, false, true> : WriteForm<true, false, false>;
    }
    if (options.ignoreSpaceChange) {
        return options.ignoreCase ? WriteForm<false, true, true> : WriteForm<false, true, false>;
    }
    return options.ignoreCase ? WriteForm<false, false, true> : WriteForm<false, false, false>;
}

} // namespace

bool IsBlankLine(const LineList& lines, uint32_t i, const LineOptions& options) {
    const std::string_view line = lines[i];
    if (options.ignoreAllSpace || options.ignoreSpaceChange) {
        for (char c : line) {
            if (!Space(c)) {
                return false;
            }
        }
        return true;
    }
    // Where CR LF counts, its CR is a character of the line.
    return line.empty() && (options.lineEnds != LineEndsCount::All || lines.End(i).size() < 2);
}

LineForm::LineForm(const LineOptions& options)
    : m_writer(WriterFor(options)), m_ends(options.lineEnds) {}

std::string_view LineForm::Of(const LineList& lines, uint32_t i) {
    // WriteWithoutSpace may write 16 bytes past a line's form.
    constexpr size_t kSlack = 16;
    const std::string_view line = lines[i];
    const std::string_view end = ComparedEnd(lines, i, m_ends);
    if (m_buffer.size() < line.size() + end.size() + kSlack) {
        m_buffer.resize(line.size() + end.size() + kSlack);
    }
    const size_t length =
        m_writer(line, lines.Bytes().data() + lines.Bytes().size(), m_buffer.data());
    end.copy(m_buffer.data() + length, end.size());
    return std::string_view(m_buffer.data(), length + end.size());
}

} // namespace linediff
