#include "linediff/LineColumns.h"

#include <algorithm>
#include <charconv>

namespace linediff {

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
    columns.Put(" | ");
    return columns;
}

LineColumns LineColumns::OfListing(bool newSide, uint32_t number) {
    LineColumns columns;
    columns.Put(newSide ? " " : " ----- ");
    columns.PutNumber(number);
    if (newSide) {
        columns.Put(" -----");
    }
    columns.Put(" | ");
    return columns;
}

LineColumns LineColumns::OfPane(uint32_t number) {
    LineColumns columns;
    columns.Put(" ");
    columns.PutNumber(number);
    columns.Put(" | ");
    return columns;
}

void LineColumns::Put(std::string_view text) {
    std::copy(text.begin(), text.end(), m_bytes + m_size);
    m_size += text.size();
}

void LineColumns::PutNumber(uint32_t number) {
    char digits[10];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    for (size_t length = static_cast<size_t>(end - digits); length < 5; ++length) {
        m_bytes[m_size++] = ' ';
    }
    Put(std::string_view(digits, static_cast<size_t>(end - digits)));
}

} // namespace linediff
