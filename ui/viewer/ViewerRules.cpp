/*
 * Answers the viewer's questions about jumps, copies and searches from a DiffDocument and a
 * position or selection, keeping no state and changing nothing. The caller gets back a line, a
 * range or a text and decides what to do with it; an empty optional means there is no hit. Jumps
 * scan by runs of changes and stop at the ends of the document, while searches wrap around them.
 * Columns count from the start of the shown line, number and marker columns included, which is why
 * the line copy has to cut these off itself.
 */
#include "ui/viewer/ViewerRules.h"

#include "linediff/LineColumns.h"
#include "ui/viewer/DiffDocument.h"

#include <algorithm>

namespace viewer {

namespace {

// The run a line belongs to for the jumps: none for common and listing lines.
enum class ChangeRun { None, Deleted, Added, Block };

// In the one-column layout every changed kind other than Added counts as Deleted; in the other
// layouts the kinds of change are not told apart.
ChangeRun ChangeRunOf(const DiffDocument& document, int line) {
    const RowKind kind = document.Kind(line);
    if (kind == RowKind::Common || kind == RowKind::Listing) {
        return ChangeRun::None;
    }
    if (document.Layout() != DocumentLayout::Unified) {
        return ChangeRun::Block;
    }
    return kind == RowKind::Added ? ChangeRun::Added : ChangeRun::Deleted;
}

// Runs the jump scan of both directions: a line of no change ends the run that the scan
// started in, a line of another run than the current one is the hit.
template <class Step>
std::optional<int> ScanForChange(const DiffDocument& document, int fromLine, Step step) {
    ChangeRun current = ChangeRunOf(document, fromLine);
    for (int line = step(fromLine); line >= 0 && line < document.LineCount(); line = step(line)) {
        const ChangeRun run = ChangeRunOf(document, line);
        if (run == ChangeRun::None) {
            // Without this reset, a deleted run, a common line and another deleted run would pass
            // for one run, and the second would be missed.
            current = ChangeRun::None;
        } else if (run != current) {
            return line;
        }
    }
    return std::nullopt;
}

// The end is exclusive: a text of 3 characters found at column 5 gives columns 5 to 8 of the same
// line.
TextRange Found(int line, qsizetype column, const QString& text) {
    const int start = static_cast<int>(column);
    return {{line, start}, {line, start + static_cast<int>(text.size())}};
}

std::optional<TextRange> FindForward(const DiffDocument& document, const QString& text,
                                     const TextRange& selection) {
    const TextPos& start = selection.start;
    for (int line = start.line; line < document.LineCount(); ++line) {
        // One past the start, so that a repeated search moves on from the hit it has just
        // selected.
        const qsizetype from = line == start.line ? start.column + 1 : 0;
        if (qsizetype at = document.IndexOf(line, text, from); at >= 0) {
            return Found(line, at, text);
        }
    }
    // The wrapped pass goes as far as the selection's end, so a sole occurrence that is already
    // selected is found again.
    const TextPos& end = selection.end;
    for (int line = 0; line <= end.line && line < document.LineCount(); ++line) {
        const qsizetype at = document.IndexOf(line, text, 0);
        if (at >= 0 && (line < end.line || at <= end.column)) {
            return Found(line, at, text);
        }
    }
    return std::nullopt;
}

std::optional<TextRange> FindBackward(const DiffDocument& document, const QString& text,
                                      const TextRange& selection) {
    const TextPos& start = selection.start;
    for (int line = start.line; line >= 0; --line) {
        // Nothing begins before column 0, and start.column - 1 would give -1, which here asks for
        // the whole line.
        if (line == start.line && start.column == 0) {
            continue;
        }
        const qsizetype from = line == start.line ? start.column - 1 : -1;
        if (qsizetype at = document.LastIndexOf(line, text, from); at >= 0) {
            return Found(line, at, text);
        }
    }
    for (int line = document.LineCount() - 1; line >= start.line; --line) {
        const qsizetype at = document.LastIndexOf(line, text, -1);
        if (at >= 0 && (line > start.line || at >= start.column)) {
            return Found(line, at, text);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<int> NextChangeLine(const DiffDocument& document, int fromLine) {
    return ScanForChange(document, fromLine, [](int line) { return line + 1; });
}

std::optional<int> PrevChangeLine(const DiffDocument& document, int fromLine) {
    return ScanForChange(document, fromLine, [](int line) { return line - 1; });
}

TextRange LineHead(const DiffDocument& document, int line) {
    // All before the bar's "|", in a pane all but the last blank.
    const int kept = document.Layout() == DocumentLayout::Unified
                         ? static_cast<int>(linediff::LineColumns::kBar.size()) - 1
                         : 1;
    const int columns = static_cast<int>(document.Columns(line).size());
    // With 10 columns in a pane the range is 0 to 9; a line without columns gives an empty range
    // at 0 instead of a negative end.
    return {{line, 0}, {line, std::max(0, columns - kept)}};
}

QString CopiedLines(const DiffDocument& document, const TextRange& selection) {
    const int first = selection.start.line;
    const int last = selection.end.column == 0 ? selection.end.line - 1 : selection.end.line;
    QString text;
    // The last line has no line feed after it, so it has nothing to copy; a filler of the
    // two-column view is no line of the file.
    for (int line = first; line <= last && line < document.LineCount() - 1; ++line) {
        if (document.Kind(line) == RowKind::Filler) {
            continue;
        }
        const auto columns = static_cast<qsizetype>(document.Columns(line).size());
        text += document.CopyPart(line, columns, document.Length(line));
        text += u'\n';
    }
    return text;
}

// Unlike the line copy, this keeps number columns and fillers that lie within the selection.
QString SelectedText(const DiffDocument& document, const TextRange& selection) {
    const TextPos& start = selection.start;
    const TextPos& end = selection.end;
    if (selection.IsEmpty()) {
        return QString();
    }
    QString text;
    for (int line = start.line; line <= end.line; ++line) {
        const qsizetype from = line == start.line ? start.column : 0;
        const qsizetype to = line == end.line ? end.column : document.Length(line);
        text += document.CopyPart(line, from, to);
        if (line != end.line) {
            text += u'\n';
        }
    }
    return text;
}

std::optional<TextRange> FindText(const DiffDocument& document, const QString& text,
                                  const TextRange& selection, bool forward) {
    // A hit for an empty text would be an empty range, so neither search is started.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return forward ? FindForward(document, text, selection)
                   : FindBackward(document, text, selection);
}

} // namespace viewer
