/*
 * Turns the lines and runs of a DiffData into the rows a text view shows, making each row's text
 * when it is asked for. A row number goes through PlaceOf to a side and a 0-based file line;
 * Columns builds the number columns from it, and FileLine fetches the bytes that Decoded turns
 * into text. LineOf goes the other way, from a file line to its row. Long lines take a second path
 * through Pieces and LinePart, which decode just the pieces around a range, and both searches work
 * on such ranges. Copies of a document share the data, the pane rows and the cache of pieces.
 */
#include "ui/viewer/DiffDocument.h"

#include "linediff/LineColumns.h"
#include "ui/common/TextConversion.h"
#include <QCoreApplication>

#include <cstring>

#include <algorithm>

using namespace linediff;

namespace viewer {

namespace {

// Replaces one character by one, so positions found in the shown text also hold in the copied
// text. Tabs stay, as the view expands them. For example 0x1B becomes U+241B, while 0x7F needs its
// own case because 0x2400 + 0x7F is not the picture for delete.
void ShowControls(QString& text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            text[i] = QChar(static_cast<char16_t>(c == 0x7F ? 0x2421 : 0x2400 + c));
        }
    }
}

// "1,234,567 バイト"
QString SizeText(uint64_t size) {
    QString digits = QString::number(size);
    // Goes from the right, so an inserted comma does not move the places still to come: 1234567
    // gets commas at 4 and then at 1. The test at > 0 keeps 123 from starting with a comma.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, u',');
    }
    return digits + QCoreApplication::translate("DiffDocument", " バイト");
}

// Expects at least one shown side to be binary, which Notice checks first. A listing has no other
// file to compare with, so it states the size alone, without a verdict.
QString BinaryNotice(const DiffData& data) {
    const BinarySide& newSide = data.Binary(LineSide::New);
    const BinarySide& oldSide = data.Binary(LineSide::Old);
    if (data.mode != ViewMode::Difference) {
        const BinarySide& side = data.mode == ViewMode::NewOnly ? newSide : oldSide;
        return QCoreApplication::translate("DiffDocument", "バイナリファイルです (%1)")
            .arg(SizeText(side.size));
    }
    const QString verdict = data.bytesEqual
                                ? QCoreApplication::translate("DiffDocument", "内容は同じです")
                                : QCoreApplication::translate("DiffDocument", "内容が異なります");
    if (newSide.binary && oldSide.binary) {
        return QCoreApplication::translate("DiffDocument",
                                           "どちらもバイナリファイルです (新 %1、旧 %2)。%3")
            .arg(SizeText(newSide.size), SizeText(oldSide.size), verdict);
    }
    const BinarySide& binary = newSide.binary ? newSide : oldSide;
    return QCoreApplication::translate("DiffDocument", "%1ファイルはバイナリファイルです (%2)。%3")
        .arg(newSide.binary ? QCoreApplication::translate("DiffDocument", "新しい")
                            : QCoreApplication::translate("DiffDocument", "古い"),
             SizeText(binary.size), verdict);
}

QString LineEndNotice(LineEndDifference difference) {
    switch (difference) {
    case LineEndDifference::LineEnds:
        return QCoreApplication::translate(
            "DiffDocument", "行末 (CR LF と LF) だけが異なります。行はすべて同じです");
    case LineEndDifference::FinalLineFeed:
        return QCoreApplication::translate("DiffDocument",
                                           "最後の行末の有無だけが異なります。行はすべて同じです");
    case LineEndDifference::LineEndsAndFinalLineFeed:
        return QCoreApplication::translate(
            "DiffDocument",
            "行末 (CR LF と LF) と最後の行末の有無だけが異なります。行はすべて同じです");
    // Lines that differ are visible in the rows themselves, so this case needs words as little as
    // no difference does; both give the empty string.
    case LineEndDifference::None:
    case LineEndDifference::Lines:
        break;
    }
    return QString();
}

} // namespace

