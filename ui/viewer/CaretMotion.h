#pragma once

#include "ui/viewer/ViewerRules.h"

#include <Qt>

#include <optional>

namespace viewer {

class DiffDocument;

// The caret's moves by the keys of a read-only text: by character (a surrogate pair is
// one), by line to the goal column, by page, to either end of the line or of the text.
enum class CaretMove {
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    LineStart,
    LineEnd,
    TextStart,
    TextEnd
};

// The move of a key with its modifiers: the arrows, Page Up/Down, Home and End, the last
// two to the ends of the text with Ctrl. Nothing for other keys and with Alt (the jumps).
std::optional<CaretMove> CaretMoveOfKey(int key, Qt::KeyboardModifiers modifiers);

// Up, Down, PageUp and PageDown keep to the goal column; the others set it anew.
bool KeepsGoalColumn(CaretMove move);

// Where a move takes the caret; pageLines is how many lines a page moves.
TextPos MovedCaret(const DiffDocument& document, TextPos caret, CaretMove move, int goalColumn,
                   int pageLines);

// The place nearest to pos that lies in the text.
TextPos ClampedPos(const DiffDocument& document, TextPos pos);

// The word under a double click: the run of letters, digits and "_" around pos, else
// the caret itself.
TextRange WordAt(const DiffDocument& document, TextPos pos);

// From the start of the text to the end of its last line.
TextRange WholeText(const DiffDocument& document);

} // namespace viewer
