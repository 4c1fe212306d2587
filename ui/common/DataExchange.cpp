/*
 * Stores a control's text in a string if its bytes fit the limit; otherwise it warns, puts the
 * focus back on the control and leaves the string as it was.
 */
#include "ui/common/DataExchange.h"

#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"

#include <QCoreApplication>
#include <QWidget>

namespace ui {

bool TakeOverText(QWidget& control, const QString& shown, std::size_t maxBytes,
                  std::string& member) {
    std::string bytes = TextBytes(shown);
    // Bytes count here, not characters, and exactly maxBytes still passes.
    if (bytes.size() > maxBytes) {
        ShowMessageBox(
            control.window(),
            QCoreApplication::translate("DataExchange", "%1 バイト以内で入力してください。")
                .arg(maxBytes),
            MessageIcon::Warning);
        control.setFocus();
        return false;
    }
    member = std::move(bytes);
    return true;
}

} // namespace ui