QString ReadFailureText(const platform::ReadFailure& failure) {
    using Kind = platform::ReadFailure::Kind;
    switch (failure.kind) {
    case Kind::Error:
        break;
    case Kind::Fifo:
        return QCoreApplication::translate("DiffDocument", "名前付きパイプ (FIFO) です");
    case Kind::Socket:
        return QCoreApplication::translate("DiffDocument", "ソケットです");
    case Kind::Device:
        return QCoreApplication::translate("DiffDocument", "デバイスです");
    case Kind::TooLarge:
        return QCoreApplication::translate("DiffDocument", "大きすぎてメモリに収まりません");
    }
    // Reached for Kind::Error alone, the one case that reads failure.error. The system's words
    // come in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(failure.error));
}

DiffDocument::DiffDocument(std::shared_ptr<const DiffData> data, DocumentLayout layout)
    : m_data(std::move(data)), m_layout(layout),
      m_pieces(std::make_shared<std::unordered_map<uint64_t, LinePieces>>()) {
    // The body must read m_data, since the parameter has been moved from. The pane rows are
    // computed once here, and InPanes stays true exactly for documents that have them, so the
    // other methods use m_paneRows after that test without a null check.
    if (InPanes()) {
        m_paneRows = std::make_shared<const PaneRows>(m_data->runs);
    }
}

bool DiffDocument::InPanes() const {
    return m_layout != DocumentLayout::Unified && m_data && m_data->mode == ViewMode::Difference;
}

// Has a meaning only when InPanes is true; for a unified layout it would answer Old.
LineSide DiffDocument::PaneSide() const {
    return m_layout == DocumentLayout::NewPane ? LineSide::New : LineSide::Old;
}

DocumentLayout DiffDocument::Layout() const {
    return InPanes() ? m_layout : DocumentLayout::Unified;
}

int DiffDocument::RowCount() const {
    if (!m_data) {
        return 0;
    }
    return static_cast<int>(InPanes() ? m_paneRows->RowCount() : m_data->rowCount);
}

RowKind DiffDocument::Kind(int line) const {
    // The empty last line has the number RowCount() and so falls here too, which lets a caller ask
    // for the kind of any line up to LineCount().
    if (line < 0 || line >= RowCount()) {
        return RowKind::Listing;
    }
    if (!InPanes()) {
        return m_data->Kind(static_cast<uint32_t>(line));
    }
    const LineSide side = PaneSide();
    const auto shown = m_paneRows->LineOf(static_cast<uint32_t>(line), side);
    if (!shown) {
        return RowKind::Filler;
    }
    return !shown->changed         ? RowKind::Common
           : side == LineSide::New ? RowKind::Added
                                   : RowKind::Deleted;
}

std::optional<DiffDocument::FilePlace> DiffDocument::PlaceOf(int line) const {
    if (line < 0 || line >= RowCount()) {
        return std::nullopt;
    }
    const auto row = static_cast<uint32_t>(line);
    if (InPanes()) {
        const LineSide side = PaneSide();
        if (const auto shown = m_paneRows->LineOf(row, side)) {
            return FilePlace{side, shown->line};
        }
        return std::nullopt;
    }
    switch (m_data->mode) {
    case ViewMode::Difference: {
        const RowPlace place = m_data->Place(row);
        return place.kind == RowKind::Deleted ? FilePlace{LineSide::Old, place.oldLine - 1}
                                              : FilePlace{LineSide::New, place.newLine - 1};
    }
    case ViewMode::NewOnly:
        return FilePlace{LineSide::New, row};
    default:
        return FilePlace{LineSide::Old, row};
    }
}

