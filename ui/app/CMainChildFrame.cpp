/*
 * Hosts one page at a time in the main frame and exchanges the menu, the bar and the toolbar along
 * with it. ShowChildDlg creates the new page's window while the old page still exists, and only
 * then destroys the old one and builds the new surroundings. m_page owns the current page, and the
 * rest depends on it: commands are offered to it first, the Metro bar's hooks pass their calls to
 * it, and idle time refreshes its controls. The owner-drawn menus are measured and painted here,
 * with image lists made when the window is created.
 */
#include "ui/app/CMainChildFrame.h"

#include <algorithm>

#include "platform/gui/frames/CReBar.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/window/CWinApp.h"
#include "ui/app/CMainChildDlg.h"
#include "ui/app/CNewFrame.h"
#include "ui/bars/CMetroBar.h"
#include "ui/bars/CMyToolbar.h"
#include "ui/bars/CNewDialogBar.h"
#include "ui/menus/CMetroMenu.h"
#include "ui/menus/MenuItemData.h"
#include "ui/menus/OwnerDrawnMenu.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr DWORD kChildStyle = 0x51800000;  // child, visible, maximised, with a border
constexpr int kMenuTextBuffer = 200;       // item texts are cut to 199 characters
constexpr UINT kCommandImagesEntry = 6;    // resource-id table: the 16-pixel command strip
constexpr UINT kCheckImageEntry = 4;       // resource-id table: the check mark
constexpr COLORREF kMaskColor = 0x800080;
constexpr int kImageColumn = 24;
constexpr int kTextInset = 8;
constexpr UINT kAppCommandBit = 0x8000;
constexpr UINT kFirstSystemCommand = 0xF000;

LPCSTR ChildFrameClass()
{
    // The class is registered on the first call. The string is static because the caller receives
    // a bare pointer into it.
    static const CString name = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr,
                                                    reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x12)), nullptr);
    return name;
}

COLORREF MenuColor(unsigned entry, bool systemWhenUnset)
{
    const COLORREF color = GetUniColor(entry);
    // With systemWhenUnset, 0 and 0xC8C8C8 both count as unset and give way to the system's menu
    // colour; without it the table's value is returned as it is.
    if (systemWhenUnset && (color == 0 || color == 0xC8C8C8)) return ::GetSysColor(COLOR_MENU);
    return color;
}

// A command is found by its id; a pop-up item, which has none, by the position the window system
// names for the item being drawn.
CString MenuItemText(CMenu* menu, UINT itemId, ULONG_PTR data)
{
    // The buffer starts as zeros, so a lookup that fails gives an empty text.
    char text[kMenuTextBuffer + 1] = {};
    const int position = platform::gui::PositionOfOwnerDrawItem();
    if (MenuItemKind(data) == MENU_ITEM_POPUP && position >= 0)
        ::GetMenuString(menu->m_hMenu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    else
        ::GetMenuString(menu->m_hMenu, itemId, text, sizeof text, MF_BYCOMMAND);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CMainChildFrame, CMDIChildWnd)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_UPDATE_COMMAND_UI(53250, &CMainChildFrame::OnUpdateExecute)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CMainChildFrame::CMainChildFrame() : m_pageHooks(*this) {}

CMainChildFrame::~CMainChildFrame()
{
    // The hooks are withdrawn only if they are still this frame's, since another frame may have
    // set its own in the meantime. Left in place, they would point into a destroyed object.
    if (GetMetroBarPageHooks() == &m_pageHooks) SetMetroBarPageHooks(nullptr);
    DestroyPage();
}

CMDIFrameWnd* CMainChildFrame::MainFrame() const
{
    return m_pMDIFrame;
}

BOOL CMainChildFrame::CreateChildWindow(CMDIFrameWnd* mainFrame)
{
    if (!Create(ChildFrameClass(), "Titel", kChildStyle, RECT{0, 0, 100, 100}, mainFrame)) return FALSE;
    // The border and the client edge are taken off after creation; SWP_FRAMECHANGED makes the
    // window recompute its frame, so that the page gets that space.
    ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    BuildImageLists();
    SetMetroBarPageHooks(&m_pageHooks);
    return TRUE;
}

void CMainChildFrame::BuildImageLists()
{
    // Emptying both lists first allows them to be built again. If the strip has no resource id or
    // does not load, the command list stays without images and menu items are drawn without a
    // picture.
    m_commandImages.DeleteImageList();
    m_checkImage.DeleteImageList();
    if (const int strip = GetUniResourceId(kCommandImagesEntry); strip != 0) {
        CBitmap bitmap;
        if (bitmap.LoadBitmap(static_cast<UINT>(strip)) && m_commandImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 96, 32))
            m_commandImages.Add(&bitmap, kMaskColor);
    }
    CBitmap check;
    if (check.LoadBitmap(static_cast<UINT>(GetUniResourceId(kCheckImageEntry))) &&
        m_checkImage.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2))
        m_checkImage.Add(&check, kMaskColor);
}

