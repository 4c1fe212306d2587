/*
 * Ties decoding to one encoding per file: DetectDecoder judges it from all the bytes, and Decode
 * then applies it to each line passed in.
 */
#include "ui/viewer/SideDecoder.h"

#include "linediff/LineList.h"
#include "ui/common/TextConversion.h"

using namespace linediff;

namespace viewer {

QString SideDecoder::Decode(std::string_view line) const {
    return ui::DecodeLine(line, encoding);
}

QString SideDecoder::EncodingName() const {
    return ui::TextEncodingName(encoding);
}

SideDecoder DetectDecoder(const LineList& lines) {
    return {platform::DetectTextEncoding(lines.Bytes())};
}

} // namespace viewer