int DiffDocument::LineOf(const FilePlace& place) const {
    if (!m_data || RowCount() == 0) {
        return 0;
    }
    if (InPanes()) {
        return static_cast<int>(m_paneRows->RowOf(place.line, place.side));
    }
    if (m_data->mode != ViewMode::Difference) {
        // A line past the end of the listing leads to its last row. The side is not looked at, as
        // a listing has one file.
        return std::min(static_cast<int>(place.line), RowCount() - 1);
    }
    // The last run that starts at or before the line on its side and holds lines of it.
    const std::vector<DiffRun>& runs = m_data->runs;
    const auto first = [&](const DiffRun& run) { return run.First(place.side); };
    const RunKind other = place.side == LineSide::New ? RunKind::Deleted : RunKind::Added;
    // Relies on the runs being in file order, so that their first lines never decrease on either
    // side. The search gives the first run that starts after the line, and the run wanted is
    // before it.
    auto after =
        std::upper_bound(runs.begin(), runs.end(), place.line,
                         [&](uint32_t line, const DiffRun& run) { return line < first(run); });
    while (after != runs.begin() && (after - 1)->kind == other) {
        --after;
    }
    // No run up to here holds lines of this side, as when its file is empty, so the first row
    // stands in.
    if (after == runs.begin()) {
        return 0;
    }
    const auto at = static_cast<size_t>(after - runs.begin() - 1);
    const uint32_t offset = std::min(place.line - first(runs[at]), runs[at].count - 1);
    return static_cast<int>(m_data->runRows[at] + offset);
}

std::string DiffDocument::Columns(int line) const {
    const std::optional<FilePlace> place = PlaceOf(line);
    if (!place) {
        return std::string();
    }
    if (InPanes()) {
        return std::string(LineColumns::OfPane(place->line + 1).View());
    }
    const auto row = static_cast<uint32_t>(line);
    switch (m_data->mode) {
    case ViewMode::Difference: {
        const RowPlace rowPlace = m_data->Place(row);
        // A change that the options leave out shows as an unchanged line of its side.
        if (m_data->Kind(row) != rowPlace.kind) {
            const bool newSide = rowPlace.kind == RowKind::Added;
            return std::string(
                LineColumns::OfIgnored(newSide, newSide ? rowPlace.newLine : rowPlace.oldLine)
                    .View());
        }
        const RunKind kind = rowPlace.kind == RowKind::Added     ? RunKind::Added
                             : rowPlace.kind == RowKind::Deleted ? RunKind::Deleted
                                                                 : RunKind::Common;
        return std::string(LineColumns::OfRun(kind, rowPlace.newLine, rowPlace.oldLine).View());
    }
    case ViewMode::NewOnly:
        return std::string(LineColumns::OfListing(true, row + 1).View());
    default:
        return std::string(LineColumns::OfListing(false, row + 1).View());
    }
}

// Does not check the place, so it must be one that PlaceOf returned. The decoder is handed back
// through the reference and belongs to m_data.
std::string_view DiffDocument::FileLine(const FilePlace& place, const SideDecoder*& decoder) const {
    decoder = &m_data->Decoder(place.side);
    return m_data->diff.Lines(place.side)[place.line];
}

// A replaced decoding affects the text alone: Pieces measures long lines with the side's own
// decoder, so a replacement must give as many characters for the positions to agree.
QString DiffDocument::Decoded(const SideDecoder& decoder, std::string_view bytes) const {
    return m_decoding ? m_decoding(decoder, bytes) : decoder.Decode(bytes);
}

QString DiffDocument::Text(int line) const {
    return LineText(line, true);
}

QString DiffDocument::CopyText(int line) const {
    return LineText(line, false);
}

QString DiffDocument::LineText(int line, bool pictures) const {
    const std::optional<FilePlace> place = PlaceOf(line);
    if (!place) {
        return QString();
    }
    QString text = QString::fromLatin1(Columns(line));
    // The columns are plain ASCII, so their length is also where the file's text starts, and the
    // control pictures are applied from there on.
    const qsizetype columns = text.size();
    const SideDecoder* decoder = nullptr;
    const std::string_view bytes = FileLine(*place, decoder);
    text += Decoded(*decoder, bytes);
    if (pictures) {
        ShowControls(text, columns);
    }
    return text;
}

