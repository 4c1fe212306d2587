#pragma once

#include "platform/TextEncoding.h"

#include <QString>
#include <QUrl>

#include <string>
#include <string_view>

namespace ui {

// Bytes (UTF-8 on Linux, possibly not valid) as a text to show. Valid UTF-8 is decoded as
// QFile::decodeName does; every byte that is not part of a valid sequence becomes the
// lone surrogate U+DC00 + byte, so TextBytes gives the same bytes back and a file name
// that is not UTF-8 survives a trip through a widget.
QString DisplayText(std::string_view bytes);

// A path to read, not to edit: its controls shown as escapes (NameEscape::Visible), then
// each component that is not valid UTF-8 decoded as Shift_JIS (CP932, the names of
// archives from Windows) when it decodes without error, else shown with its undecodable
// bytes as \xNN. Never turn this text back into bytes.
QString NameDisplayText(std::string_view name);

// The bytes of a shown text: UTF-8, as QFile::encodeName gives, with the escaped bytes
// of DisplayText restored.
std::string TextBytes(const QString& text);

// One line of a file for display, read in the file's encoding (DetectTextEncoding). No
// byte is lost: a byte that does not decode shows as U+FFFD; only a UTF-8 or UTF-16
// byte-order mark is not shown. A UTF-16 line is one of whole units.
QString DecodeLine(std::string_view line, platform::TextEncoding encoding);

// The encoding's usual name: "UTF-8", "UTF-8 BOM", "UTF-16LE", "UTF-16BE", "Shift_JIS",
// "Latin-1".
QString TextEncodingName(platform::TextEncoding encoding);

// The file URL of a path, built from its bytes (as QUrl::fromLocalFile builds it from a
// text), so a name that is not UTF-8 reaches the desktop intact. A relative path is taken
// from the current directory: a file URL has no relative form.
QUrl LocalFileUrl(const std::string& path);

} // namespace ui
