#pragma once

// The resource numbers of the dialogs, their controls, the menu and the icon.
namespace res {

inline constexpr int IDC_STATIC = -1;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

inline constexpr int IDR_MAINFRAME = 128; // group icon 128
inline constexpr int IDR_POPUP_MENU = 129;

// Commands of menu 129; the viewer's buttons carry the numbers of the two jumps.
inline constexpr int ID_COPY_LINES = 32771;
inline constexpr int ID_COPY_REGION = 32772;
inline constexpr int ID_NEXT_CHANGE = 32773;
inline constexpr int ID_PREV_CHANGE = 32774;
inline constexpr int ID_PROPERTIES = 32775;
inline constexpr int ID_COPY_SELECTION_TO_MERGE = 32776;

// Main dialog.
inline constexpr int IDD_COMPARE_DIALOG = 102;
inline constexpr int IDC_NEW_DIR = 1000;
inline constexpr int IDC_BROWSE_NEW = 1001;
inline constexpr int IDC_OLD_DIR = 1002;
inline constexpr int IDC_BROWSE_OLD = 1003;
inline constexpr int IDC_MERGE_DIR = 1004;
inline constexpr int IDC_BROWSE_MERGE = 1005;
inline constexpr int IDC_SETTINGS = 1006;
inline constexpr int IDC_START = 1007;
inline constexpr int IDC_STOP = 1008;
inline constexpr int IDC_RESULT_LIST = 1009;
inline constexpr int IDC_REPORT = 1010;
inline constexpr int IDC_STATUS = 1011;
inline constexpr int IDC_USE_MERGE = 1016;
inline constexpr int IDC_IGNORE_LINE_ENDS = 1044;
inline constexpr int IDC_HIDE_TAKEN = 1045;
// Deleted and added files that are one file moved are listed as one entry.
inline constexpr int IDC_FIND_MOVES = 1046;
inline constexpr int IDC_MERGE_ALL = 1047;
// The result's filters, the name filter and the switch between list and tree.
inline constexpr int IDC_RESULT_FILTERS = 1048;
inline constexpr int IDC_NAME_FILTER = 1049;
inline constexpr int IDC_TREE_VIEW = 1050;

// Pattern dialog.
inline constexpr int IDD_PATTERN_DIALOG = 103;
inline constexpr int IDC_PATTERN_EDIT = 1009;
inline constexpr int IDC_PATTERN_LIST = 1011;
inline constexpr int IDC_PATTERN_ADD = 1012;
inline constexpr int IDC_PATTERN_DELETE = 1013;

// Difference viewer.
inline constexpr int IDD_DIFFVIEW_DIALOG = 104;
inline constexpr int IDC_DIFF_EDIT = 1013;
inline constexpr int IDC_NEW_ROOT = 1017;
inline constexpr int IDC_OLD_ROOT = 1018;
inline constexpr int IDC_SEARCH_TEXT = 1029;
inline constexpr int IDC_SEARCH = 1030;
// The switch between the one-column and the two-column view.
inline constexpr int IDC_SIDE_BY_SIDE = 1031;
// The encoding each side was read in, beside its root.
inline constexpr int IDC_NEW_ENCODING = 1032;
inline constexpr int IDC_OLD_ENCODING = 1033;
// What counts as a difference between lines (diff's -w, -b, -i, -B).
inline constexpr int IDC_IGNORE_ALL_SPACE = 1040;
inline constexpr int IDC_IGNORE_SPACE_CHANGE = 1041;
inline constexpr int IDC_IGNORE_CASE = 1042;
inline constexpr int IDC_IGNORE_BLANK_LINES = 1043;

// Properties dialogs: the two-file dialog has the new and the old group, the three-file
// dialog the merge group and its buttons as well.
inline constexpr int IDD_PROPERTY_DIALOG = 131;
inline constexpr int IDD_MERGE_PROPERTY_DIALOG = 132;
inline constexpr int IDC_NEW_PATH = 1012;
inline constexpr int IDC_NEW_CREATED = 1013;
inline constexpr int IDC_NEW_MODIFIED = 1014;
inline constexpr int IDC_NEW_SIZE = 1015;
inline constexpr int IDC_OLD_CREATED = 1016;
inline constexpr int IDC_OLD_MODIFIED = 1017;
inline constexpr int IDC_OLD_SIZE = 1018;
inline constexpr int IDC_OLD_PATH = 1019;
inline constexpr int IDC_MERGE_CREATED = 1020;
inline constexpr int IDC_MERGE_MODIFIED = 1021;
inline constexpr int IDC_MERGE_SIZE = 1022;
inline constexpr int IDC_MERGE_PATH = 1023;
inline constexpr int IDC_COPY_TO_MERGE = 1024;
inline constexpr int IDC_COMPARE_NEW_MERGE = 1033;
inline constexpr int IDC_COMPARE_OLD_MERGE = 1034;
// Opens the merge view on the three files.
inline constexpr int IDC_MERGE_VIEW = 1035;

} // namespace res
