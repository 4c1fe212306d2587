/*
 * Checks the chain that finds what changed inside changed lines: splitting a line into words,
 * marking the words two lines do not share, pairing new lines with old ones, and doing both for a
 * block of a diff. The tests climb in that order, so a failure in the splitting tends to show
 * again in the tests below it. Words and Marked turn tokens and byte spans into readable strings,
 * so that the expectations can be written as text; the later tests compare partner indexes, blocks
 * and spans directly.
 */
#include "linediff/WordMarks.h"
#include "linediff/BlockMarks.h"
#include "linediff/LinePairing.h"
#include "linediff/WordTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace linediff;

namespace {

// The words of a line joined by "|".
std::string Words(std::string_view line) {
    std::string joined;
    // An empty line has no tokens and gives an empty string; the bar goes before each token but
    // the first.
    for (const WordToken& token : WordTokens(line)) {
        joined += (joined.empty() ? "" : "|") + std::string(line.substr(token.begin, token.Size()));
    }
    return joined;
}

// The marked parts of a line, each in brackets.
std::string Marked(std::string_view line, const std::vector<ByteSpan>& spans) {
    std::string shown;
    // The first byte not yet shown. The spans must be in rising order and must not overlap: a span
    // that began before this byte would make the unsigned difference below wrap around.
    uint32_t at = 0;
    for (const ByteSpan& span : spans) {
        shown += line.substr(at, span.begin - at);
        shown += "[" + std::string(line.substr(span.begin, span.end - span.begin)) + "]";
        at = span.end;
    }
    return shown + std::string(line.substr(at));
}

} // namespace

// A run of letters and digits is one word, accented letters included, and a run of blanks is one
// word even where spaces and tabs mix. Punctuation stands alone, so "--" is two words, and so does
// each kanji and kana, as no blanks part them.
TEST(WordTokens, LettersAndDigitsBlanksAndSingleCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"freedom of use, not price", "freedom| |of| |use|,| |not| |price"},
        {"x1=y2  \t+3", "x1|=|y2|  \t|+|3"},
        {"café naïve", "café| |naïve"},
        {"日本語のテキスト", "日|本|語|の|テ|キ|ス|ト"},
        {"a\u3000b", "a|\u3000|b"},
        {"a\xff\xfe b", "a|\xff|\xfe| |b"}, // bytes that are not UTF-8 stand alone
        {"\xc3", "\xc3"},                   // a character cut off
        {"a_b--c", "a|_|b|-|-|c"},
    };
    for (const auto& [line, words] : cases) {
        EXPECT_EQ(Words(line), words) << line;
    }
}

// Differing words that lie side by side share one span: "[ of use]" covers four tokens, two blanks
// and two words. In the reordered case the longest common part is "b c", three tokens, so each
// line has its "a" marked together with the blank next to it. A word that differs in one letter is
// marked whole.
TEST(WordMarks, MarkTheWordsThatDiffer) {
    struct Case {
        const char* name;
        std::string newLine, oldLine;
        std::string newMarked, oldMarked;
    };
    const Case cases[] = {
        {"words inserted", "freedom of use, not price", "freedom, not price",
         "freedom[ of use], not price", "freedom, not price"},
        {"a word changed", "the quick brown fox", "the quick red fox", "the quick [brown] fox",
         "the quick [red] fox"},
        {"blanks only", "a  b\tc", "a b c", "a[  ]b[\t]c", "a[ ]b[ ]c"},
        {"reordered", "b c a", "a b c", "b c[ a]", "[a ]b c"},
        {"equal", "same", "same", "same", "same"},
        {"all different", "abc", "xyz", "[abc]", "[xyz]"},
        {"empty against text", "", "text here", "", "[text here]"},
        {"a kanji changed", "日本語の文", "日本人の文", "日本[語]の文", "日本[人]の文"},
        {"one letter of a word", "colour = 1;", "color = 1;", "[colour] = 1;", "[color] = 1;"},
    };
    for (const Case& c : cases) {
        const std::optional<LineMarks> marks = MarkWords(c.newLine, c.oldLine);
        ASSERT_TRUE(marks) << c.name;
        EXPECT_EQ(Marked(c.newLine, marks->newSpans), c.newMarked) << c.name;
        EXPECT_EQ(Marked(c.oldLine, marks->oldSpans), c.oldMarked) << c.name;
    }
}

TEST(WordMarks, LongLinesAreNotComparedAndWideMiddlesAreMarkedWhole) {
    // A line of exactly the limit is still compared. One byte more, on either side, gives no marks
    // at all, which differs from marks with empty span lists.
    const std::string limit(kWordMarkLineLimit, 'x');
    EXPECT_TRUE(MarkWords(limit, "x"));
    EXPECT_FALSE(MarkWords(limit + "y", "x"));
    EXPECT_FALSE(MarkWords("x", limit + "y"));

    // 300 words that differ on each side: past the table's cells, the common "k" words in
    // the middle are marked with the rest, but the common ends ("begin ", " k end") are not.
    std::string newLine = "begin";
    std::string oldLine = "begin";
    for (int i = 0; i < 300; ++i) {
        newLine += " n" + std::to_string(i) + " k";
        oldLine += " o" + std::to_string(i) + " k";
    }
    newLine += " end";
    oldLine += " end";
    const std::optional<LineMarks> marks = MarkWords(newLine, oldLine);
    ASSERT_TRUE(marks);
    ASSERT_EQ(marks->newSpans.size(), 1u);
    // "begin " is 6 bytes and " k end" is 6 bytes, so the single span runs from byte 6 to 6 bytes
    // before the end of the line.
    EXPECT_EQ(marks->newSpans[0], (ByteSpan{6, static_cast<uint32_t>(newLine.size() - 6)}));
    ASSERT_EQ(marks->oldSpans.size(), 1u);
}

