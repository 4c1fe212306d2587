/*
 * Works out where a caret lands in a document, and which range a double click or a select-all
 * covers, without changing any state. A key is first turned into a move, and the move is then
 * applied to a position together with the goal column and page size that the caller passes in.
 * Columns count UTF-16 units, so the steps to the left and right look for surrogate pairs. The
 * line clamps need a document of at least one line, since std::clamp requires its upper bound not
 * to be below its lower one.
 */
#include "ui/viewer/CaretMotion.h"

#include "ui/viewer/DiffDocument.h"

#include <algorithm>

namespace viewer {

namespace {

int Length(const DiffDocument& document, int line) {
    return static_cast<int>(document.Length(line));
}

// The character at a position of a line, of a long line decoded only around it.
QChar CharAt(const DiffDocument& document, int line, int column) {
    const DiffDocument::Part part = document.TextPart(line, column, column + 1);
    // The part may begin before the requested column, so the index is taken relative to its start;
    // column must be less than the line's length.
    return part.text.at(column - part.start);
}

// Half of a surrogate pair is neither letter nor number to QChar, so a character stored as a pair
// ends a word.
bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

TextPos Left(const DiffDocument& document, TextPos pos) {
    if (pos.column > 0) {
        // With a low surrogate at column 4, a caret at 5 goes to 3; the test for 2 keeps the
        // column from falling below 0.
        const bool pair =
            pos.column >= 2 && CharAt(document, pos.line, pos.column - 1).isLowSurrogate();
        pos.column -= pair ? 2 : 1;
        return pos;
    }
    return pos.line > 0 ? TextPos{pos.line - 1, Length(document, pos.line - 1)} : pos;
}

TextPos Right(const DiffDocument& document, TextPos pos) {
    if (pos.column < Length(document, pos.line)) {
        pos.column += CharAt(document, pos.line, pos.column).isHighSurrogate() ? 2 : 1;
        return pos;
    }
    return pos.line < document.LineCount() - 1 ? TextPos{pos.line + 1, 0} : pos;
}

} // namespace

std::optional<CaretMove> CaretMoveOfKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::AltModifier) {
        return std::nullopt;
    }
    const bool control = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Left:
        return CaretMove::Left;
    case Qt::Key_Right:
        return CaretMove::Right;
    case Qt::Key_Up:
        return CaretMove::Up;
    case Qt::Key_Down:
        return CaretMove::Down;
    case Qt::Key_PageUp:
        return CaretMove::PageUp;
    case Qt::Key_PageDown:
        return CaretMove::PageDown;
    case Qt::Key_Home:
        return control ? CaretMove::TextStart : CaretMove::LineStart;
    case Qt::Key_End:
        return control ? CaretMove::TextEnd : CaretMove::LineEnd;
    default:
        return std::nullopt;
    }
}

bool KeepsGoalColumn(CaretMove move) {
    return move == CaretMove::Up || move == CaretMove::Down || move == CaretMove::PageUp ||
           move == CaretMove::PageDown;
}

TextPos MovedCaret(const DiffDocument& document, TextPos caret, CaretMove move, int goalColumn,
                   int pageLines) {
    const int last = document.LineCount() - 1;
    switch (move) {
    case CaretMove::Left:
        return Left(document, caret);
    case CaretMove::Right:
        return Right(document, caret);
    case CaretMove::Up:
    case CaretMove::Down:
    case CaretMove::PageUp:
    case CaretMove::PageDown: {
        const int step = move == CaretMove::Up || move == CaretMove::Down ? 1 : pageLines;
        const bool up = move == CaretMove::Up || move == CaretMove::PageUp;
        const int line = std::clamp(caret.line + (up ? -step : step), 0, last);
        // A goal of 40 on a line of 10 characters gives column 10; the goal itself stays unchanged
        // here.
        return {line, std::min(goalColumn, Length(document, line))};
    }
    case CaretMove::LineStart:
        return {caret.line, 0};
    case CaretMove::LineEnd:
        return {caret.line, Length(document, caret.line)};
    case CaretMove::TextStart:
        return {};
    case CaretMove::TextEnd:
        return {last, Length(document, last)};
    }
    return caret;
}

TextPos ClampedPos(const DiffDocument& document, TextPos pos) {
    // The line is settled first, because the column's limit is the length of that line.
    pos.line = std::clamp(pos.line, 0, document.LineCount() - 1);
    pos.column = std::clamp(pos.column, 0, Length(document, pos.line));
    return pos;
}

// In a long line the word ends where the decoded part around pos ends.
TextRange WordAt(const DiffDocument& document, TextPos pos) {
    const int column = std::min(pos.column, Length(document, pos.line));
    const DiffDocument::Part part = document.TextPart(pos.line, column - 1, column + 1);
    const QString& text = part.text;
    auto from = static_cast<qsizetype>(column) - part.start;
    qsizetype to = from;
    // In "foo bar_1", column 5 grows to the range 4 to 9, while column 3, just behind "foo", still
    // takes 0 to 3.
    while (from > 0 && IsWordCharacter(text[from - 1])) {
        --from;
    }
    while (to < text.size() && IsWordCharacter(text[to])) {
        ++to;
    }
    return {{pos.line, static_cast<int>(part.start + from)},
            {pos.line, static_cast<int>(part.start + to)}};
}

TextRange WholeText(const DiffDocument& document) {
    const int last = document.LineCount() - 1;
    return {{}, {last, Length(document, last)}};
}

} // namespace viewer
