#pragma once
// CImagelistButton: a button that shows one image of an image strip on its background ("<img>"
// items of a dialog, and "<imgbt>", a command's image with a hand cursor). The image list is
// built at the first paint from m_imageBitmapId for the background and the image size, and
// again after the size changed. Clicks are the standard button's: BN_CLICKED to the parent.
// UI thread.
#include "foundation/gui/CNewImageList.h"
#include "platform/gui/controls/CButton.h"

class CImagelistButton : public CButton {
public:
    // Alignment flags of the image.
    static constexpr int kAlignVCenter = 4;
    static constexpr int kAlignBottom = 8;

    CImagelistButton();

    // A size above 0 that differs drops the image list (built again at the next paint); a
    // window smaller than size x size in either direction grows to it.
    void SetImageSize(int size);
    // Stores the index and repaints at once; below 0 shows no image.
    void SetImageIndex(int index);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework ----
    CNewImageList m_imageList;
    int m_imageSize = 32;
    UINT m_imageBitmapId;  // resource-id entry 8; 0: no images
    COLORREF m_background;  // colour entry 4
    int m_imageIndex = 0;
    BOOL m_selfDelete = FALSE;  // delete the object after its window's last message
    BOOL m_handCursor = FALSE;
    HCURSOR m_hand;
    int m_alignment = 0;  // kAlignVCenter, kAlignBottom, else at the top

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnDestroy();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
