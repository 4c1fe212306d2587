#include "DiffDocument.h"

#include <charconv>

namespace viewer {

namespace {

// "%5d": right-aligned in five characters; more digits take more room.
void AppendNumber(std::string& text, uint32_t number) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    const auto length = static_cast<size_t>(result.ptr - digits);
    if (length < 5) {
        text.append(5 - length, ' ');
    }
    text.append(digits, length);
}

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
    std::string text;
    if (line < 0 || line >= RowCount()) {
        return text;
    }
    const auto row = static_cast<uint32_t>(line);
    text += ' ';
    switch (m_data->mode) {
    case ViewMode::Difference: {
        const RowPlace place = m_data->Place(row);
        switch (place.kind) {
        case RowKind::Added:
            AppendNumber(text, place.newLine);
            text += " >>>>>";
            break;
        case RowKind::Deleted:
            text += "<<<<< ";
            AppendNumber(text, place.oldLine);
            break;
        default:
            AppendNumber(text, place.newLine);
            text += ' ';
            AppendNumber(text, place.oldLine);
            break;
        }
        break;
    }
    case ViewMode::NewOnly:
        AppendNumber(text, row + 1);
        text += " -----";
        break;
    default:
        text += "----- ";
        AppendNumber(text, row + 1);
        break;
    }
    text += " | ";
    return text;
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