const LinePieces* DiffDocument::Pieces(int line) const {
    const std::optional<FilePlace> place = PlaceOf(line);
    if (!place) {
        return nullptr;
    }
    const SideDecoder* decoder = nullptr;
    const std::string_view bytes = FileLine(*place, decoder);
    if (bytes.size() <= LinePieces::kPieceBytes || !m_pieces) {
        return nullptr;
    }
    const uint64_t key = uint64_t(place->line) << 1 | (place->side == LineSide::New ? 1 : 0);
    auto found = m_pieces->find(key);
    if (found == m_pieces->end()) {
        // Fills the shared cache from a const method without a lock, so documents that share it
        // must be used from one thread at a time. Later insertions do not move the elements of an
        // unordered_map, so pointers already returned stay valid.
        found = m_pieces->emplace(key, LinePieces(bytes, *decoder)).first;
    }
    return &found->second;
}

qsizetype DiffDocument::Length(int line) const {
    if (const LinePieces* pieces = Pieces(line)) {
        return static_cast<qsizetype>(Columns(line).size()) + pieces->Length();
    }
    return Text(line).size();
}

DiffDocument::Part DiffDocument::LinePart(int line, qsizetype from, qsizetype to,
                                          bool pictures) const {
    const LinePieces* pieces = Pieces(line);
    if (!pieces) {
        return {0, LineText(line, pictures)};
    }
    const std::string columns = Columns(line);
    const auto columnCount = static_cast<qsizetype>(columns.size());
    const qsizetype length = pieces->Length();
    // Positions in the line count the columns, positions in the pieces do not. With 9 columns, the
    // range from 9 to 10 is the first character of the file's line. A range that lies within the
    // columns is clamped to piece 0.
    const size_t first = pieces->PieceAt(std::clamp<qsizetype>(from - columnCount, 0, length));
    const size_t last = pieces->PieceAt(std::clamp<qsizetype>(to - columnCount - 1, 0, length));
    const SideDecoder* decoder = nullptr;
    const std::string_view bytes = FileLine(*PlaceOf(line), decoder);
    // For an empty range at the start of a piece, to - 1 falls in the piece before, so last would
    // be less than first; the maximum still gives one whole piece.
    QString text = Decoded(*decoder, pieces->Bytes(bytes, first, std::max(first, last)));
    if (pictures) {
        ShowControls(text, 0);
    }
    // The columns go with the first piece, so a part either starts at 0 and holds them or starts
    // after them at a piece's beginning.
    if (first == 0) {
        return {0, QString::fromLatin1(columns) + text};
    }
    return {columnCount + pieces->PositionOf(first), text};
}

DiffDocument::Part DiffDocument::TextPart(int line, qsizetype from, qsizetype to) const {
    return LinePart(line, from, to, true);
}

QString DiffDocument::CopyPart(int line, qsizetype from, qsizetype to) const {
    const Part part = LinePart(line, from, to, false);
    // The part may begin before from and end after to, because it is made of whole pieces or is
    // the whole short line; this cuts it to the exact range.
    return part.text.mid(from - part.start, to - from);
}

// A long line is searched a piece at a time, each with the start of the next one, so that
// an occurrence across two pieces is found too.
qsizetype DiffDocument::IndexOf(int line, const QString& text, qsizetype from) const {
    const LinePieces* pieces = Pieces(line);
    if (!pieces) {
        return Text(line).indexOf(text, from);
    }
    const qsizetype length = Length(line);
    for (qsizetype at = std::max<qsizetype>(from, 0); at < length;) {
        const Part part = TextPart(line, at, at + 1);
        const qsizetype end = part.start + part.text.size();
        // If the piece ends at 1000 and the text has 3 characters, the window reaches at least
        // 1003, so an occurrence that begins at 999 is complete in it.
        const Part window = TextPart(line, at, std::min(length, end + text.size()));
        if (const qsizetype found = window.text.indexOf(text, at - window.start); found >= 0) {
            return window.start + found;
        }
        // The piece holds the position at, so end is greater than it and the loop moves on.
        at = end;
    }
    return -1;
}

