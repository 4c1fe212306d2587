/*
 * Turns a byte count or a time into the text shown for it, each built from a translated pattern so
 * that a language can reorder its parts. A time or weekday that cannot be shown comes back as an
 * empty text, which callers can test for.
 */
#include "ui/properties/FactTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace properties {

QString FormatSizeText(int64_t size) {
    constexpr int kLastUnit = 4;
    double value = static_cast<double>(size);
    int unit = 0;
    // 1536 becomes 1.5 with unit 1, the K. Past T the value just grows, as kLastUnit keeps the
    // index inside the five letters.
    while (value >= 1024 && unit < kLastUnit) {
        value *= 1.0 / 1024;
        ++unit;
    }
    // Plain bytes have a text of their own (the value is the count), which a translation
    // may shorten.
    if (unit == 0) {
        return QCoreApplication::translate("FactTexts", "%1 byte (%1.00  byte)").arg(size);
    }
    return QCoreApplication::translate("FactTexts", "%1 byte (%2 %3byte)")
        .arg(QString::number(size), QString::number(value, 'f', 2),
             QString(QChar(" KMGT"[unit])));
}

// The date's numbers in a translated pattern (QDateTime's letters, %1 for the weekday).
QString FormatTimeText(time_t time) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(time);
    if (!local.isValid()) {
        return {};
    }
    const QString pattern =
        QCoreApplication::translate("FactTexts", "yyyy 年 M 月 d 日 (%1) HH:mm:ss");
    // Qt counts Monday as 1 and Sunday as 7, so % 7 makes Sunday 0. The name goes in after
    // formatting, or letters such as the d in "Sunday" would be read as date fields.
    return QLocale::c().toString(local, pattern).arg(WeekdayName(local.date().dayOfWeek() % 7));
}

QString WeekdayName(int dayOfWeek) {
    static constexpr const char* kNames[][2] = {
        QT_TRANSLATE_NOOP3("FactTexts", "日", "Sunday"),
        QT_TRANSLATE_NOOP3("FactTexts", "月", "Monday"),
        QT_TRANSLATE_NOOP3("FactTexts", "火", "Tuesday"),
        QT_TRANSLATE_NOOP3("FactTexts", "水", "Wednesday"),
        QT_TRANSLATE_NOOP3("FactTexts", "木", "Thursday"),
        QT_TRANSLATE_NOOP3("FactTexts", "金", "Friday"),
        QT_TRANSLATE_NOOP3("FactTexts", "土", "Saturday"),
    };
    if (dayOfWeek < 0 || dayOfWeek >= 7) {
        return {};
    }
    return QCoreApplication::translate("FactTexts", kNames[dayOfWeek][0], kNames[dayOfWeek][1]);
}

} // namespace properties
