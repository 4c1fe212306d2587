#include "ui/viewer/DiffDocument.h"

#include "linediff/CLineColumns.h"
#include "ui/common/TextConversion.h"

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

// "1,234,567 バイト"
QString SizeText(uint64_t size) {
    QString digits = QString::number(size);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, u',');
    }
    return digits + QStringLiteral(" バイト");
}

QString BinaryNotice(const DiffData& data) {
    const BinarySide& newSide = data.newBinary;
    const BinarySide& oldSide = data.oldBinary;
    if (data.mode != ViewMode::Difference) {
        const BinarySide& side = data.mode == ViewMode::NewOnly ? newSide : oldSide;
        return QStringLiteral("バイナリファイルです (%1)").arg(SizeText(side.size));
    }
    const QString verdict = data.bytesEqual ? QStringLiteral("内容は同じです")
                                            : QStringLiteral("内容が異なります");
    if (newSide.binary && oldSide.binary) {
        return QStringLiteral("どちらもバイナリファイルです (新 %1、旧 %2)。%3")
            .arg(SizeText(newSide.size), SizeText(oldSide.size), verdict);
    }
    const BinarySide& binary = newSide.binary ? newSide : oldSide;
    return QStringLiteral("%1ファイルはバイナリファイルです (%2)。%3")
        .arg(newSide.binary ? QStringLiteral("新しい") : QStringLiteral("古い"),
             SizeText(binary.size), verdict);
}

QString LineEndNotice(LineEndDifference difference) {
    switch (difference) {
    case LineEndDifference::LineEnds:
        return QStringLiteral("行末 (CR LF と LF) だけが異なります。行はすべて同じです");
    case LineEndDifference::FinalLineFeed:
        return QStringLiteral("最後の行末の有無だけが異なります。行はすべて同じです");
    case LineEndDifference::LineEndsAndFinalLineFeed:
        return QStringLiteral(
            "行末 (CR LF と LF) と最後の行末の有無だけが異なります。行はすべて同じです");
    case LineEndDifference::None:
    case LineEndDifference::Lines:
        break;
    }
    return QString();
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
    const bool shown = newSide ? ShowsNewSide(mode) : ShowsOldSide(mode);
    if (!shown || !m_data->readOk) {
        return QString();
    }
    if ((newSide ? m_data->newBinary : m_data->oldBinary).binary) {
        return QStringLiteral("バイナリ");
    }
    return newSide ? m_data->newDecoder.EncodingName() : m_data->oldDecoder.EncodingName();
}

QString DiffDocument::Notice() const {
    if (!m_data) {
        return QString();
    }
    if (!m_data->readOk) {
        return QStringLiteral("読めないファイルです: %1 (%2)")
            .arg(ui::NameDisplayText(m_data->unreadablePath),
                 QString::fromLocal8Bit(m_data->unreadableReason));
    }
    if (m_data->AnyBinary()) {
        return BinaryNotice(*m_data);
    }
    if (m_data->sameTextOtherEncoding) {
        return QStringLiteral("文字コード (%1 と %2) だけが異なります。文字はすべて同じです")
            .arg(EncodingName(true), EncodingName(false));
    }
    return LineEndNotice(m_data->lineEnds);
}

} // namespace viewer
