/*
 * Holds the context menu as constant data: two popups whose texts are marked for translation in
 * the "PopupMenu" context.
 */
#include "res/MenuTemplate.h"

#include "res/ResourceIds.h"

namespace res {

const MenuTemplate& PopupMenuTemplate() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The popups carry no id and are told apart by position, so their order must not
    // change.
    static const MenuTemplate menu{
        IDR_POPUP_MENU,
        {
            {QT_TRANSLATE_NOOP("PopupMenu", "右クリック"),
             {
                 {ID_COPY_LINES, QT_TRANSLATE_NOOP("PopupMenu", "行コピー")},
                 {ID_COPY_REGION, QT_TRANSLATE_NOOP("PopupMenu", "領域コピー")},
                 {kSeparator, ""},
                 {ID_PREV_CHANGE, QT_TRANSLATE_NOOP("PopupMenu", "前を検索")},
                 {ID_NEXT_CHANGE, QT_TRANSLATE_NOOP("PopupMenu", "次を検索")},
             }},
            {QT_TRANSLATE_NOOP("PopupMenu", "右クリック2"),
             {
                 {ID_PROPERTIES, QT_TRANSLATE_NOOP("PopupMenu", "プロパティ")},
                 {ID_COPY_SELECTION_TO_MERGE,
                  QT_TRANSLATE_NOOP("PopupMenu", "選択をマージディレクトリへコピー…")},
             }},
        },
        "PopupMenu"};
    return menu;
}

} // namespace res
