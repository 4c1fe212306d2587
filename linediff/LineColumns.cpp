/*
 * Builds the columns that stand before a line's text. The factory methods append separators and
 * numbers through Put and PutNumber, and PutNumber also records where a number ends. CountUp
 * relies on those ends to raise the numbers inside the finished text, which spares formatting the
 * next line from scratch.
 */
#include "linediff/LineColumns.h"

#include <algorithm>
#include <charconv>

namespace linediff {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

LineColumns LineColumns::OfRun(RunKind kind, uint32_t newNumber, uint32_t oldNumber) {
    LineColumns columns;
    if (kind == RunKind::Deleted) {
        columns.Put(" <<<<< ");
        columns.PutNumber(oldNumber);
    } else {
        columns.Put(" ");
        columns.PutNumber(newNumber);
        if (kind == RunKind::Added) {
            columns.Put(" >>>>>");
        } else {
            columns.Put(" ");
            columns.PutNumber(oldNumber);
        }
    }
    columns.Put(kBar);
    return columns;
}

// New numbers stand left and old ones right, as in a common line, so otherSide must be five
// characters wide to keep the bar aligned.
LineColumns LineColumns::OneSide(bool newSide, uint32_t number, std::string_view otherSide) {
    LineColumns columns;
    columns.Put(" ");
    if (!newSide) {
        columns.Put(otherSide);
        columns.Put(" ");
    }
    columns.PutNumber(number);
    if (newSide) {
        columns.Put(" ");
        columns.Put(otherSide);
    }
    columns.Put(kBar);
    return columns;
}

LineColumns LineColumns::OfListing(bool newSide, uint32_t number) {
    return OneSide(newSide, number, "-----");
}

LineColumns LineColumns::OfIgnored(bool newSide, uint32_t number) {
    return OneSide(newSide, number, "     ");
}

LineColumns LineColumns::Of(const DiffRun& run, uint32_t newNumber, uint32_t oldNumber) {
    if (run.ignored && run.kind != RunKind::Common) {
        const bool newSide = run.kind == RunKind::Added;
        return OfIgnored(newSide, newSide ? newNumber : oldNumber);
    }
    return OfRun(run.kind, newNumber, oldNumber);
}

LineColumns LineColumns::OfPane(uint32_t number) {
    LineColumns columns;
    columns.Put(" ");
    columns.PutNumber(number);
    columns.Put(kBar);
    return columns;
}

// A number's carry runs left through its nines, and a leading one takes the pad space
// before it (a pad space has a space before it; the separator before a full field has
// not).
bool LineColumns::CountUp() {
    for (uint8_t n = 0; n < m_numberCount; ++n) {
        size_t pos = m_numberEnds[n] - 1;
        // With 1099 the two nines become zeros and the 0 before them becomes 1, giving 1100. The
        // separator before a number ends the loop at the latest.
        while (m_bytes[pos] == '9') {
            m_bytes[pos] = '0';
            --pos;
        }
        if (IsDigit(m_bytes[pos])) {
            ++m_bytes[pos];
        } else if (pos > 0 && m_bytes[pos - 1] == ' ') {
            // A number made of nines alone grows by a digit: "   99" is "   00" by now and becomes
            // "  100", its width unchanged.
            m_bytes[pos] = '1';
        } else {
            return false;
        }
    }
    return true;
}

void LineColumns::Put(std::string_view text) {
    std::copy(text.begin(), text.end(), m_bytes + m_size);
    m_size += text.size();
}

void LineColumns::PutNumber(uint32_t number) {
    // Ten digits hold the largest uint32_t, 4294967295. to_chars writes no terminator, so its end
    // pointer gives the length.
    char digits[10];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    // 42 gets three spaces before it; a number of five or more digits gets none.
    for (size_t length = static_cast<size_t>(end - digits); length < kNumberWidth; ++length) {
        m_bytes[m_size++] = ' ';
    }
    Put(std::string_view(digits, static_cast<size_t>(end - digits)));
    m_numberEnds[m_numberCount++] = static_cast<uint8_t>(m_size);
}

} // namespace linediff
