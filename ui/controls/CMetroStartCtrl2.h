#pragma once
// A grid of start tiles on an owner-drawn button: each tile an image above a one-line caption;
// a tap (press and release on the same enabled tile) posts WM_COMMAND with lParam 0: the tile's
// command to the command target (the main window when none is set), or, with m_notifyParent,
// the control's own id to its parent, which then reads m_hover.
//
// The owner subclasses a dialog item (HookButton::SubclassDlgItem, which registers with the
// mouse hook so that the hover goes when the cursor leaves), sets the public fields, and adds
// the tiles. The grid is laid out lazily at the next paint: after creation, after WM_SIZE and
// after a tile was added. The image lists are built at the first paint and again after a
// layout changed the image size. UI thread.
#include "foundation/containers/ClassArray.h"
#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/CNewImageList.h"
#include "ui/controls/CMetroStartItem.h"
#include "ui/theme/HookButton.h"

class CDC;

// m_align flags.
inline constexpr UINT METRO_START_ALIGN_RIGHT = 2;
inline constexpr UINT METRO_START_ALIGN_BOTTOM = 8;

class CMetroStartCtrl2 : public HookButton {
public:
    CMetroStartCtrl2();

    // A tile captioned with the command's string resource: its second "\n"-separated part when
    // it has one, else the whole text. Returns the tile's index, -1 when it cannot be added.
    int AddCommandItem(UINT command, int image);
    int AddItem(UINT command, const CString& caption, int image);

    // The first tile with a command whose rectangle holds the client point; -1 for none and
    // while the control is disabled.
    int HitTest(CPoint point) const;
    // The tile at the index; the built-in empty tile outside.
    const CMetroStartItem& GetItem(int index) const { return m_items.GetAt(index); }

    int m_lineHeight = 0;  // of the caption line; 0: the layout is due
    COLORREF m_background;
    COLORREF m_hoverBackground = 0xFFE8C8;
    COLORREF m_frameColor = 0xD2D2D2;
    COLORREF m_hoverFrameColor = 0xB48C50;
    int m_tileWidth = 100;
    int m_tileHeight = 100;
    int m_marginX = 5;  // inside a tile
    int m_marginY = 5;
    int m_gapX = 20;  // between tiles
    int m_gapY = 20;
    int m_imageSize = 32;
    int m_stripImageSize = 32;
    int m_fontSize = 12;  // points
    int m_columns = 2;
    int m_hover = -1;
    BOOL m_captured = FALSE;
    BOOL m_notifyParent = FALSE;
    UINT m_align = 0;
    Uni::ClassArrayIdT<CMetroStartItem> m_items;
    CNewImageList m_images;
    CNewImageList m_disabledImages;
    UINT m_imageSource = ID_COMMAND_IMAGES_COLOR;
    CWnd* m_commandTarget = nullptr;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void Layout(const CRect& client);
    BOOL BuildImageLists();
    BOOL FillImageList(CNewImageList& list, bool disabled);
    void Paint(CDC* dc, const CRect& client);
    void PaintTile(CDC* dc, const CMetroStartItem& item, bool hovered, bool enabled);
    void SetHover(int tile);
    void SendCommand(const CMetroStartItem& item);
};
