#pragma once

#include "ui/viewer/DiffData.h"

#include <QString>

#include <memory>
#include <string>

namespace viewer {

// The viewer's text as a text control holds it: one line per row of the difference or
// the listing, 15 columns of line numbers and markers before the file's line, and an
// empty last line after the final line feed. Lines are made when asked for, from the
// engine's lines and path; nothing of the text is kept.
class DiffDocument {
public:
    DiffDocument() = default;
    explicit DiffDocument(std::shared_ptr<const DiffData> data);

    int LineCount() const { return RowCount() + 1; }
    // Rows are all lines but the empty last one.
    int RowCount() const { return m_data ? static_cast<int>(m_data->rowCount) : 0; }
    RowKind Kind(int line) const;

    // The number and marker columns: " %5d %5d | ", " %5d >>>>> | ", " <<<<< %5d | ",
    // " %5d ----- | " or " ----- %5d | "; empty for the last line.
    std::string Columns(int line) const;
    // The whole line as shown: its columns, then the file's line decoded. Control
    // characters show as their pictures (U+2400 on), so every byte stays visible.
    QString Text(int line) const;
    // The same with the control characters themselves, for the clipboard; the two have
    // the same length, so a position in one is the same in the other.
    QString CopyText(int line) const;

    // At least as many columns as the widest line takes.
    int WidestColumns() const;
    // The encoding each file's lines were read in; empty for a side not shown.
    QString EncodingName(bool newSide) const;
    // What the lines alone would not tell: a file that could not be read and why, binary
    // files by their sizes, files whose line ends or encodings alone differ. Empty when
    // there is nothing to say.
    QString Notice() const;

private:
    std::string_view FileLine(int line, const SideDecoder*& decoder) const;
    QString LineText(int line, bool pictures) const;

    std::shared_ptr<const DiffData> m_data;
};

} // namespace viewer
