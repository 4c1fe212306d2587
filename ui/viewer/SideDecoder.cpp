#include "SideDecoder.h"

#include "CLineList.h"
#include "TextConversion.h"

namespace viewer {

QString SideDecoder::Decode(std::string_view line) const {
    return ui::DecodeLine(line, encoding);
}

QString SideDecoder::EncodingName() const {
    return ui::TextEncodingName(encoding);
}

SideDecoder DetectDecoder(const CLineList& lines) {
    return {platform::DetectTextEncoding(lines.Bytes())};
}

} // namespace viewer
