#pragma once
// An owner-drawn list box (LBS_OWNERDRAWFIXED) whose entries carry an image (the low byte of
// the item data) in a column at their left, and one optional marked entry drawn bold with a
// "*" after its text.
//
// The owner subclasses a list box of its dialog and calls SetImageBitmap; entries come with
// AddString and SetItemData. UI thread.
#include "platform/gui/controls/CListBox.h"
#include "platform/gui/gdi/CImageList.h"

class CBitmapList : public CListBox {
public:
    CBitmapList();

    // The strip in images of a scaled 16 pixels (scaled on white; its mask stays when its
    // top-left pixel is the mask colour), and the item height set on the list. Nothing
    // changes when the bitmap cannot be loaded or the image list cannot be made.
    void SetImageBitmap(UINT bitmapId);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

    CImageList m_imageList;
    int m_marked = -1;          // the entry drawn bold with "*"; -1: none
    int m_itemHeight;           // pixels
    bool m_autoDelete = false;  // deleted after its window's last message

protected:
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void PaintEntry(CDC& dc, const DRAWITEMSTRUCT& item);
};
