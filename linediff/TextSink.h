#pragma once

#include <string>
#include <string_view>

// Where a rendered text goes, piece by piece: a file or a pipe takes it as it comes, so
// the whole text need not be held at once.
class CTextSink {
public:
    virtual ~CTextSink() = default;
    virtual void Append(std::string_view bytes) = 0;
};

// Counts the bytes, so that a text can be sized before it is rendered.
class CByteCount final : public CTextSink {
public:
    void Append(std::string_view bytes) override { m_bytes += bytes.size(); }
    size_t Bytes() const { return m_bytes; }

private:
    size_t m_bytes = 0;
};

class CStringSink final : public CTextSink {
public:
    explicit CStringSink(std::string& text) : m_text(text) {}
    void Append(std::string_view bytes) override { m_text += bytes; }

private:
    std::string& m_text;
};
