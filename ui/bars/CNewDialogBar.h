#pragma once
// CNewDialogBar: the framework's side bar, a dialog bar (template 24606, docked at the left of the
// main frame with id 59397) that paints its own background: plain in the panel colour, or the
// background colour with rounded panels where the template has placeholders (20480, 49201); a
// line along the right edge, a coloured lower area at the bottom, a coloured top area down to the
// marker control (-16216), and a logo bitmap at the bottom that is a link (a click posts the
// logo command to the main window). Its controls pass through the control factory like those of
// a framework dialog, and its "<group>" button becomes the group button bar (CGroupCtrl2), which
// shows the menu the child frame names for the current page (SetGroupMenu) and is cut to the
// room above the lower area, in compact mode when its content is taller.
//
// The frame owns the bar as a member and creates its window when its dialog-bar option is on;
// the child frame holds a pointer to it. UI thread.
#include "foundation/containers/MyRectArray.h"
#include "foundation/gui/CNewBitmapX.h"
#include "platform/gui/dialogs/CDialogBar.h"
#include "ui/controls/groups/CGroupCtrl2.h"

class CNewDialogBar : public CDialogBar {
public:
    static constexpr UINT kTemplateId = 24606;
    static constexpr UINT kBarId = AFX_IDW_DIALOGBAR;  // 59397
    static constexpr UINT kLogoEntry = 10;            // resource-id table: the logo bitmap
    static constexpr UINT kLogoCommandEntry = 11;     // resource-id table: the logo's command
    static constexpr UINT kPortalLogo = 24615;
    static constexpr UINT kMakerLogo = 24670;         // in place of the portal's in the maker's editions
    static constexpr UINT kHomePageCommand = 53265;

    CNewDialogBar();
    ~CNewDialogBar() override;

    // Paints the background into the client area, clipped to clip unless it is empty.
    virtual void DrawBackground(CDC* dc, RECT clip);
    // After the program's language changed (the frame calls it); the base does nothing.
    virtual void OnLanguageChanged() {}

    // Shows the menu in the group button bar: 1 when the bar has one, else 0 (the id is kept).
    int SetGroupMenu(UINT menuId);
    UINT GetGroupMenuId() const { return m_groupMenuId; }
    CGroupCtrl2& GetGroupCtrl() { return m_groupCtrl; }
    // The logo's command: resource-id entry 11, or the home page when that is 0.
    static UINT LogoCommand();

    void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;

    // ---- members, in the order and with the defaults of the framework ----
    COLORREF m_backgroundColor;  // colour entry 61: the client area when there are panels
    COLORREF m_lowerAreaColor;   // 62
    COLORREF m_topAreaColor;     // 64
    COLORREF m_panelColor;       // 7: the panels, or the whole area without any; the group bar's ground
    COLORREF m_lineColor;        // 9: outlines and separating lines
    CMyRectArray m_panelRects;   // client coordinates, from the placeholders
    CRect m_groupRect;           // where the group button bar sits
    UINT m_groupControlId = 0;
    UINT m_groupMenuId = 0;
    CRect m_logoRect;            // where the logo was last drawn: the link
    HCURSOR m_linkCursor;
    BOOL m_lowerArea = TRUE;
    BOOL m_rightLine = TRUE;
    int m_topAreaHeight = 0;
    int m_logoBottomMargin = 15;  // scaled 15 from the first WM_SIZE
    int m_logoAlignment = 1;      // 0 left, 1 centred, 2 right

protected:
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnParentBackground(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void TakeMarkerControls();
    void RunControlFactory();
    // The group button bar cut to the room above the lower area, in compact mode when cut.
    void PlaceGroupCtrl();
    void DrawLogo(CDC* dc, const CRect& client);
    bool OverLogo(CPoint point) const;

    CNewBitmapX m_logo;
    bool m_logoLoaded = false;
    CGroupCtrl2 m_groupCtrl;
};
