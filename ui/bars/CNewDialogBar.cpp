/*
 * Turns the controls of a dialog template into a self-painted side bar. At WM_INITDIALOG the
 * marker controls become stored rectangles and a height, the group button is subclassed and the
 * control factory runs; later sizing and painting work from those stored values. The bar's own
 * erase and its controls' requests for a parent background go through the same drawing routine, so
 * their pictures match. Drawing the logo also records its rectangle, and the mouse handlers test
 * against that, so there is no link until a paint has drawn the logo.
 */
#include "ui/bars/CNewDialogBar.h"

#include <algorithm>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/text/TextHelpers.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/window/CWinApp.h"
#include "ui/controls/RoundedRect.h"
#include "ui/dialogs/factory/ControlFactoryOptions.h"
#include "ui/theme/HandCursor.h"
#include "ui/theme/ParentBackground.h"
#include "ui/theme/UniTables.h"

namespace {

// Indexes into the colour table, not colours. The constructor reads the first five once; the text
// and accent entries are read when the control factory runs.
constexpr unsigned kBackgroundEntry = 61, kLowerAreaEntry = 62, kTopAreaEntry = 64, kPanelEntry = 7, kLineEntry = 9;
constexpr unsigned kTextEntry = 5, kAccentBackgroundEntry = 39, kAccentTextEntry = 40;
constexpr int kPanelPlaceholder = 20480;
constexpr int kSecondPanelPlaceholder = 49201;
constexpr WORD kTopAreaMarker = static_cast<WORD>(-16216);  // 0xC0A8 as a control id
constexpr int kCorner = 5;
constexpr int kLowerAreaHeight = 60;
constexpr int kGroupRoomAboveBottom = 70;  // the lower area and a margin
constexpr int kLogoSideMargin = 15;

// Passes the length for both directions and takes cx, so heights such as the lower area's follow
// the horizontal scale too.
int Scaled(int pixels)
{
    return ScaleSizeForDpi(pixels, pixels).cx;
}

} // namespace

BEGIN_MESSAGE_MAP(CNewDialogBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &CNewDialogBar::OnInitDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PARENT_BACKGROUND, &CNewDialogBar::OnParentBackground)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewDialogBar::CNewDialogBar()
    : m_backgroundColor(GetUniColor(kBackgroundEntry)),
      m_lowerAreaColor(GetUniColor(kLowerAreaEntry)),
      m_topAreaColor(GetUniColor(kTopAreaEntry)),
      m_panelColor(GetUniColor(kPanelEntry)),
      m_lineColor(GetUniColor(kLineEntry)),
      m_linkCursor(LoadHandCursor())
{
}

CNewDialogBar::~CNewDialogBar() = default;

UINT CNewDialogBar::LogoCommand()
{
    const int command = GetUniResourceId(kLogoCommandEntry);
    return command != 0 ? static_cast<UINT>(command) : kHomePageCommand;
}

// The order matters: TakeMarkerControls finds m_groupControlId, which the subclassing needs.
// Without a "<group>" button the id stays 0, and PlaceGroupCtrl and SetGroupMenu leave the group
// control alone.
LRESULT CNewDialogBar::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = HandleInitDialog(wParam, lParam);
    TakeMarkerControls();
    if (m_groupControlId != 0 && m_groupCtrl.SubclassDlgItem(m_groupControlId, this))
        m_groupCtrl.m_background = m_panelColor;
    RunControlFactory();
    return result;
}

// The "<group>" button gives the group bar's place, the placeholders the panels and the marker
// the top area's height; placeholders and marker are hidden.
void CNewDialogBar::TakeMarkerControls()
{
    // The handles are collected first, so the loop that changes captions and hides windows does
    // not walk the live sibling chain.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        const int id = ::GetDlgCtrlID(child);
        CRect rect;
        ::GetWindowRect(child, &rect);
        // GetWindowRect gives screen coordinates; the stored rectangles must be in the bar's
        // client coordinates, in which it paints and places the group control.
        ScreenToClient(&rect);
        char className[200] = {};
        ::GetClassName(child, className, sizeof className);
        CString caption;
        CWnd::FromHandle(child)->GetWindowText(caption);
        if (CString(className).CompareNoCase("Button") == 0 && StartsWithNoCase(caption.str(), "<group>")) {
            ::SetWindowText(child, "");
            // With several "<group>" buttons the last one in sibling order wins, rectangle and id
            // together.
            m_groupRect = rect;
            m_groupControlId = static_cast<UINT>(id);
        } else if (id == kPanelPlaceholder || id == kSecondPanelPlaceholder) {
            m_panelRects.Add(rect);
            ::ShowWindow(child, SW_HIDE);
        } else if (static_cast<WORD>(id) == kTopAreaMarker) {
            // The marker's top edge is the height itself: a marker at y = 48 gives a top area of
            // rows 0 to 47, with the separating line on row 47.
            m_topAreaHeight = rect.top;
            ::ShowWindow(child, SW_HIDE);
        }
    }
}

