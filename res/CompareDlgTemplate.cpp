/*
 * Describes the compare window as one table: its size, its fonts and its controls, each with id,
 * kind, text, place, style and the edges it holds to. The table is built once, and every call
 * hands out the same read-only object. The Japanese texts are stored as they stand, since
 * QT_TRANSLATE_NOOP only marks them for extraction. A Qt lookup needs the same context and source
 * text, so the "CCompareDlg" that closes the table has to match the one in the macros.
 */
#include "res/CompareDlgTemplate.h"

#include "res/ProgramVersion.h"
#include "res/ResourceIds.h"

namespace res {

// The window grows from the template's size: the list takes the room, the directory
// fields stretch, and the buttons at the right keep to the right edge.
const DialogTemplate& CompareDlgTemplate() {
    using K = ControlKind;
    // One set of styles for the new, old and merge folder fields, so that a flag changed here
    // changes all three alike.
    constexpr unsigned kDirCombo = kSorted | kVScroll | kAcceptFiles;
    // Places are x, y, width, height, and they leave gaps that the anchors keep. A folder field
    // ends at 7 + 152 = 159 and its button starts at 165; in a window 50 wider they are at 209 and
    // 215, still 6 apart. The list ends at 244 + 71 = 315, above the report button at 322. Entries
    // do not follow the screen from top to bottom: the folder fields come last. Four labels share
    // IDC_STATIC, so a text that must be found by its id needs one of its own, as IDC_STATUS has.
    static const DialogTemplate dialog{
        IDD_COMPARE_DIALOG,
        "DirSift",
        199,
        344,
        kDialogFontFamilies,
        kDialogPointSize,
        {
            {IDC_STATIC, K::Static, QT_TRANSLATE_NOOP("CCompareDlg", "新ディレクトリ"), 7, 7, 40,
             8},
            {IDC_BROWSE_NEW, K::PushButton, QT_TRANSLATE_NOOP("CCompareDlg", "指定"), 165, 19, 27,
             14, 0, kAnchorTopRight},
            {IDC_STATIC, K::Static, QT_TRANSLATE_NOOP("CCompareDlg", "旧ディレクトリ"), 8, 40, 40,
             8},
            {IDC_BROWSE_OLD, K::PushButton, QT_TRANSLATE_NOOP("CCompareDlg", "指定"), 165, 53, 27,
             14, 0, kAnchorTopRight},
            {IDC_STATIC, K::Static, QT_TRANSLATE_NOOP("CCompareDlg", "マージディレクトリ"), 7, 72,
             53, 8},
            {IDC_BROWSE_MERGE, K::PushButton, QT_TRANSLATE_NOOP("CCompareDlg", "指定"), 165, 84, 27,
             14, 0, kAnchorTopRight},
            {IDC_STATIC, K::Static, std::string(kProgramName) + "\n" + kVersionLabel, 37, 142, 77,
             19},
            {IDC_SETTINGS, K::PushButton, QT_TRANSLATE_NOOP("CCompareDlg", "設定"), 141, 146, 50,
             14, 0, kAnchorTopRight, 'P'},
            {IDC_STATUS, K::Static, "Static", 7, 164, 186, 24, kSunken | kNoWordWrap,
             kStretchAcross},
            {IDC_START, K::PushButton, QT_TRANSLATE_NOOP("CCompareDlg", "開始"), 80, 194, 50, 17, 0,
             kAnchorTopRight, 'S'},
            {IDC_STOP, K::PushButton, QT_TRANSLATE_NOOP("CCompareDlg", "中止"), 136, 194, 57, 17, 0,
             kAnchorTopRight, 'T'},
            {IDC_TREE_VIEW, K::PushButton, QT_TRANSLATE_NOOP("CCompareDlg", "ツリー表示"), 7, 214,
             48, 13, 0, kAnchorTopLeft, 'V'},
            {IDC_NAME_FILTER, K::Edit, "", 58, 214, 135, 13, 0, kStretchAcross},
            {IDC_RESULT_FILTERS, K::Static, "", 7, 229, 186, 13, 0, kStretchAcross},
            {IDC_RESULT_LIST, K::ListBox, "", 7, 244, 186, 71,
             kNotify | kVScroll | kAlwaysVScroll | kBorder | kNoIntegralHeight, kStretchBoth},
            {IDC_REPORT, K::PushButton, QT_TRANSLATE_NOOP("CCompareDlg", "一覧表示"), 69, 322, 57,
             17, 0, kAnchorBottom, 'R'},
            {IDC_MERGE_ALL, K::PushButton, QT_TRANSLATE_NOOP("CCompareDlg", "すべてマージ…"), 7,
             194, 70, 17, 0, kAnchorTopLeft, 'E'},
            {IDC_USE_MERGE, K::CheckBox, QT_TRANSLATE_NOOP("CCompareDlg", "指定する"), 110, 70, 42,
             10, 0, kAnchorTopLeft, 'U'},
            {IDC_IGNORE_LINE_ENDS, K::CheckBox,
             QT_TRANSLATE_NOOP("CCompareDlg", "行末の違いを無視"), 92, 6, 100, 10, 0,
             kAnchorTopRight, 'L'},
            // The viewer's line options, for the folder verdict: two rows below the merge
            // folder.
            {IDC_IGNORE_ALL_SPACE, K::CheckBox, QT_TRANSLATE_NOOP("CCompareDlg", "空白を無視"), 7,
             102, 96, 10, 0, kAnchorTopLeft, 'A'},
            {IDC_IGNORE_SPACE_CHANGE, K::CheckBox,
             QT_TRANSLATE_NOOP("CCompareDlg", "空白の量を無視"), 106, 102, 86, 10, 0,
             kAnchorTopLeft, 'G'},
            {IDC_IGNORE_CASE, K::CheckBox, QT_TRANSLATE_NOOP("CCompareDlg", "大文字小文字を無視"),
             7, 115, 96, 10, 0, kAnchorTopLeft, 'C'},
            {IDC_IGNORE_BLANK_LINES, K::CheckBox, QT_TRANSLATE_NOOP("CCompareDlg", "空行を無視"),
             106, 115, 86, 10, 0, kAnchorTopLeft, 'B'},
            {IDC_COMPARE_ARCHIVES, K::CheckBox,
             QT_TRANSLATE_NOOP("CCompareDlg", "アーカイブを展開して比較"), 7, 128, 185, 10, 0,
             kAnchorTopLeft, 'I'},
            {IDC_FIND_MOVES, K::CheckBox, QT_TRANSLATE_NOOP("CCompareDlg", "移動を検出"), 92, 39,
             100, 10, 0, kAnchorTopRight, 'M'},
            {IDC_HIDE_TAKEN, K::CheckBox, QT_TRANSLATE_NOOP("CCompareDlg", "新と同じを隠す"),
             131, 326, 62, 10, 0, kAnchorRight | kAnchorBottom, 'H'},
            {IDC_NEW_DIR, K::ComboDropDown, "", 7, 20, 152, 76, kDirCombo, kStretchAcross},
            {IDC_OLD_DIR, K::ComboDropDown, "", 7, 53, 152, 61, kDirCombo, kStretchAcross},
            {IDC_MERGE_DIR, K::ComboDropDown, "", 7, 84, 152, 61, kDirCombo, kStretchAcross},
        },
        "CCompareDlg"};
    // The static lives until the program ends, so callers may keep the reference. It is built at
    // the first call, because one label joins its text at run time.
    return dialog;
}

} // namespace res
