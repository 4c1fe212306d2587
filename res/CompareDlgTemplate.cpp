#include "res/CompareDlgTemplate.h"

#include "res/ProgramVersion.h"
#include "res/ResourceIds.h"

namespace res {

const DialogTemplate& CompareDlgTemplate() {
    using K = ControlKind;
    constexpr unsigned kDirCombo = kSorted | kVScroll | kAcceptFiles;
    static const DialogTemplate dialog{
        IDD_COMPARE_DIALOG,
        "DirSift",
        199,
        307,
        kDialogFontFamilies,
        kDialogPointSize,
        {
            {IDC_STATIC, K::Static, "新ディレクトリ", 7, 7, 40, 8},
            {IDC_BROWSE_NEW, K::PushButton, "指定", 165, 19, 27, 14},
            {IDC_STATIC, K::Static, "旧ディレクトリ", 8, 40, 40, 8},
            {IDC_BROWSE_OLD, K::PushButton, "指定", 165, 53, 27, 14},
            {IDC_STATIC, K::Static, "マージディレクトリ", 7, 72, 53, 8},
            {IDC_BROWSE_MERGE, K::PushButton, "指定", 165, 84, 27, 14},
            {IDC_STATIC, K::Static, std::string(kProgramName) + "\n" + kVersionLabel, 37, 105, 77,
             19},
            {IDC_SETTINGS, K::PushButton, "設定", 141, 109, 50, 14},
            {IDC_STATUS, K::Static, "Static", 7, 127, 186, 24, kSunken | kNoWordWrap},
            {IDC_START, K::PushButton, "開始", 66, 157, 57, 17},
            {IDC_STOP, K::PushButton, "中止", 136, 157, 57, 17},
            {IDC_RESULT_LIST, K::ListBox, "", 7, 178, 186, 100,
             kNotify | kVScroll | kAlwaysVScroll | kBorder | kNoIntegralHeight},
            {IDC_REPORT, K::PushButton, "一覧表示", 69, 285, 57, 17},
            {IDC_USE_MERGE, K::CheckBox, "指定する", 110, 70, 42, 10},
            {IDC_NEW_DIR, K::ComboDropDown, "", 7, 20, 152, 76, kDirCombo},
            {IDC_OLD_DIR, K::ComboDropDown, "", 7, 53, 152, 61, kDirCombo},
            {IDC_MERGE_DIR, K::ComboDropDown, "", 7, 84, 152, 61, kDirCombo},
        }};
    return dialog;
}

} // namespace res
