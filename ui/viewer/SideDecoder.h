#pragma once

#include "platform/TextEncoding.h"

#include <QString>

#include <string_view>

namespace linediff {
class LineList;
}

namespace viewer {

// How the lines of one file are shown: its encoding, judged once on the whole file.
struct SideDecoder {
    platform::TextEncoding encoding = platform::TextEncoding::Utf8;

    QString Decode(std::string_view line) const;
    QString EncodingName() const;
};

// The decoder for a file's lines.
SideDecoder DetectDecoder(const linediff::LineList& lines);

} // namespace viewer