// The bar's font and its character size (fixed above 96 DPI), and the bar's colours for the
// controls inside and outside the panels and for "<head>" boxes.
void CNewDialogBar::RunControlFactory()
{
    ControlFactory factory = GetControlFactory();
    if (!factory) return;
    LOGFONT logFont{};
    if (CFont* font = GetFont()) font->GetLogFont(&logFont);
    else GetDefaultLogFont(logFont, 90);
    ControlFactoryOptions options;
    {
        CClientDC dc(this);
        CXFont font;
        // If the font cannot be created, the metrics are those of the font already in the DC.
        CFont* previous = font.CreateFontIndirectForLanguage(&logFont) ? dc.SelectObject(&font) : nullptr;
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
        // Integer division rounds down: 144 DPI gives a width of 9 and a height of 22 (from 22.5).
        // Up to 96 DPI the measured font counts.
        options.charWidth = dpi <= 96 ? tm.tmAveCharWidth : dpi * 6 / 96;
        options.lineHeight = dpi <= 96 ? tm.tmHeight : dpi * 15 / 96;
        // The font is destroyed before the DC at the end of this block, so it must be deselected
        // first.
        if (previous) dc.SelectObject(previous);
    }
    options.panelBackground = m_panelColor;
    options.panelText = GetUniColor(kTextEntry);
    options.outerBackground = m_backgroundColor;
    options.outerText = GetUniColor(kTextEntry);
    options.accentBackground = GetUniColor(kAccentBackgroundEntry);
    options.accentText = GetUniColor(kAccentTextEntry);
    options.listSwitch = TRUE;
    options.comboSwitch = TRUE;
    options.pageFlag = TRUE;
    // Points to a local variable, so it is valid only until this method returns.
    options.font = &logFont;
    factory(this, options);
}

