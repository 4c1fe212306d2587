/*
 * Describes the two property dialogs as constant data, one for a file pair and one with a merge
 * group added. Small helpers give the controls their shared sizes and anchors, AddGroups lays out
 * a box, labels and values per file, and Dialog puts caption, font and translation context around
 * the finished list. That list sets both tab and drawing order, so where a control is added
 * matters as much as its coordinates.
 */
#include "res/PropertyDlgTemplate.h"

#include "res/ResourceIds.h"

namespace res {

namespace {

using K = ControlKind;

// The four controls carry dialog coordinates, not offsets from the box, so moving a group means
// changing them too; the labels follow y by themselves.
struct FileGroup {
    const char* caption;
    int x, y, w, h; // the group box
    ControlTemplate path, created, modified, size;
};

// The dialogs grow across only: the groups, their path fields and values stretch, the
// buttons keep to the right edge.
ControlTemplate Value(int id, int x, int y, int w) {
    return {id, K::Static, "---", x, y, w, 8, 0, kStretchAcross};
}

ControlTemplate PathEdit(int id, int x, int y) {
    return {id, K::Edit, "", x, y, 175, 14, kBorder | kAutoHScroll | kReadOnly, kStretchAcross};
}

// The text has to be marked with QT_TRANSLATE_NOOP at the call, because the translation tools
// collect literals and cannot see through this parameter.
ControlTemplate Button(int id, const char* text, int x, int y, int w, unsigned style = 0) {
    return {id, K::PushButton, text, x, y, w, 14, style, kAnchorTopRight};
}

// The labels sit at the same places in every group, measured from its top.
void AddLabels(std::vector<ControlTemplate>& controls, int top) {
    // The offsets fit the rows that callers give their values: a top of 7 puts the labels at 21,
    // 36, 51 and 65, beside a path edit at 17 to 31 and values at 36, 52 and 66.
    controls.push_back(
        {IDC_STATIC, K::Static, QT_TRANSLATE_NOOP("CPropertyDlg", "場所"), 15, top + 14, 15, 8});
    controls.push_back(
        {IDC_STATIC, K::Static, QT_TRANSLATE_NOOP("CPropertyDlg", "作成日"), 14, top + 29, 22, 8});
    controls.push_back(
        {IDC_STATIC, K::Static, QT_TRANSLATE_NOOP("CPropertyDlg", "更新日"), 14, top + 44, 22, 8});
    controls.push_back(
        {IDC_STATIC, K::Static, QT_TRANSLATE_NOOP("CPropertyDlg", "サイズ"), 14, top + 58, 20, 8});
}

// The group boxes first, so that what lies in them is drawn above them; then each group's
// edit and values (the edits in group order, which is their tab order).
void AddGroups(std::vector<ControlTemplate>& controls, std::initializer_list<FileGroup> groups) {
    for (const FileGroup& g : groups) {
        controls.push_back(
            {IDC_STATIC, K::GroupBox, g.caption, g.x, g.y, g.w, g.h, 0, kStretchAcross});
    }
    for (const FileGroup& g : groups) {
        AddLabels(controls, g.y);
        controls.insert(controls.end(), {g.path, g.created, g.modified, g.size});
    }
}

// Both dialogs share one context, so equal texts need one translation. It must stay the context
// named in the marks above and below, or the lookup finds nothing.
DialogTemplate Dialog(int id, int width, int height, std::vector<ControlTemplate> controls) {
    return {id,
            QT_TRANSLATE_NOOP("CPropertyDlg", "プロパティ"),
            width,
            height,
            kDialogFontFamilies,
            kDialogPointSize,
            controls,
            "CPropertyDlg"};
}

} // namespace

const DialogTemplate& PropertyDlgTemplate() {
    // The lambda runs once, on the first call, since a const object cannot be filled in steps
    // afterwards.
    static const DialogTemplate dialog = [] {
        // First in the list, so first in the tab order. Its edges at 181 + 50 = 231 and 168 + 14 =
        // 182 leave 7 units to the 238 by 189 window.
        std::vector<ControlTemplate> controls = {Button(
            IDOK, QT_TRANSLATE_NOOP("CPropertyDlg", "閉じる"), 181, 168, 50, kDefaultButton)};
        AddGroups(controls,
                  {{QT_TRANSLATE_NOOP("CPropertyDlg", "新ファイル"), 7, 7, 224, 74,
                    PathEdit(IDC_NEW_PATH, 47, 17), Value(IDC_NEW_CREATED, 51, 36, 169),
                    Value(IDC_NEW_MODIFIED, 51, 52, 169), Value(IDC_NEW_SIZE, 51, 66, 169)},
                   {QT_TRANSLATE_NOOP("CPropertyDlg", "旧ファイル"), 7, 87, 224, 74,
                    PathEdit(IDC_OLD_PATH, 47, 97), Value(IDC_OLD_CREATED, 51, 116, 169),
                    Value(IDC_OLD_MODIFIED, 51, 132, 169), Value(IDC_OLD_SIZE, 51, 146, 169)}});
        return Dialog(IDD_PROPERTY_DIALOG, 238, 189, controls);
    }();
    return dialog;
}

const DialogTemplate& MergePropertyDlgTemplate() {
    static const DialogTemplate dialog = [] {
        std::vector<ControlTemplate> controls = {
            Button(IDOK, QT_TRANSLATE_NOOP("CPropertyDlg", "閉じる"), 182, 260, 50, kDefaultButton),
            Button(IDC_COPY_TO_MERGE, QT_TRANSLATE_NOOP("CPropertyDlg", "上書き"), 115, 237, 50),
            Button(IDC_MERGE_VIEW, QT_TRANSLATE_NOOP("CPropertyDlg", "マージ"), 115, 260, 50)};
        // The first two size values are narrower than the rest: they end at 51 + 124 = 175 and 51
        // + 122 = 173, clear of the comparison buttons that start at 186.
        AddGroups(controls,
                  {{QT_TRANSLATE_NOOP("CPropertyDlg", "新ファイル"), 7, 7, 225, 74,
                    PathEdit(IDC_NEW_PATH, 48, 18), Value(IDC_NEW_CREATED, 51, 36, 169),
                    Value(IDC_NEW_MODIFIED, 51, 52, 169), Value(IDC_NEW_SIZE, 51, 66, 124)},
                   {QT_TRANSLATE_NOOP("CPropertyDlg", "旧ファイル"), 7, 86, 225, 74,
                    PathEdit(IDC_OLD_PATH, 47, 95), Value(IDC_OLD_CREATED, 51, 115, 169),
                    Value(IDC_OLD_MODIFIED, 51, 131, 169), Value(IDC_OLD_SIZE, 51, 145, 122)},
                   {QT_TRANSLATE_NOOP("CPropertyDlg", "マージファイル"), 7, 165, 225, 89,
                    PathEdit(IDC_MERGE_PATH, 46, 176), Value(IDC_MERGE_CREATED, 51, 194, 169),
                    Value(IDC_MERGE_MODIFIED, 51, 210, 169), Value(IDC_MERGE_SIZE, 51, 224, 169)}});
        // The comparison buttons lie inside the new and old boxes, so they come after them. The
        // label ends at 74 + 37 = 111, just left of the overwrite button at 115, and has the same
        // anchor, so the two stay side by side when the window widens.
        controls.insert(controls.end(),
                        {Button(IDC_COMPARE_NEW_MERGE,
                                QT_TRANSLATE_NOOP("CPropertyDlg", "変更確認"), 186, 64, 40),
                         Button(IDC_COMPARE_OLD_MERGE,
                                QT_TRANSLATE_NOOP("CPropertyDlg", "変更確認"), 186, 143, 40),
                         {IDC_STATIC, K::Static, QT_TRANSLATE_NOOP("CPropertyDlg", "新ファイルを"),
                          74, 240, 37, 8, 0, kAnchorTopRight}});
        return Dialog(IDD_MERGE_PROPERTY_DIALOG, 239, 281, controls);
    }();
    return dialog;
}

} // namespace res
