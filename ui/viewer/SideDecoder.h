#pragma once

#include <QString>

#include <string_view>

class CLineList;

namespace viewer {

// How the lines of one file are shown: its encoding, judged once on the whole file.
struct SideDecoder {
    QString encodingName;
    QString (*decode)(std::string_view line) = nullptr;

    QString Decode(std::string_view line) const { return decode(line); }
};

// The decoder for a file's lines.
SideDecoder DetectDecoder(const CLineList& lines);

} // namespace viewer
