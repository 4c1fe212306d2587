#pragma once

#include "ui/viewer/DiffData.h"
#include "ui/viewer/LinePieces.h"
#include "ui/viewer/PaneRows.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace viewer {

// Why a file could not be read, in the language shown: "名前付きパイプ (FIFO) です", or
// the system's words for an error.
QString ReadFailureText(const platform::ReadFailure& failure);

// Which lines a document shows of a difference: all of them, one line per row of the
// difference text, or one side of the two-column view (PaneRows). Listings show their
// one file whatever the layout.
enum class DocumentLayout { Unified, NewPane, OldPane };

// The viewer's text as a text control holds it: one line per row of the difference or
// the listing, its number and marker columns before the file's line, and an empty last
// line after the final line feed. Lines are made when asked for, from the engine's lines
// and path; nothing of the text is kept.
class DiffDocument {
public:
    DiffDocument() = default;
    explicit DiffDocument(std::shared_ptr<const DiffData> data,
                          DocumentLayout layout = DocumentLayout::Unified);

    int LineCount() const { return RowCount() + 1; }
    // Rows are all lines but the empty last one.
    int RowCount() const;
    RowKind Kind(int line) const;
    // As asked for, but Unified for a listing: it has no panes.
    DocumentLayout Layout() const;

    // The file line a row shows (0-based) and its side; nothing for a filler and the
    // empty last line.
    struct FilePlace {
        linediff::LineSide side;
        uint32_t line;
    };
    std::optional<FilePlace> PlaceOf(int line) const;
    // The line that shows a file's line, of either side (the panes share their rows).
    int LineOf(const FilePlace& place) const;

    // The number and marker columns: " %5d %5d | ", " %5d >>>>> | ", " <<<<< %5d | ",
    // " %5d ----- | " or " ----- %5d | ", in a pane " %5d | "; empty for a filler and
    // the last line.
    std::string Columns(int line) const;
    // The whole line as shown: its columns, then the file's line decoded. Control
    // characters show as their pictures (U+2400 on), so every byte stays visible.
    QString Text(int line) const;
    // The same with the control characters themselves, for the clipboard; the two have
    // the same length, so a position in one is the same in the other.
    QString CopyText(int line) const;

    // A line's length as shown, and parts of it: a long line (LinePieces) is decoded
    // only around the part asked for, so that the viewer never holds a huge line's text.
    qsizetype Length(int line) const;
    struct Part {
        qsizetype start; // where text begins in the line
        QString text;
    };
    // Text that holds [from, to) of the line as shown (Text), beginning at start.
    Part TextPart(int line, qsizetype from, qsizetype to) const;
    // Exactly [from, to) of the line, with the control characters themselves (CopyText).
    QString CopyPart(int line, qsizetype from, qsizetype to) const;
    // The first occurrence in the shown line that begins at or after from, or the last one
    // that begins at or before it; -1 for none.
    qsizetype IndexOf(int line, const QString& text, qsizetype from) const;
    qsizetype LastIndexOf(int line, const QString& text, qsizetype from) const;
    // The pieces of a long line; null for a line short enough to be decoded whole.
    const LinePieces* Pieces(int line) const;

    // At least as many columns as the widest line takes.
    int WidestColumns() const;
    // The widest number columns of any line: those of the largest line numbers.
    int GutterColumns() const;
    // The encoding each file's lines were read in; empty for a side not shown.
    QString EncodingName(linediff::LineSide side) const;
    // What the lines alone would not tell: a file that could not be read and why, binary
    // files by their sizes, files whose line ends or encodings alone differ. Empty when
    // there is nothing to say.
    QString Notice() const;

    // How the shown lines are decoded: by their side's decoder unless another way is put
    // in its place (a test's, that fails as a machine short of memory would).
    using LineDecoding = std::function<QString(const SideDecoder&, std::string_view)>;
    void SetLineDecoding(LineDecoding decoding) { m_decoding = std::move(decoding); }

private:
    bool InPanes() const;
    // The side a pane shows.
    linediff::LineSide PaneSide() const;
    std::string_view FileLine(const FilePlace& place, const SideDecoder*& decoder) const;
    QString LineText(int line, bool pictures) const;
    Part LinePart(int line, qsizetype from, qsizetype to, bool pictures) const;
    QString Decoded(const SideDecoder& decoder, std::string_view bytes) const;

    std::shared_ptr<const DiffData> m_data;
    DocumentLayout m_layout = DocumentLayout::Unified;
    std::shared_ptr<const PaneRows> m_paneRows;
    // Found when a long line is first asked for, by side and line of its file.
    std::shared_ptr<std::unordered_map<uint64_t, LinePieces>> m_pieces;
    LineDecoding m_decoding;
};

} // namespace viewer
