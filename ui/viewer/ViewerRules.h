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

// The columns that tell a line's kind, and that a jump selects.
inline constexpr int kMarkerColumns = 13;

// 1 when character 5 is "<" (a deleted line), plus 2 when character 11 is ">" (an added
// line); 0 for a line of fewer than 13 characters.
int LineKind(QStringView line);
int LineKind(const DiffDocument& document, int line);

// The line the next-change jump lands on from the line of the selection's start: the
// first line of the next run of changes, passing over the rest of the run that holds it.
std::optional<int> NextChangeLine(const DiffDocument& document, int fromLine);
// The previous-change jump: the last line of the previous run.
std::optional<int> PrevChangeLine(const DiffDocument& document, int fromLine);
// What a jump selects: the number and marker columns of the line.
TextRange LineHead(int line);

// The line copy: every line the selection touches (not the line at whose very start it
// ends) without its number and marker columns, however wide six or more digits make
// them, each ending with a line feed. The empty last line gives nothing. Copies hold the
// control characters, not the pictures that show them.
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
