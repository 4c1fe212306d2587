#include "res/DiffViewDlgTemplate.h"

#include "res/ResourceIds.h"

namespace res {

const DialogTemplate& DiffViewDlgTemplate() {
    using K = ControlKind;
    constexpr unsigned kRootEdit = kReadOnly | kBorder | kAutoHScroll;
    static const DialogTemplate dialog{
        IDD_DIFFVIEW_DIALOG,
        "diff",
        414,
        432,
        kDialogFontFamilies,
        kDialogPointSize,
        {
            {IDC_SEARCH_TEXT, K::Edit, "", 271, 19, 61, 14, kBorder | kAutoHScroll},
            {IDC_NEW_ROOT, K::Edit, "", 41, 7, 165, 13, kRootEdit},
            {IDC_DIFF_EDIT, K::TextView, "", 7, 50, 406, 382,
             kMultiLine | kReadOnly | kWantReturn | kAlwaysVScroll | kVScroll | kHScroll | kBorder},
            {IDC_OLD_ROOT, K::Edit, "", 41, 25, 165, 13, kRootEdit},
            {IDC_STATIC, K::Static, "追加 >>>", 9, 10, 27, 8},
            {IDC_STATIC, K::Static, "削除<<<", 9, 26, 25, 8},
            {ID_PREV_CHANGE, K::PushButton, "↑", 221, 19, 15, 14},
            {ID_NEXT_CHANGE, K::PushButton, "↓", 240, 19, 15, 14},
            {IDC_SIDE_BY_SIDE, K::PushButton, "並べて表示", 221, 3, 48, 14},
            {IDC_SEARCH, K::PushButton, "検索", 337, 19, 18, 14},
        }};
    return dialog;
}

} // namespace res
