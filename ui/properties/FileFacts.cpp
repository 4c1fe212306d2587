#include "ui/properties/FileFacts.h"

#include "platform/FileInfo.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/TextConversion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace properties {

namespace {

void SetValue(QWidget& dialog, int id, const QString& text) {
    if (!text.isEmpty()) {
        auto* label = ui::control<QLabel>(dialog, id);
        label->setText(text);
        ui::WidenToText(*label);
    }
}

} // namespace

QString PropertiesTitle(const std::string& relPath) {
    const size_t slash = relPath.rfind('/');
    const std::string name = slash == std::string::npos ? relPath : relPath.substr(slash + 1);
    return QCoreApplication::translate("FileFacts", "\"%1\" のプロパティ")
        .arg(ui::NameDisplayText(name));
}

QString FormatSizeText(int64_t size) {
    constexpr int kLastUnit = 4;
    double value = static_cast<double>(size);
    int unit = 0;
    while (value >= 1024 && unit < kLastUnit) {
        value *= 1.0 / 1024;
        ++unit;
    }
    return QCoreApplication::translate("FileFacts", "%1 byte (%2 %3byte)")
        .arg(QString::number(size), QString::number(value, 'f', 2), QString(QChar(" KMGT"[unit])));
}

// The date's numbers in a translated pattern (QDateTime's letters, %1 for the weekday).
QString FormatTimeText(time_t time) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(time);
    if (!local.isValid()) {
        return {};
    }
    const QString pattern =
        QCoreApplication::translate("FileFacts", "yyyy 年 M 月 d 日 (%1) HH:mm:ss");
    return QLocale::c().toString(local, pattern).arg(WeekdayName(local.date().dayOfWeek() % 7));
}

QString WeekdayName(int dayOfWeek) {
    static constexpr const char* kNames[][2] = {
        QT_TRANSLATE_NOOP3("FileFacts", "日", "Sunday"),
        QT_TRANSLATE_NOOP3("FileFacts", "月", "Monday"),
        QT_TRANSLATE_NOOP3("FileFacts", "火", "Tuesday"),
        QT_TRANSLATE_NOOP3("FileFacts", "水", "Wednesday"),
        QT_TRANSLATE_NOOP3("FileFacts", "木", "Thursday"),
        QT_TRANSLATE_NOOP3("FileFacts", "金", "Friday"),
        QT_TRANSLATE_NOOP3("FileFacts", "土", "Saturday"),
    };
    if (dayOfWeek < 0 || dayOfWeek >= 7) {
        return {};
    }
    return QCoreApplication::translate("FileFacts", kNames[dayOfWeek][0], kNames[dayOfWeek][1]);
}

bool ShowFileFacts(QWidget& dialog, const FactControls& controls, const std::string& fullPath) {
    auto* edit = ui::control<QLineEdit>(dialog, controls.path);
    edit->setText(ui::NameDisplayText(fullPath));
    edit->setCursorPosition(0);
    const std::optional<platform::FileInfo> info = platform::GetFileInfo(fullPath);
    if (!info) {
        return false;
    }
    SetValue(dialog, controls.size, FormatSizeText(info->size));
    if (info->creationTime) {
        SetValue(dialog, controls.created, FormatTimeText(*info->creationTime));
    }
    SetValue(dialog, controls.modified, FormatTimeText(info->lastWriteTime));
    return true;
}

} // namespace properties
