#pragma once

#include <QString>

#include <cstddef>
#include <string>

class QWidget;

namespace ui {

// The longest directory entry a dialog takes over: PATH_MAX.
inline constexpr std::size_t kMaxPathBytes = 4096;

// Taking over a bound text (DDX_Text with DDV_MaxChars): the shown text as bytes into
// member. When it is longer than maxBytes, the validation message is shown through the
// interaction seam, the focus goes to the control, member stays as it was and the result
// is false, so the data exchange stops there.
bool TakeOverText(QWidget& control, const QString& shown, std::size_t maxBytes,
                  std::string& member);

} // namespace ui
