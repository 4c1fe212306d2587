#pragma once

#include <QtGlobal> // QT_TRANSLATE_NOOP: the windows translate the texts marked with it

#include <string>
#include <vector>

// A dialog as its resource script describes it: sizes in dialog units, controls in
// template order (which is the tab order), and how each control follows the window when
// it grows. Texts are UTF-8; the visible ones are the source texts of the translations
// (marked with QT_TRANSLATE_NOOP in the template's context).
namespace res {

enum class ControlKind {
    Static,        // LTEXT, a label
    PushButton,    // PUSHBUTTON, DEFPUSHBUTTON (with kDefaultButton)
    CheckBox,      // AUTOCHECKBOX
    ComboDropDown, // COMBOBOX with CBS_DROPDOWN: an editable combo box
    ListBox,       // LISTBOX
    Edit,          // EDITTEXT
    GroupBox,      // GROUPBOX
    TextView,      // the rich edit control: a view the dialog makes itself
};

// The window styles that change how a control looks or behaves here.
enum ControlStyle : unsigned {
    kDefaultButton = 1u << 0,     // BS_DEFPUSHBUTTON
    kSorted = 1u << 1,            // LBS_SORT, CBS_SORT
    kNotify = 1u << 2,            // LBS_NOTIFY
    kVScroll = 1u << 3,           // WS_VSCROLL
    kAlwaysVScroll = 1u << 4,     // LBS_DISABLENOSCROLL: the bar shows even when not needed
    kBorder = 1u << 5,            // WS_BORDER
    kSunken = 1u << 6,            // SS_SUNKEN
    kNoWordWrap = 1u << 7,        // SS_LEFTNOWORDWRAP
    kAutoHScroll = 1u << 8,       // ES_AUTOHSCROLL
    kAcceptFiles = 1u << 9,       // WS_EX_ACCEPTFILES
    kNoIntegralHeight = 1u << 10, // LBS_NOINTEGRALHEIGHT
    kReadOnly = 1u << 11,         // ES_READONLY
    kHScroll = 1u << 12,          // WS_HSCROLL
    kMultiLine = 1u << 13,        // ES_MULTILINE
    kWantReturn = 1u << 14,       // ES_WANTRETURN
};

// The edges of the window that a control's edges keep their distance to, as the window
// grows beyond the template's size. Left and right: the control stretches; right only:
// it moves along; neither: it stays centred in the same proportion. The same across.
enum Anchor : unsigned {
    kAnchorLeft = 1u << 0,
    kAnchorTop = 1u << 1,
    kAnchorRight = 1u << 2,
    kAnchorBottom = 1u << 3,
    kAnchorTopLeft = kAnchorLeft | kAnchorTop,
    kAnchorTopRight = kAnchorRight | kAnchorTop,
    kStretchAcross = kAnchorLeft | kAnchorRight | kAnchorTop,
    kStretchBoth = kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom,
};

struct ControlTemplate {
    int id; // IDC_STATIC (-1) for labels
    ControlKind kind;
    std::string text;
    int x, y, w, h; // dialog units
    unsigned style = 0;
    unsigned anchor = kAnchorTopLeft;
    // The access key of a text that the translation leaves as it is (the source text):
    // it is shown after the text in the Japanese manner, "開始(&S)". A translated text
    // brings its own "&".
    char mnemonic = 0;
};

struct DialogTemplate {
    int id;
    std::string caption;
    int width, height;                     // client area, dialog units
    std::vector<std::string> fontFamilies; // asked for in this order
    int pointSize;
    std::vector<ControlTemplate> controls;
    const char* context = ""; // of its texts' translations
};

// "ＭＳ Ｐゴシック" 9 point of the Windows dialogs, with the metric-compatible and the
// IPA fallback for systems without it.
inline const std::vector<std::string> kDialogFontFamilies = {"ＭＳ Ｐゴシック", "MS PGothic",
                                                             "IPAPGothic"};
inline constexpr int kDialogPointSize = 9;

} // namespace res
