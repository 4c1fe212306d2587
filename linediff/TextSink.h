#pragma once

#include <string>
#include <string_view>

namespace linediff {

// Where the lines of a rendered text go, one at a time: a file or a pipe takes them as
// they come, so the whole text need not be held at once.
class TextSink {
public:
    virtual ~TextSink() = default;
    // One line of the text: the run marker that stands before it ('a', 'b', 'c', or 0
    // for none), its columns up to and with " | ", and the file's line.
    virtual void Line(char marker, std::string_view columns, std::string_view line) = 0;
};

// Counts the bytes, so that a text can be sized before it is rendered.
class ByteCount final : public TextSink {
public:
    void Line(char marker, std::string_view columns, std::string_view line) override {
        m_bytes += (marker != 0) + columns.size() + line.size() + 1;
    }
    size_t Bytes() const { return m_bytes; }

private:
    size_t m_bytes = 0;
};

// The text itself: each marker right after a line feed, each line ended by one.
class StringSink final : public TextSink {
public:
    explicit StringSink(std::string& text) : m_text(text) {}
    void Line(char marker, std::string_view columns, std::string_view line) override {
        if (marker != 0) {
            m_text += marker;
        }
        m_text += columns;
        m_text += line;
        m_text += '\n';
    }

private:
    std::string& m_text;
};

} // namespace linediff
