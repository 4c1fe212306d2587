/*
 * Describes the difference viewer as constant data, built on the first call and shared by every
 * later one. The rows stand in tab order, not in the order seen on screen, so moving a row changes
 * how the keyboard walks through the window. Marked texts are translated under the context at the
 * end of the table, which has to match the one in each mark.
 */
#include "res/DiffViewDlgTemplate.h"

#include "res/ResourceIds.h"

namespace res {

// The root fields stretch as the window grows, each with its file's encoding beside it;
// the jumps and the search keep to the right edge. The text fills the rest (the window
// places it).
const DialogTemplate& DiffViewDlgTemplate() {
    using K = ControlKind;
    // For the two root fields, which show a path but take no typing; the search field leaves out
    // kReadOnly.
    constexpr unsigned kRootEdit = kReadOnly | kBorder | kAutoHScroll;
    // A root field ends at 45 + 121 = 166 and its encoding label starts at 169. The label keeps to
    // the right edge while the field stretches, so the 3 units between them remain. Rows without
    // an anchor, such as the check boxes, stay at the top left.
    static const DialogTemplate dialog{
        IDD_DIFFVIEW_DIALOG,
        "diff",
        414,
        432,
        kDialogFontFamilies,
        kDialogPointSize,
        {
            {IDC_SEARCH_TEXT, K::Edit, "", 271, 19, 61, 14, kBorder | kAutoHScroll,
             kAnchorTopRight},
            {IDC_NEW_ROOT, K::Edit, "", 45, 7, 121, 13, kRootEdit, kStretchAcross},
            {IDC_DIFF_EDIT, K::TextView, "", 7, 50, 406, 382,
             kMultiLine | kReadOnly | kWantReturn | kAlwaysVScroll | kVScroll | kHScroll | kBorder,
             kStretchBoth},
            {IDC_OLD_ROOT, K::Edit, "", 45, 25, 121, 13, kRootEdit, kStretchAcross},
            {IDC_STATIC, K::Static, QT_TRANSLATE_NOOP("CDiffViewDlg", "追加 >>>"), 9, 10, 27, 8},
            {IDC_STATIC, K::Static, QT_TRANSLATE_NOOP("CDiffViewDlg", "削除<<<"), 9, 26, 25, 8},
            {IDC_NEW_ENCODING, K::Static, "", 169, 10, 50, 8, 0, kAnchorTopRight},
            {IDC_OLD_ENCODING, K::Static, "", 169, 26, 50, 8, 0, kAnchorTopRight},
            {ID_PREV_CHANGE, K::PushButton, "↑", 221, 19, 15, 14, 0, kAnchorTopRight},
            {ID_NEXT_CHANGE, K::PushButton, "↓", 240, 19, 15, 14, 0, kAnchorTopRight},
            {IDC_SIDE_BY_SIDE, K::PushButton, QT_TRANSLATE_NOOP("CDiffViewDlg", "並べて表示"), 221,
             3, 48, 14, 0, kAnchorTopRight},
            {IDC_SEARCH, K::PushButton, QT_TRANSLATE_NOOP("CDiffViewDlg", "検索"), 337, 19, 18, 14,
             0, kAnchorTopRight},
            {IDC_IGNORE_ALL_SPACE, K::CheckBox, QT_TRANSLATE_NOOP("CDiffViewDlg", "空白を無視"), 41,
             41, 78, 10},
            {IDC_IGNORE_SPACE_CHANGE, K::CheckBox,
             QT_TRANSLATE_NOOP("CDiffViewDlg", "空白の量を無視"), 123, 41, 92, 10},
            {IDC_IGNORE_CASE, K::CheckBox, QT_TRANSLATE_NOOP("CDiffViewDlg", "大文字小文字を無視"),
             219, 41, 92, 10},
            {IDC_IGNORE_BLANK_LINES, K::CheckBox, QT_TRANSLATE_NOOP("CDiffViewDlg", "空行を無視"),
             315, 41, 78, 10},
        },
        "CDiffViewDlg"};
    // Callers share this one object and may hold the reference until the program ends.
    return dialog;
}

} // namespace res