void CMainChildFrame::DestroyPage()
{
    if (!m_page) return;
    CMainChildDlg* page = m_page;
    // The member is cleared before the window is destroyed, because destroying it can send
    // messages back to this frame, and its handlers would otherwise use a page that is half gone.
    m_page = nullptr;
    if (page->m_hWnd && ::IsWindow(page->m_hWnd)) page->DestroyWindow();
    delete page;
}

void CMainChildFrame::RemovePage()
{
    ShowChildDlg(nullptr, CString());
}

// The page must come from new. On success the frame owns it and deletes it when the next one
// replaces it. On FALSE it stays with the caller, and the old page remains shown, although it has
// already had OnLeavePage. A null page clears the frame and ignores the title.
BOOL CMainChildFrame::ShowChildDlg(CMainChildDlg* page, const CString& title)
{
    if (!page) {
        DestroyPage();
        RemovePageToolbar();
        return TRUE;  // the menu stays
    }
    if (m_page) m_page->OnLeavePage();
    if (!page->Create(page->m_templateId, this)) return FALSE;
    page->SetOwnerWindow(this);
    // The old page goes only after the new window exists, so a failed Create does not leave the
    // frame empty. m_page is set before the steps below because SizePage works on it.
    DestroyPage();
    RemovePageToolbar();
    m_page = page;
    AttachPageMenu(*page);
    FillBar(*page);
    // A group menu id of 0 means the page names none and the bar keeps its present one. An
    // unchanged id is skipped as well.
    if (m_dialogBar && page->m_groupMenuId != 0 && page->m_groupMenuId != m_dialogBar->GetGroupMenuId())
        m_dialogBar->SetGroupMenu(page->m_groupMenuId);
    SizePage();
    page->ShowWindow(SW_SHOW);
    page->UpdateWindow();
    // The keyboard goes to the page, as to a new view, when it was with this child frame or with
    // the old page (whose window is gone): the page's keys work without a click first.
    const HWND focus = ::GetFocus();
    if (!focus || focus == m_hWnd || ::IsChild(m_hWnd, focus)) page->SetFocus();
    SetWindowText(title);
    return TRUE;
}

// The page's menu replaces the previous one on the frame's menu bar; without one the bar is
// emptied before the previous menu is destroyed.
void CMainChildFrame::AttachPageMenu(CMainChildDlg& page)
{
    CMenu next;
    // If the page has no menu, or its menu does not load, the handle stays null and the code below
    // treats both cases alike.
    if (page.m_menuId != CMainChildDlg::kNoMenu && next.LoadMenu(page.m_menuId)) {
        MakeMenuOwnerDrawn(&next, TRUE);
        page.OnMenuLoaded(&next);
    }
    const bool hadMenu = m_menu.m_hMenu != nullptr;
    CMDIFrameWnd* frame = MainFrame();
    // A null handle is sent too when there was a menu before, to take that off the bar. If neither
    // exists there is nothing to change.
    if (frame && (next.m_hMenu || hadMenu)) {
        ::SendMessage(frame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(next.m_hMenu), 0);
        frame->DrawMenuBar();
    }
    m_menu.DestroyMenu();
    // Detach hands the handle over to the member; otherwise the destructor of the local object
    // would destroy the menu that was just put on the bar.
    if (next.m_hMenu) m_menu.Attach(next.Detach());
}

CNewFrame* CMainChildFrame::Frame() const
{
    // The result is null when there is no main frame or it is of another class, so callers have to
    // check it.
    return dynamic_cast<CNewFrame*>(m_pMDIFrame);
}

