#include "DiffTestData.h"

#include <algorithm>

std::vector<std::string> DiffTestData::Lines(size_t count, uint32_t alphabet) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i) {
        lines.push_back("l" + std::to_string(Below(alphabet)));
    }
    return lines;
}

std::vector<std::string> DiffTestData::Edit(const std::vector<std::string>& lines, double rate,
                                            uint32_t alphabet) {
    std::vector<std::string> edited;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (const std::string& line : lines) {
        if (chance(m_random) >= rate) {
            edited.push_back(line);
            continue;
        }
        switch (Below(3)) {
        case 0: // changed
            edited.push_back("l" + std::to_string(Below(alphabet)));
            break;
        case 1: // inserted before
            edited.push_back("l" + std::to_string(Below(alphabet)));
            edited.push_back(line);
            break;
        default: // deleted
            break;
        }
    }
    return edited;
}

size_t LcsLength(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<size_t> row(b.size() + 1, 0);
    for (const std::string& line : a) {
        size_t diagonal = 0;
        for (size_t k = 1; k <= b.size(); ++k) {
            size_t up = row[k];
            row[k] = line == b[k - 1] ? diagonal + 1 : std::max(row[k], row[k - 1]);
            diagonal = up;
        }
    }
    return row[b.size()];
}

size_t ChangedLines(const std::string& text) {
    size_t count = 0;
    for (size_t pos = text.find('\n'); pos != std::string::npos; pos = text.find('\n', pos + 1)) {
        size_t at = pos + 1;
        if (at < text.size() && (text[at] == 'a' || text[at] == 'b' || text[at] == 'c')) {
            ++at;
        }
        // " <<<<< " or " <number> >>>>> ": numbers may be wider than five digits.
        if (text.compare(at, 7, " <<<<< ") == 0) {
            ++count;
            continue;
        }
        at = text.find_first_not_of(' ', at);
        at = at == std::string::npos ? at : text.find_first_not_of("0123456789", at);
        if (at != std::string::npos && text.compare(at, 7, " >>>>> ") == 0) {
            ++count;
        }
    }
    return count;
}
