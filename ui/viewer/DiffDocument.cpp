#include "ui/viewer/DiffDocument.h"

#include "linediff/CLineColumns.h"

namespace viewer {

namespace {

void ShowControls(QString& text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            text[i] = QChar(static_cast<char16_t>(c == 0x7F ? 0x2421 : 0x2400 + c));
        }
    }
}

} // namespace

DiffDocument::DiffDocument(std::shared_ptr<const DiffData> data) : m_data(std::move(data)) {}

RowKind DiffDocument::Kind(int line) const {
    return line < RowCount() ? m_data->Kind(static_cast<uint32_t>(line)) : RowKind::Listing;
}

std::string DiffDocument::Columns(int line) const {
    if (line < 0 || line >= RowCount()) {
        return std::string();
    }
    const auto row = static_cast<uint32_t>(line);
    switch (m_data->mode) {
    case ViewMode::Difference: {
        const RowPlace place = m_data->Place(row);
        const RunKind kind = place.kind == RowKind::Added     ? RunKind::Added
                             : place.kind == RowKind::Deleted ? RunKind::Deleted
                                                              : RunKind::Common;
        return std::string(CLineColumns::OfRun(kind, place.newLine, place.oldLine).View());
    }
    case ViewMode::NewOnly:
        return std::string(CLineColumns::OfListing(true, row + 1).View());
    default:
        return std::string(CLineColumns::OfListing(false, row + 1).View());
    }
}

std::string_view DiffDocument::FileLine(int line, const SideDecoder*& decoder) const {
    const auto row = static_cast<uint32_t>(line);
    const CLineDiff& diff = m_data->diff;
    switch (m_data->mode) {
    case ViewMode::Difference: {
        const RowPlace place = m_data->Place(row);
        if (place.kind == RowKind::Deleted) {
            decoder = &m_data->oldDecoder;
            return diff.OldLines()[place.oldLine - 1];
        }
        decoder = &m_data->newDecoder;
        return diff.NewLines()[place.newLine - 1];
    }
    case ViewMode::NewOnly:
        decoder = &m_data->newDecoder;
        return diff.NewLines()[row];
    default:
        decoder = &m_data->oldDecoder;
        return diff.OldLines()[row];
    }
}

QString DiffDocument::Text(int line) const {
    return LineText(line, true);
}

QString DiffDocument::CopyText(int line) const {
    return LineText(line, false);
}

QString DiffDocument::LineText(int line, bool pictures) const {
    if (line < 0 || line >= RowCount()) {
        return QString();
    }
    QString text = QString::fromLatin1(Columns(line));
    const qsizetype columns = text.size();
    const SideDecoder* decoder = nullptr;
    const std::string_view bytes = FileLine(line, decoder);
    text += decoder->Decode(bytes);
    if (pictures) {
        ShowControls(text, columns);
    }
    return text;
}

int DiffDocument::WidestColumns() const {
    return m_data ? static_cast<int>(m_data->widestColumns) : 0;
}

QString DiffDocument::EncodingName(bool newSide) const {
    if (!m_data) {
        return QString();
    }
    const ViewMode mode = m_data->mode;
    const bool shown = newSide ? mode == ViewMode::Difference || mode == ViewMode::NewOnly
                               : mode == ViewMode::Difference || mode == ViewMode::OldOnly;
    if (!shown || !m_data->readOk) {
        return QString();
    }
    return newSide ? m_data->newDecoder.EncodingName() : m_data->oldDecoder.EncodingName();
}

} // namespace viewer
