#pragma once
// COptionCtrl: a scrolling list of up to 40 option entries (OptionEntry.h) on an owner-drawn
// button, in two columns (even entries left, odd ones right) or one. Each entry shows its image
// at the left, then its title, its description and its link line, word-wrapped; a click on a link
// line posts the entry's command (WM_COMMAND, lParam 0) to the frame around the list.
//
// The owner fills the entries (AddEntry, or m_entries and then SetLayoutDirty); the list lays them
// out at the next paint into a back buffer as high as the content and shows the part at the scroll
// position, with a vertical scroll bar while the content is higher than the window (the window
// needs WS_VSCROLL: SubclassWithVScroll). On white the title is green, the description dark grey
// and the link in colour entry 44; on any other background all three are white, the title bold in
// the touch style and the link underlined.
//
// The control factory makes it on the heap with m_selfDelete set: it deletes itself after its
// window's last message. UI thread.
#include <array>

#include "foundation/gui/CNewImageList.h"
#include "platform/gui/controls/CButton.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "ui/controls/options/OptionEntry.h"

class CDC;

class COptionCtrl : public CButton {
public:
    static constexpr int kEntryCount = 40;
    static constexpr int kScrollPage = 12;            // pixels per page of the scroll bar
    static constexpr int kMaxContentHeight = 32767;   // the largest bitmap side; below is not shown

    COptionCtrl();
    ~COptionCtrl() override;

    // Fills the first entry without a title and marks the layout dirty: its index, or -1 when all
    // entries are taken or the title is empty (such an entry would not be shown).
    int AddEntry(const CString& title, const CString& description, const CString& linkText, int image, int command);
    // After the owner changed entries, flags or colours directly: laid out anew at the next paint.
    void SetLayoutDirty();

    // The first shown entry whose link area holds the point (content coordinates), or -1.
    int HitTestLink(int x, int y) const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework ----
    BOOL m_selfDelete = FALSE;  // delete the object after its window's last message
    HCURSOR m_hand;
    std::array<OptionEntry, kEntryCount> m_entries;
    bool m_layoutDirty = true;
    UINT m_imageBitmapId = 0;  // 0: no images
    CNewImageList m_imageList;
    CBitmap m_backBuffer;       // client width x content height
    COLORREF m_background;      // colour entry 0
    int m_scrollPos = 0;        // pixels from the content's top
    int m_contentHeight = 0;
    int m_maxScroll = 0;
    bool m_capturing = false;   // a press on a link line is in progress
    bool m_fixedFonts = false;  // the point sizes below even when the window has a font
    bool m_compact = false;
    bool m_equalRowHeights = false;  // two columns: both entries of a row take the larger height
    bool m_singleColumn = false;
    int m_descriptionPointSize = 90;  // tenths of a point
    int m_titlePointSize = 120;
    COLORREF m_titleColor = RGB(0, 110, 18);  // on white
    int m_imageSize;  // at least 32, or 1.5 lines of a 12-point font

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    struct Fonts;
    void Layout(CDC* dc, const CRect& client);
    void MakeFonts(Fonts& fonts, bool onWhite);
    void LoadImages();
    // The entry whose link under the point (client coordinates) has a command, or -1.
    int CommandLinkAt(CPoint client) const;
};
