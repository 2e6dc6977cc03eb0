#pragma once
// The main frame's one child frame: an MDI child, always maximised and without a border, that
// hosts one page (CMainChildDlg) at a time and owns it. Showing a page builds the page's window
// from its template, puts the page's menu on the main frame as an owner-drawn menu (command images,
// translated texts), fills the touch style's Metro bar with the page's commands (a page without
// commands hides it) or, in the classic style, puts the page's toolbar (CMyToolbar) into the main
// frame's rebar as its band, sizes the page to the client area and sets the title. A page without a menu
// takes the previous page's menu off the frame, so the frame never keeps a destroyed menu.
//
// Commands go to the page first; then ids with bit 0x8000 below 0xF000 to the application; then
// the child frame's own map. Menu items of the frame's menu are measured and drawn here (unless a
// framework pop-up menu is being tracked, which draws its own). UI thread only.
#include <memory>

#include "platform/CString.h"
#include "platform/gui/controls/CMenu.h"
#include "platform/gui/frames/CMDIFrameWnd.h"
#include "platform/gui/gdi/CImageList.h"
#include "ui/bars/MetroBarPage.h"
#include "ui/menus/TrackedMenuOwner.h"

class CMainChildDlg;
class CMyToolbar;
class CNewDialogBar;
class CNewFrame;
class CReBar;

class CMainChildFrame : public CMDIChildWnd, public TrackedMenuOwner {
public:
    CMainChildFrame();
    ~CMainChildFrame() override;

    // The child frame's window in the main frame, and its image lists; FALSE when the window
    // cannot be made.
    BOOL CreateChildWindow(CMDIFrameWnd* mainFrame);
    // Replaces the hosted page (null removes it). FALSE when the page's window cannot be made:
    // the current page stays and the new page object stays the caller's.
    BOOL ShowChildDlg(CMainChildDlg* page, const CString& title);
    void RemovePage();
    // From the application's idle time: the page's controls and the dialog bar's group buttons.
    void IdleUpdate();
    // The drop-down of a bar command (TBN_DROPDOWN): TRUE when a bar opened it.
    BOOL ShowToolbarMenu(UINT command);

    void MakeMenuOwnerDrawn(CMenu* menu, BOOL topLevel);
    void DrawMenuItem(CMenu* menu, LPDRAWITEMSTRUCT item);
    void MeasureMenuItem(CMenu* menu, LPMEASUREITEMSTRUCT item);
    // WM_DRAWITEM and WM_MEASUREITEM of a menu item, for this window and the main frame: the tracked
    // framework pop-up menu's item goes to that menu, any other item is drawn or measured here (by
    // the menu the window system names, else fallback). False for items of other controls.
    bool HandleMenuItemDraw(LPDRAWITEMSTRUCT item);
    bool HandleMenuItemMeasure(LPMEASUREITEMSTRUCT item, CMenu* fallback);

    CMainChildDlg* GetPage() const { return m_page; }
    CMenu& GetMenu() { return m_menu; }
    void SetReBar(CReBar* rebar) { m_reBar = rebar; }
    // The main frame's dialog bar, or null when the frame has none.
    void SetDialogBar(CNewDialogBar* bar) { m_dialogBar = bar; }
    CNewDialogBar* GetDialogBar() const { return m_dialogBar; }
    // The classic style's toolbar of the page, or null.
    CMyToolbar* GetToolbar() const { return m_toolbar.get(); }

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;


protected:
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* oldWnd);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    void OnUpdateExecute(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void DestroyPage();
    void AttachPageMenu(CMainChildDlg& page);
    void FillBar(CMainChildDlg& page);
    void AddPageToolbar(CMainChildDlg& page);
    void RemovePageToolbar();
    void SizePage();
    void BuildImageLists();
    CMDIFrameWnd* MainFrame() const;
    CNewFrame* Frame() const;

    // What the Metro bar asks of the hosted page.
    class PageHooks : public MetroBarPageHooks {
    public:
        explicit PageHooks(CMainChildFrame& frame) : m_frame(frame) {}
        bool DrawBarImage(CDC* dc, const CRect& image, COLORREF fill, const MetroBarItem& item) override;
        void ShowBarMenu(int x, int y, CWnd* owner, const MetroBarItem& item) override;

    private:
        CMainChildFrame& m_frame;
    };

    CMainChildDlg* m_page = nullptr;
    CMenu m_menu;
    CReBar* m_reBar = nullptr;  // the main frame's; holds the classic style's page toolbar
    CNewDialogBar* m_dialogBar = nullptr;  // the main frame's
    std::unique_ptr<CMyToolbar> m_toolbar;
    CImageList m_commandImages;
    CImageList m_checkImage;
    PageHooks m_pageHooks;
};
