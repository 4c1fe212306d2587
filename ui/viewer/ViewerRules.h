#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace viewer {

class DiffDocument;

// A place in the text: a line and a character position (UTF-16) in it.
struct TextPos {
    int line = 0;
    int column = 0;
    friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

// A selection, start never after end.
struct TextRange {
    TextPos start;
    TextPos end;
    bool IsEmpty() const { return !(start < end); }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The line the next-change jump lands on from the line of the selection's start: the
// first line of the next run of changes, passing over the rest of the run that holds it.
// In the one-column text an added run and a deleted run next to it are two runs; in a
// pane of the two-column view a block of changes, its fillers with it, is one.
std::optional<int> NextChangeLine(const DiffDocument& document, int fromLine);
// The previous-change jump: the last line of the previous run.
std::optional<int> PrevChangeLine(const DiffDocument& document, int fromLine);
// What a jump selects: the number and marker columns of the line with the blank after
// them, however wide its numbers (in a pane, its number column and the bar).
TextRange LineHead(const DiffDocument& document, int line);

// The line copy: every line the selection touches (not the line at whose very start it
// ends) without its number and marker columns, however wide six or more digits make
// them, each ending with a line feed. The empty last line and fillers give nothing.
// Copies hold the control characters, not the pictures that show them.
QString CopiedLines(const DiffDocument& document, const TextRange& selection);
// The region copy: the selected text itself, lines joined by line feeds.
QString SelectedText(const DiffDocument& document, const TextRange& selection);

// Search, letter case significant. Forward: the first occurrence beginning after the
// selection's start, else the first one beginning before its end (from the start of the
// text). Backward, mirrored: the last occurrence beginning before the selection's start,
// else the last one beginning after it (from the end of the text). Nothing for an empty
// text or when the text occurs nowhere.
std::optional<TextRange> FindText(const DiffDocument& document, const QString& text,
                                  const TextRange& selection, bool forward = true);

} // namespace viewer
