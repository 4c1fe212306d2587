#include "ui/viewer/DiffDocument.h"
#include "ui/viewer/LinePieces.h"
#include "ui/viewer/ViewerRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace viewer;

namespace {

// A listing with a long line in an encoding: characters of two and three bytes every few
// characters, so that pieces cannot be cut anywhere, and a word at the end.
std::shared_ptr<const DiffData> LongLine(const std::string& unit, int count,
                                         const std::string& end) {
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += unit;
    }
    return DiffDataOfLines(ViewMode::NewOnly, {"short", line + end, "x\x01y"}, {});
}

} // namespace

TEST(LongLines, PartsOfALongLineAreTheWholeLineCutUp) {
    const std::pair<const char*, std::string> units[] = {
        {"UTF-8", "abé日\t"},
        {"Shift_JIS", "ab\x93\xfa\x96\x7b "}, // 日本 and a blank: cut only after an ASCII byte
    };
    for (const auto& [name, unit] : units) {
        const DiffDocument document(LongLine(unit, 40000, "needle"));
        ASSERT_EQ(document.EncodingName(linediff::LineSide::New), name);
        const LinePieces* pieces = document.Pieces(1);
        ASSERT_NE(pieces, nullptr) << name;
        EXPECT_GT(pieces->Count(), 2u) << name;
        EXPECT_EQ(document.Pieces(0), nullptr) << "a short line is decoded whole";
        const QString whole = document.Text(1);
        EXPECT_EQ(document.Length(1), whole.size()) << name;
        for (const qsizetype from :
             {qsizetype(0), qsizetype(10), qsizetype(70000), whole.size() - 3}) {
            const qsizetype to = std::min(whole.size(), from + 100);
            const DiffDocument::Part part = document.TextPart(1, from, to);
            EXPECT_LE(part.start, from) << name;
            EXPECT_EQ(part.text.mid(from - part.start, to - from), whole.mid(from, to - from))
                << name << " from " << from;
            EXPECT_EQ(document.CopyPart(1, from, to), document.CopyText(1).mid(from, to - from));
        }
        // Every piece boundary is crossed by some occurrence of the unit's text.
        const QString crossing = whole.mid(pieces->PositionOf(1) + 15 - 3, 6);
        EXPECT_EQ(document.IndexOf(1, crossing, pieces->PositionOf(1)),
                  whole.indexOf(crossing, pieces->PositionOf(1)))
            << name;
        EXPECT_EQ(document.IndexOf(1, "needle", 0), whole.size() - 6) << name;
        EXPECT_EQ(document.LastIndexOf(1, QString::fromUtf8("ab"), -1), whole.lastIndexOf("ab"));
        EXPECT_EQ(document.LastIndexOf(1, "needle", 100), -1);
        EXPECT_EQ(FindText(document, "needle", {{0, 0}, {0, 0}}),
                  (TextRange{{1, static_cast<int>(whole.size() - 6)},
                             {1, static_cast<int>(whole.size())}}));
    }
}