// The touch style's Metro bar gets the page's commands (a page without any hides it); in the
// classic style they make the page's toolbar.
void CMainChildFrame::FillBar(CMainChildDlg& page)
{
    CNewFrame* frame = Frame();
    if (!frame) return;
    CMetroBar& bar = frame->GetMetroBar();
    const bool touch = GetUniOption(UNI_OPTION_STYLE) > 0;
    // Hiding the bar changes the room left for the page, so the layout is computed again.
    if (page.m_toolbarCommands.GetSize() == 0) {
        if (touch && bar.m_hWnd) bar.ShowWindow(SW_HIDE);
        frame->RecalcLayout();
        return;
    }
    if (!touch) {
        AddPageToolbar(page);
        return;
    }
    if (!bar.m_hWnd) return;
    CMetroBarCtrl& strip = bar.GetCommandStrip();
    strip.SetItems(page.m_toolbarCommands, page.m_itemFlags, page.m_noLabelFlags);
    // The two arrays belong together by index, and the loop ends with the shorter one. A menu id
    // of 0 leaves that command without a drop-down.
    for (INT_PTR i = 0; i < page.m_dropDownCommands.GetSize() && i < page.m_dropDownMenus.GetSize(); ++i) {
        if (page.m_dropDownMenus[i] != 0) strip.SetItemMenu(page.m_dropDownCommands[i], page.m_dropDownMenus[i]);
    }
    strip.Invalidate();
    // The visibility is read before the bar is shown, because afterwards it could no longer tell
    // whether the frame's layout has to change. A bar that was already visible is just repainted.
    const bool hidden = !bar.IsWindowVisible();
    if (hidden) bar.ShowWindow(SW_SHOW);
    strip.UpdateWindow();
    if (hidden) frame->RecalcLayout();
}

// The toolbar goes into the rebar as its band; one that cannot be made is dropped and the page
// shows without it.
void CMainChildFrame::AddPageToolbar(CMainChildDlg& page)
{
    CNewFrame* frame = Frame();
    if (!frame || !m_reBar || !m_reBar->m_hWnd) return;
    // Until the end the toolbar is held by the local pointer, so a failed Create destroys it on
    // return and m_toolbar stays empty.
    auto toolbar = std::make_unique<CMyToolbar>();
    if (!toolbar->Create(frame, page.m_toolbarCommands, page.m_toolbarBitmap)) return;
    for (INT_PTR i = 0; i < page.m_dropDownCommands.GetSize() && i < page.m_dropDownMenus.GetSize(); ++i) {
        if (page.m_dropDownMenus[i] != 0) toolbar->SetDropDownMenu(page.m_dropDownCommands[i], page.m_dropDownMenus[i]);
    }
    m_reBar->AddBar(toolbar.get(), nullptr, nullptr, RBBS_NOGRIPPER | RBBS_FIXEDSIZE);
    // The move changes the owner and not the object's address, so the pointer given to the rebar
    // stays valid.
    m_toolbar = std::move(toolbar);
    frame->RecalcLayout();
}

void CMainChildFrame::RemovePageToolbar()
{
    if (!m_toolbar) return;
    // The band is removed before the toolbar's window is destroyed, so that the rebar does not
    // keep a band for a dead window. Index 0 assumes that the page's toolbar is the first band.
    if (m_reBar && m_reBar->m_hWnd && m_reBar->GetBandCount() > 0) m_reBar->DeleteBand(0);
    m_toolbar.reset();  // its window goes with it
}

bool CMainChildFrame::PageHooks::DrawBarImage(CDC* dc, const CRect& image, COLORREF fill, const MetroBarItem& item)
{
    // The page is looked up on each call, so the hooks stay registered while pages change. Without
    // a page the answer is false: nothing was drawn.
    CMainChildDlg* page = m_frame.GetPage();
    return page && page->DrawBarImage(dc, image, fill, item);
}

void CMainChildFrame::PageHooks::ShowBarMenu(int x, int y, CWnd* owner, const MetroBarItem& item)
{
    if (CMainChildDlg* page = m_frame.GetPage()) page->ShowBarMenu(x, y, owner, item);
}