qsizetype DiffDocument::LastIndexOf(int line, const QString& text, qsizetype from) const {
    const LinePieces* pieces = Pieces(line);
    if (!pieces) {
        return Text(line).lastIndexOf(text, from);
    }
    const qsizetype length = Length(line);
    // A negative from means the end of the line, as it does for QString in the short case above.
    for (qsizetype at = from < 0 ? length - 1 : std::min(from, length - 1); at >= 0;) {
        const Part part = TextPart(line, at, at + 1);
        // The window runs past at by the text's length, so an occurrence that begins at or just
        // before at is whole even when it goes on into the next piece. With a piece starting at
        // 1000, the next round has at 999 and sees up to 1002 for a text of 3.
        const Part window = TextPart(line, part.start, std::min(length, at + text.size()));
        if (const qsizetype found = window.text.lastIndexOf(text, at - window.start); found >= 0) {
            return window.start + found;
        }
        // After the first piece, whose part starts at 0, this gives -1 and ends the loop.
        at = part.start - 1;
    }
    return -1;
}

int DiffDocument::WidestColumns() const {
    return m_data ? static_cast<int>(m_data->widestColumns) : 0;
}

int DiffDocument::GutterColumns() const {
    if (!m_data) {
        return 0;
    }
    const uint32_t newCount = m_data->diff.NewCount();
    const uint32_t oldCount = m_data->diff.OldCount();
    if (InPanes()) {
        // Takes the larger count of the two files, so both panes get number columns of the same
        // width.
        return static_cast<int>(LineColumns::OfPane(std::max(newCount, oldCount)).View().size());
    }
    switch (m_data->mode) {
    case ViewMode::Difference:
        return static_cast<int>(
            LineColumns::OfRun(RunKind::Common, newCount, oldCount).View().size());
    case ViewMode::NewOnly:
        return static_cast<int>(LineColumns::OfListing(true, newCount).View().size());
    case ViewMode::OldOnly:
        return static_cast<int>(LineColumns::OfListing(false, oldCount).View().size());
    case ViewMode::None:
        break;
    }
    return 0;
}

QString DiffDocument::EncodingName(LineSide side) const {
    if (!m_data) {
        return QString();
    }
    const ViewMode mode = m_data->mode;
    const bool shown = side == LineSide::New ? ShowsNewSide(mode) : ShowsOldSide(mode);
    if (!shown || !m_data->readOk) {
        return QString();
    }
    // Asked before the decoder, because a binary file is shown by its size and not as decoded
    // lines.
    if (m_data->Binary(side).binary) {
        return QCoreApplication::translate("DiffDocument", "バイナリ");
    }
    return m_data->Decoder(side).EncodingName();
}

QString DiffDocument::Notice() const {
    if (!m_data) {
        return QString();
    }
    // The first case that applies wins. An unreadable file comes first because nothing could be
    // compared, then binary files, which have no rows.
    if (!m_data->readOk) {
        // Both values are put in by a single arg call, so a path that itself contains %2 is not
        // filled in a second time.
        return QCoreApplication::translate("DiffDocument", "読めないファイルです: %1 (%2)")
            .arg(ui::NameDisplayText(m_data->unreadablePath),
                 ReadFailureText(m_data->unreadableReason));
    }
    if (m_data->AnyBinary()) {
        return BinaryNotice(*m_data);
    }
    if (m_data->sameTextOtherEncoding) {
        return QCoreApplication::translate(
                   "DiffDocument", "文字コード (%1 と %2) だけが異なります。文字はすべて同じです")
            .arg(EncodingName(LineSide::New), EncodingName(LineSide::Old));
    }
    return LineEndNotice(m_data->lineEnds);
}

} // namespace viewer
