#pragma once
// The pop-up choice list of the settings dialogs: entries with a value, a text and an image,
// shown as an owner-drawn menu (CMetroMenu) where the entry whose value is selected is the
// default (bold) item. UI thread.
#include "foundation/containers/MyDWordArray.h"
#include "platform/Collections.h"
#include "platform/CString.h"

class CWnd;

// An entry with this value is a separator line.
inline constexpr DWORD POPUP_ITEM_SEPARATOR = 0xFFFFFE;

class PopupItemList {
public:
    PopupItemList() = default;

    // An entry with string resource textId (translated) and no image; returns its index.
    int AddItem(UINT textId, DWORD value);
    // Opens the list at (x, y), screen coordinates, owned by owner. imageBitmapId is the strip of
    // the entries' images: 0 keeps the menu's own, 0xFFFF shows none; with colours every entry
    // shows the swatch of its image number instead. A choice puts its value into selected and
    // gives TRUE; a tap outside or ESC leaves selected and gives FALSE.
    BOOL TrackPopup(int& selected, CWnd* owner, UINT imageBitmapId, int x, int y);

    CStringArray m_texts;
    CMyDWordArray m_values;
    CUIntArray m_images;  // 1-based image numbers, 0: none
    int m_selected = -1;
    CMyDWordArray m_colors;  // not empty: colour swatches, by image number - 1
};