// The whole bar is repainted at once, because the lower area, the logo and the right line are
// placed from the client area's far edges and move with them.
void CNewDialogBar::OnSize(UINT type, int cx, int cy)
{
    CDialogBar::OnSize(type, cx, cy);
    m_logoBottomMargin = Scaled(kLogoSideMargin);
    PlaceGroupCtrl();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CNewDialogBar::PlaceGroupCtrl()
{
    if (m_groupControlId == 0 || !m_groupCtrl.m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // At scale 1 with a client height of 600, a lower area and the group at y = 100, 530 is
    // available and 430 is left for the group: content of 500 is cut to 430 and goes compact,
    // content of 300 keeps its height. A group that starts below the available room gets height 0.
    const int available = client.bottom - (m_lowerArea ? Scaled(kGroupRoomAboveBottom) : 0);
    const int content = m_groupCtrl.GetContentHeight();
    const int height = std::max(0, std::min(content, available - static_cast<int>(m_groupRect.top)));
    // Set before the move, so that a size or paint message caused by it already finds the new
    // flag.
    m_groupCtrl.m_compact = height < content;
    // Also false while a parent window is hidden; the control is then moved without redrawing.
    const bool visible = m_groupCtrl.IsWindowVisible() != FALSE;
    m_groupCtrl.SetWindowPos(nullptr, m_groupRect.left, m_groupRect.top, m_groupRect.Width(), height,
                             SWP_NOZORDER | SWP_NOACTIVATE | (visible ? 0 : SWP_NOREDRAW));
    if (visible) m_groupCtrl.Invalidate(FALSE);  // the compact flag may have changed
}

int CNewDialogBar::SetGroupMenu(UINT menuId)
{
    m_groupMenuId = menuId;
    if (m_groupControlId == 0 || !m_groupCtrl.m_hWnd) return 0;
    m_groupCtrl.LoadGroupMenu(menuId, this);
    // The new content is cut to the room as at a resize, so it never runs into the lower area.
    PlaceGroupCtrl();
    // Painted in turn after the bar, whose background would otherwise cover a picture painted now.
    m_groupCtrl.Invalidate(FALSE);
    return 1;
}

// Passes FALSE whatever the caller asked for, so buttons whose command has no handler are not
// disabled.
void CNewDialogBar::OnUpdateCmdUI(CCmdTarget* target, BOOL)
{
    UpdateDialogControls(target, FALSE);
}

// Paints in layers, later ones covering earlier ones: ground and panels, right line, lower area,
// top area, logo. SaveDC and RestoreDC keep the clipping from leaking into the caller's DC.
void CNewDialogBar::DrawBackground(CDC* dc, RECT clip)
{
    if (!dc) return;
    CRect client;
    GetClientRect(&client);
    const int saved = dc->SaveDC();
    if (!::IsRectEmpty(&clip)) dc->IntersectClipRect(&clip);
    const int width = client.Width();
    if (m_panelRects.GetCount() == 0) {
        dc->FillSolidRect(&client, m_panelColor);
    } else {
        dc->FillSolidRect(&client, m_backgroundColor);
        for (int i = 0; i < m_panelRects.GetCount(); ++i)
            DrawRoundedRect(dc, m_panelRects.GetAt(i), kCorner, m_lineColor, m_panelColor);
    }
    if (m_rightLine) dc->FillSolidRect(client.right - 1, client.top, 1, client.Height(), m_lineColor);
    if (m_lowerArea) {
        const int height = Scaled(kLowerAreaHeight);
        const int top = client.bottom - height;
        // The areas stop one pixel short of the right edge, which keeps the right line whole: in a
        // bar 200 wide they fill columns 0 to 198 and the line stands in column 199.
        dc->FillSolidRect(client.left, top, width - 1, height, m_lowerAreaColor);
        dc->FillSolidRect(client.left, top, width - 1, 1, m_lineColor);
    }
    if (m_topAreaHeight > 0) {
        dc->FillSolidRect(client.left, client.top, width - 1, m_topAreaHeight, m_topAreaColor);
        dc->FillSolidRect(client.left, client.top + m_topAreaHeight - 1, width - 1, 1, m_lineColor);
    }
    DrawLogo(dc, client);
    dc->RestoreDC(saved);
}

// Squeezed to the bar's width less the side margins and to its height less the bottom margin,
// placed by the alignment above the bottom margin. A missing bitmap draws nothing.
void CNewDialogBar::DrawLogo(CDC* dc, const CRect& client)
{
    // Emptied first, so that each early return below leaves no clickable area behind.
    m_logoRect.SetRectEmpty();
    if (!m_logoLoaded) {
        // Set before the attempt, so a missing bitmap is not looked up again at the next paint;
        // OnDestroy clears it.
        m_logoLoaded = true;
        UINT id = static_cast<UINT>(GetUniResourceId(kLogoEntry));
        if (id == kPortalLogo && GetProductDescriptor().edition != 0) id = kMakerLogo;
        if (id != 0) m_logo.LoadBitmap(id);
    }
    if (!m_logo.GetSafeHandle()) return;
    const CSize natural = m_logo.GetSize();
    const CSize scaled = ScaleSizeForDpi(natural.cx, natural.cy);
    const int side = Scaled(kLogoSideMargin);
    // Width and height are limited separately, so the proportions can change: at scale 1 a 300 x
    // 50 logo in a bar 200 wide becomes 170 x 50.
    const int w = std::min<int>(scaled.cx, client.Width() - Scaled(2 * kLogoSideMargin));
    const int h = std::min<int>(scaled.cy, client.Height() - m_logoBottomMargin);
    if (w <= 0 || h <= 0) return;
    // Centred is the default, and the two tests below replace it. For a logo 100 wide in a bar 200
    // wide at scale 1, x is 50 centred, 15 at the left and 85 at the right.
    int x = std::max(0, (client.Width() - w) / 2);
    if (m_logoAlignment == 0) x = client.left + side;
    if (m_logoAlignment == 2) x = std::max<int>(client.left, client.right - side - w);
    const int y = client.bottom - m_logoBottomMargin - h;
    m_logoRect = CRect(x, y, x + w, y + h);
    m_logo.StretchDrawTransparent(dc, m_logoRect.left, m_logoRect.top, m_logoRect.right, m_logoRect.bottom);
}

// The empty rectangle means no clipping. TRUE tells Windows that the background is done, so it
// does not erase again.
BOOL CNewDialogBar::OnEraseBkgnd(CDC* dc)
{
    DrawBackground(dc, RECT{});
    return TRUE;
}

// DrawBackground is called virtually, so an override in a derived bar supplies the controls'
// background as well.
LRESULT CNewDialogBar::OnParentBackground(WPARAM, LPARAM lParam)
{
    return AnswerParentBackground(*this, lParam, [this](CDC* dc, const RECT& rect) { DrawBackground(dc, rect); });
}

bool CNewDialogBar::OverLogo(CPoint point) const
{
    return !m_logoRect.IsRectEmpty() && m_logoRect.PtInRect(point);
}

// Over the logo the message is not passed on, since default handling could change the cursor
// again.
void CNewDialogBar::OnMouseMove(UINT, CPoint point)
{
    if (!OverLogo(point)) {
        Default();
        return;
    }
    ::SetCursor(m_linkCursor);
}

// A click on the logo is the link; anywhere else the bar's own handling.
void CNewDialogBar::OnLButtonDown(UINT, CPoint point)
{
    if (!OverLogo(point)) {
        Default();
        return;
    }
    ::SetCursor(m_linkCursor);
    // Posted rather than sent, so the command runs after this handler has returned.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, LogoCommand(), 0);
}

// Clearing the flag along with the bitmap lets a window created later on the same object load its
// logo anew.
void CNewDialogBar::OnDestroy()
{
    m_logo.DeleteObject();
    m_logoLoaded = false;
    CDialogBar::OnDestroy();
}
