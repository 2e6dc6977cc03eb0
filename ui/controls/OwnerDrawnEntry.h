#pragma once
// The owner-draw rule the image combo and the image list share: an entry (item id 0 or more)
// is painted for the draw-entire and select actions, and the focus action draws the focus
// rectangle on the item with its left edge moved in.
#include "platform/gui/gdi/CDC.h"

template <class Paint>
void DrawOwnerDrawnEntry(const DRAWITEMSTRUCT* item, int focusIndent, Paint paint)
{
    if (!item || static_cast<int>(item->itemID) < 0) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc) return;
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) paint(*dc, *item);
    if (item->itemAction & ODA_FOCUS) {
        CRect focus = item->rcItem;
        focus.left += focusIndent;
        dc->DrawFocusRect(&focus);
    }
}
