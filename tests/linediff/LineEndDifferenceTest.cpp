/*
 * Checks that ClassifyLineEnds tells a change of lines from a change of line ends or of the final
 * line feed alone. A table gives cases with known answers; then Reference works the answer out
 * slowly from split lines and is held against the function for all pairs of short texts. Both ways
 * try the two texts in either order, as the answer must not depend on it.
 */
#include "linediff/LineEndDifference.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace linediff;

namespace {

using D = LineEndDifference;

TEST(LineEndDifferenceTest, NamesWhatTheLineEndsAloneChange) {
    struct Case {
        std::string newBytes, oldBytes;
        D expected;
    };
    const Case cases[] = {
        {"", "", D::None},
        {"a\r\nb\r\n", "a\r\nb\r\n", D::None},
        {"a\r\nb\r\n", "a\nb\n", D::LineEnds},
        {"a\nb\r\nc\n", "a\r\nb\nc\n", D::LineEnds},
        {"a\nb", "a\nb\n", D::FinalLineFeed},
        {"a\nb\r\n", "a\nb", D::FinalLineFeed},
        {"a\r\nb", "a\nb\n", D::LineEndsAndFinalLineFeed},
        {"a\nb\n", "a\nb\n\n", D::Lines}, // an empty line more
        {"", "\n", D::Lines},             // one empty line against none
        {"a\r\n", "a\r\r\n", D::Lines},   // the first CR is the line's
        {"a\r", "a\r\n", D::Lines},       // a CR without LF is the line's
        {"a\rb\n", "a\nb\n", D::Lines},
        {"a\nb\n", "a\nc\n", D::Lines},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyLineEnds(c.newBytes, c.oldBytes), c.expected)
            << testing::PrintToString(c.newBytes) << " " << testing::PrintToString(c.oldBytes);
        EXPECT_EQ(ClassifyLineEnds(c.oldBytes, c.newBytes), c.expected) << "either way round";
    }
}

// What the two flags mean, read off the text-mode lines themselves.
D Reference(const std::string& a, const std::string& b) {
    if (a == b) {
        return D::None;
    }
    const auto lines = [](const std::string& s) {
        std::vector<std::string> out;
        for (std::string_view line : platform::SplitTextLines(s)) {
            out.emplace_back(line);
        }
        return out;
    };
    // The lines come first: only when they agree do the two lists of line ends below belong to the
    // same lines.
    if (lines(a) != lines(b)) {
        return D::Lines;
    }
    const bool finalDiffers = a.ends_with('\n') != b.ends_with('\n');
    // The same lines: the line ends in order, CR LF or LF.
    const auto ends = [](const std::string& s) {
        std::vector<bool> crLf;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\n') {
                crLf.push_back(i > 0 && s[i - 1] == '\r');
            }
        }
        return crLf;
    };
    const std::vector<bool> endsA = ends(a), endsB = ends(b);
    // A missing final line feed leaves one list shorter, so only the ends both texts have are
    // compared. For "a\r\nb" and "a\nb\n" the lists are {true} and {false, false}: the first end
    // differs and the final feed does too, which gives LineEndsAndFinalLineFeed.
    const size_t both = std::min(endsA.size(), endsB.size());
    const bool lineEnds = !std::equal(endsA.begin(), endsA.begin() + both, endsB.begin());
    // The texts differ although their lines are equal, so when the shared line ends agree, the
    // final line feed must be what differs.
    return lineEnds && finalDiffers ? D::LineEndsAndFinalLineFeed
           : lineEnds               ? D::LineEnds
                                    : D::FinalLineFeed;
}

TEST(LineEndDifferenceTest, AgreesWithTheLinesOfEveryShortText) {
    std::vector<std::string> texts{""};
    for (size_t from = 0; texts.back().size() < 5;) {
        // Only the texts of the round before are extended, so the end is fixed before the loop
        // pushes more. Lengths 0 to 5 give 1 + 3 + 9 + 27 + 81 + 243 = 364 texts.
        const size_t to = texts.size();
        for (size_t i = from; i < to; ++i) {
            for (const char c : {'a', '\r', '\n'}) {
                texts.push_back(texts[i] + c);
            }
        }
        from = to;
    }
    // Behind a long common start too: it is skipped in blocks.
    std::string longStart;
    while (longStart.size() < 300) {
        longStart += "line\r\n";
    }
    for (const std::string& start : {std::string(), longStart}) {
        for (const std::string& a : texts) {
            for (const std::string& b : texts) {
                ASSERT_EQ(ClassifyLineEnds(start + a, start + b), Reference(start + a, start + b))
                    << testing::PrintToString(a) << " " << testing::PrintToString(b);
            }
        }
    }
}

} // namespace