TEST(LinePairing, AlikeLinesPairInOrderByLikeness) {
    struct Case {
        const char* name;
        std::vector<std::string_view> newLines, oldLines;
        std::vector<uint32_t> partners;
    };
    constexpr uint32_t none = kNoPartner;
    const Case cases[] = {
        {"one to one", {"int a = 1;"}, {"int a = 2;"}, {0}},
        {"unlike lines stay apart", {"return total;"}, {"while (x) {"}, {none}},
        {"an inserted line between edits",
         {"first line of text", "a line that is new", "third line of text"},
         {"first line of the text", "third line of the text"},
         {0, none, 1}},
        {"the better partner further down",
         {"alpha beta gamma delta"},
         {"something else entirely", "alpha beta gamma epsilon"},
         {1}},
        {"pairs never cross",
         {"one two three", "four five six"},
         {"four five six seven", "one two three four"},
         {1, none}},
        {"blank lines pair with nothing", {"", "   "}, {"", "  "}, {none, none}},
        {"more old lines than new", {"b1 b2 b3"}, {"a1 a2 a3", "b1 b2 b4", "c1 c2 c3"}, {1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PairLines(c.newLines, c.oldLines), c.partners) << c.name;
    }
    // 65536 is the score of two lines with the same words, so scores are whole numbers on that
    // scale.
    EXPECT_EQ(LineLikeness("a b c", "c b a"), 65536u) << "the words, not their order";
    EXPECT_EQ(LineLikeness("", "a"), 0u);
}

// New line i equals old line i - 1 for every i from 1 on, so pairing by likeness would shift all
// partners by one. Partners equal to their own index therefore prove that the position rule was
// used.
TEST(LinePairing, LargeBlocksPairByPosition) {
    std::vector<std::string> newText, oldText;
    for (int i = 0; i < 120; ++i) {
        newText.push_back("line " + std::to_string(i) + " of the new text");
        oldText.push_back("line " + std::to_string(i + 1) + " of the new text");
    }
    oldText.push_back("an extra line");
    const std::vector<std::string_view> newLines(newText.begin(), newText.end());
    const std::vector<std::string_view> oldLines(oldText.begin(), oldText.end());
    // Both byte totals are 0 here, so 120 by 121 lines are enough on their own to switch to
    // pairing by position. The two calls below keep 20 by 20 lines and change only the totals,
    // which shows that length alone can switch it too.
    ASSERT_TRUE(PairsByPosition(newLines.size(), 0, oldLines.size(), 0));
    EXPECT_FALSE(PairsByPosition(20, 20 * 80, 20, 20 * 80)) << "a paragraph";
    EXPECT_TRUE(PairsByPosition(20, 20 * 60000, 20, 20 * 60000)) << "a paragraph of long lines";
    const std::vector<uint32_t> partners = PairLines(newLines, oldLines);
    for (uint32_t i = 0; i < partners.size(); ++i) {
        EXPECT_EQ(partners[i], i) << "by likeness line i would go with old line i - 1";
    }
}

TEST(BlockMarks, BlocksAreTheChangesBetweenCommonRuns) {
    const std::vector<DiffRun> runs = {
        {RunKind::Common, 0, 0, 2}, {RunKind::Added, 2, 2, 3},  {RunKind::Deleted, 5, 2, 1},
        {RunKind::Added, 5, 3, 1},  {RunKind::Common, 6, 3, 1}, {RunKind::Deleted, 7, 4, 2},
    };
    // A block holds its first run, its number of runs, its new and old start, and its new and old
    // line counts. Runs 1 to 3 add 3 and 1 lines and delete 1, hence {1, 3, {2, 2}, {4, 1}}; run 5
    // only deletes, hence the new count of 0.
    EXPECT_EQ(ChangeBlocks(runs),
              (std::vector<ChangeBlock>{{1, 3, {2, 2}, {4, 1}}, {5, 1, {7, 4}, {0, 2}}}));

    const std::vector<std::string_view> newLines = {"a new line", "int x = 10;"};
    const std::vector<std::string_view> oldLines = {"int x = 9;"};
    const BlockMarks marks = MarkBlock(newLines, oldLines);
    EXPECT_TRUE(marks.newMarks[0].empty()) << "no partner";
    // "int x = " takes 8 bytes, so "10" is bytes 8 to 10 and "9" is bytes 8 to 9, with the end not
    // included.
    EXPECT_EQ(marks.newMarks[1], (std::vector<ByteSpan>{{8, 10}}));
    EXPECT_EQ(marks.oldMarks[0], (std::vector<ByteSpan>{{8, 9}}));
}
