#include "SideDecoder.h"

#include "CLineList.h"

namespace viewer {

namespace {

QString DecodeUtf8(std::string_view line) {
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

} // namespace

SideDecoder DetectDecoder(const CLineList&) {
    return {QStringLiteral("UTF-8"), &DecodeUtf8};
}

} // namespace viewer
