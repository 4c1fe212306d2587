#include "linediff/WordMarks.h"

#include "linediff/WordTokens.h"

#include <algorithm>
#include <span>

namespace linediff {

namespace {

using Tokens = std::span<const WordToken>;

bool SameWord(const WordToken& a, std::string_view aLine, const WordToken& b,
              std::string_view bLine) {
    return a.hash == b.hash && aLine.substr(a.begin, a.Size()) == bLine.substr(b.begin, b.Size());
}

// Appends a token's bytes to the spans, joining it to the last span when they touch.
void Mark(std::vector<ByteSpan>& spans, const WordToken& token) {
    if (!spans.empty() && spans.back().end == token.begin) {
        spans.back().end = token.end;
    } else {
        spans.push_back(ByteSpan{token.begin, token.end});
    }
}

// The classic table of common-subsequence lengths of the words' suffixes, read from the
// front: equal words are kept, else the side whose step keeps the longer common rest
// gives up a word, the new side on a tie.
void MarkMiddle(Tokens newWords, std::string_view newLine, Tokens oldWords,
                std::string_view oldLine, LineMarks& marks) {
    const size_t n = newWords.size();
    const size_t m = oldWords.size();
    if (n * m > kWordMarkCells) {
        for (const WordToken& token : newWords) {
            Mark(marks.newSpans, token);
        }
        for (const WordToken& token : oldWords) {
            Mark(marks.oldSpans, token);
        }
        return;
    }
    // lengths[i][j]: the longest common subsequence of newWords[i..] and oldWords[j..].
    std::vector<uint32_t> lengths((n + 1) * (m + 1), 0);
    const auto at = [m](size_t i, size_t j) { return i * (m + 1) + j; };
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            lengths[at(i, j)] = SameWord(newWords[i], newLine, oldWords[j], oldLine)
                                    ? lengths[at(i + 1, j + 1)] + 1
                                    : std::max(lengths[at(i + 1, j)], lengths[at(i, j + 1)]);
        }
    }
    size_t i = 0;
    size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && SameWord(newWords[i], newLine, oldWords[j], oldLine)) {
            ++i;
            ++j;
        } else if (j == m || (i < n && lengths[at(i + 1, j)] >= lengths[at(i, j + 1)])) {
            Mark(marks.newSpans, newWords[i++]);
        } else {
            Mark(marks.oldSpans, oldWords[j++]);
        }
    }
}

} // namespace

std::optional<LineMarks> MarkWords(std::string_view newLine, std::string_view oldLine) {
    if (newLine.size() > kWordMarkLineLimit || oldLine.size() > kWordMarkLineLimit) {
        return std::nullopt;
    }
    const std::vector<WordToken> newTokens = WordTokens(newLine);
    const std::vector<WordToken> oldTokens = WordTokens(oldLine);
    Tokens newWords(newTokens);
    Tokens oldWords(oldTokens);
    while (!newWords.empty() && !oldWords.empty() &&
           SameWord(newWords.front(), newLine, oldWords.front(), oldLine)) {
        newWords = newWords.subspan(1);
        oldWords = oldWords.subspan(1);
    }
    while (!newWords.empty() && !oldWords.empty() &&
           SameWord(newWords.back(), newLine, oldWords.back(), oldLine)) {
        newWords = newWords.first(newWords.size() - 1);
        oldWords = oldWords.first(oldWords.size() - 1);
    }
    LineMarks marks;
    MarkMiddle(newWords, newLine, oldWords, oldLine, marks);
    return marks;
}

} // namespace linediff