void CMainChildFrame::SizePage()
{
    if (!m_page || !m_page->m_hWnd) return;
    RECT client{};
    GetClientRect(&client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height. The
    // page covers the whole client area.
    m_page->SetWindowPos(nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CMainChildFrame::MakeMenuOwnerDrawn(CMenu* menu, BOOL topLevel)
{
    PrepareOwnerDrawnMenu(menu, topLevel);
}

void CMainChildFrame::DrawMenuItem(CMenu* menu, LPDRAWITEMSTRUCT item)
{
    if (!menu || !item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const COLORREF background = GetUniColor(28);
    const COLORREF imageColumn = MenuColor(29, true);
    const UINT state = menu->GetMenuState(item->itemID, MF_BYCOMMAND);
    // Only a command can be asked for its state by id. Pop-ups and separators have no command id,
    // so their state comes from the flags the system sends with the item.
    const bool isCommand = MenuItemKind(item->itemData) == MENU_ITEM_COMMAND;
    const bool grayed = isCommand ? (state & MF_GRAYED) != 0 : (item->itemState & ODS_GRAYED) != 0;
    const bool checked = isCommand ? (state & MF_CHECKED) != 0 : (item->itemState & ODS_CHECKED) != 0;
    const COLORREF text = GetUniColor(grayed ? 31 : 30);
    const COLORREF menuBar = MenuColor(72, false) ? MenuColor(72, false) : ::GetSysColor(COLOR_MENU);
    // A low byte other than 0 in the item data marks an entry of the menu bar itself; such entries
    // get neither an image column nor a picture.
    const bool topLevel = (item->itemData & 0xFF) != 0;
    RECT r = item->rcItem;
    RECT column{r.left, r.top, std::min<LONG>(r.left + kImageColumn, r.right), r.bottom};
    RECT area{column.right, r.top, r.right, r.bottom};

    // A change of focus alone does not repaint the background.
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        if (item->itemState & (ODS_SELECTED | ODS_HOTLIGHT)) {
            CPen pen(PS_SOLID, 1, GetUniColor(32));
            CBrush brush(GetUniColor(33));
            CPen* oldPen = dc->SelectObject(&pen);
            CBrush* oldBrush = dc->SelectObject(&brush);
            dc->Rectangle(&r);
            // The old pen and brush go back before the local ones are destroyed, because a GDI
            // object must not be deleted while it is selected into a DC.
            dc->SelectObject(oldPen);
            dc->SelectObject(oldBrush);
        } else if (topLevel) {
            dc->FillSolidRect(&r, menuBar);
        } else {
            dc->FillSolidRect(&column, imageColumn);
            dc->FillSolidRect(&area, background);
        }
    }
    RECT narrowed{area.left + kTextInset, area.top, area.right - kTextInset, area.bottom};
    const int left = r.left;
    if (topLevel) r.left += kTextInset;

    if (MenuItemKind(item->itemData) == MENU_ITEM_SEPARATOR) {
        // The line sits just above the middle: an item 10 pixels high with its top at 0 has it at
        // y = 0 + 5 - 1 = 4.
        const int y = r.top + (r.bottom - r.top) / 2 - 1;
        dc->FillSolidRect(narrowed.left, y, narrowed.right - narrowed.left, 1, GetUniColor(34));
        return;
    }
    CString label = MenuItemText(menu, item->itemID, item->itemData);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    // A text such as "Save", a tab and "Ctrl+S" is split at the first tab: the right part is
    // aligned to the right edge and the rest is drawn at the left.
    if (const int tab = label.Find('\t'); tab >= 0) {
        const CString shortcut = label.Mid(tab + 1);
        dc->DrawText(shortcut, &narrowed, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        label = label.Left(tab);
    }
    if (topLevel) {
        dc->DrawText(label, &r, DT_VCENTER | DT_SINGLELINE);
        return;
    }
    dc->DrawText(label, &narrowed, DT_VCENTER | DT_SINGLELINE);
    // The 16-pixel image is centred in the 24-pixel column, 4 pixels from its left edge; in an
    // item 20 pixels high it starts 2 pixels below the top.
    const POINT at{left + 4, r.top + (r.bottom - r.top - 16) / 2};
    // The check mark takes the place of the command's own image, since both use the same spot.
    if (checked) {
        m_checkImage.Draw(dc, 0, at, ILD_TRANSPARENT);
    } else if (const int image = MenuItemImage(item->itemData); image >= 0 && m_commandImages.m_hImageList) {
        m_commandImages.Draw(dc, image, at, ILD_TRANSPARENT);
    }
}

void CMainChildFrame::MeasureMenuItem(CMenu* menu, LPMEASUREITEMSTRUCT item)
{
    if (!menu || !item) return;
    if (MenuItemKind(item->itemData) == MENU_ITEM_SEPARATOR) {
        item->itemHeight = 10;
        return;
    }
    CString label = MenuItemText(menu, item->itemID, item->itemData);
    // The ampersand marks the access key and is not drawn as a character, so it must not add to
    // the width.
    label.Remove('&');
    CDC* dc = GetDC();
    CGdiObject* old = dc->SelectStockObject(SYSTEM_FONT);
    const int width = dc->GetTextExtent(label).cx;
    const int blank = dc->GetTextExtent(" ").cx;
    dc->SelectObject(old);
    ReleaseDC(dc);
    const bool topLevel = (item->itemData & 0xFF) != 0;
    // The 40 pixels equal the image column, 24, plus an inset of 8 on both sides. A text 60 wide
    // with a blank of 4 gives 96 in a drop-down and 56 on the menu bar.
    item->itemWidth = static_cast<UINT>(std::max(0, width + (topLevel ? 0 : 40) - blank));
    // At least 20 pixels leave room for the 16-pixel image.
    item->itemHeight = static_cast<UINT>(std::max(::GetSystemMetrics(SM_CYMENU), 20));
}

bool CMainChildFrame::HandleMenuItemDraw(LPDRAWITEMSTRUCT item)
{
    if (item->CtlType != ODT_MENU) return false;
    // An item that ForwardMenuItemDraw does not take is drawn here. For menus, hwndItem holds the
    // menu's handle instead of a window's.
    if (!ForwardMenuItemDraw(item)) DrawMenuItem(CMenu::FromHandle(reinterpret_cast<HMENU>(item->hwndItem)), item);
    return true;
}

bool CMainChildFrame::HandleMenuItemMeasure(LPMEASUREITEMSTRUCT item, CMenu* fallback)
{
    if (item->CtlType != ODT_MENU) return false;
    if (ForwardMenuItemMeasure(item)) return true;
    // Unlike the draw message, WM_MEASUREITEM does not carry the menu. It comes from the platform
    // layer or, failing that, from the fallback; with neither, the item is left unhandled and
    // OnMeasureItem calls Default.
    HMENU named = platform::gui::MenuOfOwnerDrawItem();
    CMenu* menu = named ? CMenu::FromHandle(named) : fallback;
    if (!menu) return false;
    MeasureMenuItem(menu, item);
    return true;
}

void CMainChildFrame::OnDrawItem(int, LPDRAWITEMSTRUCT item)
{
    if (!HandleMenuItemDraw(item)) Default();
}

void CMainChildFrame::OnMeasureItem(int, LPMEASUREITEMSTRUCT item)
{
    if (!HandleMenuItemMeasure(item, m_trackedMenu)) Default();
}

BOOL CMainChildFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The page is asked first, then the application for ids from 0x8000 to 0xEFFF, and last the
    // base class. 0xE001, for example, has the bit 0x8000 and lies below 0xF000, so it reaches the
    // application if the page declines it. Without a page the base class gets everything directly.
    if (m_page) {
        if (m_page->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
        CWinApp* app = AfxGetApp();
        if (app && (code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) && (id & kAppCommandBit) &&
            id < kFirstSystemCommand && app->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
    }
    return CMDIChildWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CMainChildFrame::OnSize(UINT type, int cx, int cy)
{
    CMDIChildWnd::OnSize(type, cx, cy);
    SizePage();
}

void CMainChildFrame::OnSetFocus(CWnd* oldWnd)
{
    // Focus that arrives here is passed on to the page, unless it comes from the page itself;
    // handing it straight back would keep the user from ever leaving the page.
    if (m_page && m_page->m_hWnd && (!oldWnd || oldWnd->m_hWnd != m_page->m_hWnd)) m_page->SetFocus();
}

void CMainChildFrame::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    m_commandImages.DeleteImageList();
    m_checkImage.DeleteImageList();
}

BOOL CMainChildFrame::OnEraseBkgnd(CDC*)
{
    // TRUE reports the background as erased. The page covers the client area, so painting beneath
    // it would only cause flicker.
    return TRUE;
}

void CMainChildFrame::OnUpdateExecute(CCmdUI* cmdUI)
{
    cmdUI->Enable(TRUE);
}

void CMainChildFrame::IdleUpdate()
{
    // The page's controls and the dialog bar's group are refreshed independently of each other;
    // for the group the commands are asked of the bar's parent, not of the page.
    if (m_page && m_page->m_hWnd && ::IsWindow(m_page->m_hWnd)) m_page->UpdateControls();
    if (m_dialogBar && m_dialogBar->m_hWnd && m_dialogBar->GetGroupCtrl().m_hWnd)
        m_dialogBar->GetGroupCtrl().UpdateCmdUI(m_dialogBar->GetParent());
}

BOOL CMainChildFrame::ShowToolbarMenu(UINT command)
{
    CNewFrame* frame = Frame();
    if (!frame) return FALSE;
    // In the classic style the result is the toolbar's own, and FALSE when there is none. In the
    // touch style it is TRUE even if the strip has no window. m_trackedMenu, which goes to the
    // toolbar here, is also the fallback that OnMeasureItem uses.
    if (GetUniOption(UNI_OPTION_STYLE) <= 0) return m_toolbar ? m_toolbar->ShowDropDown(command, this, m_trackedMenu) : FALSE;
    CMetroBarCtrl& strip = frame->GetMetroBar().GetCommandStrip();
    if (strip.m_hWnd) strip.ShowItemMenu(command, this);
    return TRUE;
}
