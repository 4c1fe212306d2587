#include "res/PatternDlgTemplate.h"

#include "res/ResourceIds.h"

namespace res {

const DialogTemplate& PatternDlgTemplate() {
    using K = ControlKind;
    static const DialogTemplate dialog{
        IDD_PATTERN_DIALOG,
        "拡張子登録",
        130,
        133,
        kDialogFontFamilies,
        kDialogPointSize,
        {
            {IDOK, K::PushButton, "OK", 73, 87, 50, 17, kDefaultButton},
            {IDCANCEL, K::PushButton, "ｷｬﾝｾﾙ", 73, 110, 50, 16},
            {IDC_PATTERN_EDIT, K::Edit, "", 7, 7, 57, 16, kBorder | kAutoHScroll},
            {IDC_PATTERN_LIST, K::ListBox, "", 7, 36, 59, 89,
             kSorted | kNotify | kVScroll | kBorder | kNoIntegralHeight},
            {IDC_PATTERN_ADD, K::PushButton, "追加", 75, 7, 48, 16},
            {IDC_PATTERN_DELETE, K::PushButton, "削除", 75, 30, 48, 16},
        }};
    return dialog;
}

} // namespace res
