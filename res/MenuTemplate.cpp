#include "res/MenuTemplate.h"

#include "res/ResourceIds.h"

namespace res {

const MenuTemplate& PopupMenuTemplate() {
    static const MenuTemplate menu{IDR_POPUP_MENU,
                                   {
                                       {"右クリック",
                                        {
                                            {ID_COPY_LINES, "行コピー"},
                                            {ID_COPY_REGION, "領域コピー"},
                                            {kSeparator, ""},
                                            {ID_PREV_CHANGE, "前を検索"},
                                            {ID_NEXT_CHANGE, "次を検索"},
                                        }},
                                       {"右クリック2",
                                        {
                                            {ID_PROPERTIES, "プロパティ"},
                                        }},
                                   }};
    return menu;
}

} // namespace res
