/*
 * Lays out, as constant data, a dialog with an entry field, a sorted list and buttons to add and
 * delete; it is built on the first call and shared by every caller.
 */
#include "res/PatternDlgTemplate.h"

#include "res/ResourceIds.h"

namespace res {

const DialogTemplate& PatternDlgTemplate() {
    using K = ControlKind;
    // QT_TRANSLATE_NOOP only marks a text for extraction and leaves it unchanged, so the context
    // given to it must equal the last field here, or a lookup under that field finds no
    // translation.
    static const DialogTemplate dialog{
        IDD_PATTERN_DIALOG,
        QT_TRANSLATE_NOOP("CPatternDlg", "拡張子登録"),
        130,
        133,
        kDialogFontFamilies,
        kDialogPointSize,
        {
            {IDOK, K::PushButton, QT_TRANSLATE_NOOP("CPatternDlg", "OK"), 73, 87, 50, 17,
             kDefaultButton},
            {IDCANCEL, K::PushButton, QT_TRANSLATE_NOOP("CPatternDlg", "ｷｬﾝｾﾙ"), 73, 110, 50, 16},
            {IDC_PATTERN_EDIT, K::Edit, "", 7, 7, 57, 16, kBorder | kAutoHScroll},
            {IDC_PATTERN_LIST, K::ListBox, "", 7, 36, 59, 89,
             kSorted | kNotify | kVScroll | kBorder | kNoIntegralHeight},
            {IDC_PATTERN_ADD, K::PushButton, QT_TRANSLATE_NOOP("CPatternDlg", "追加"), 75, 7, 48,
             16},
            {IDC_PATTERN_DELETE, K::PushButton, QT_TRANSLATE_NOOP("CPatternDlg", "削除"), 75, 30,
             48, 16},
        },
        "CPatternDlg"};
    return dialog;
}

} // namespace res
