/*
 * Keeps a row of text panes as plain records and paints them itself. m_panes and m_rects run in
 * parallel: LayoutPanes rebuilds the rectangles from the pane widths and the client size, and
 * painting, GetItemRect and SetPaneText just read them. In idle time OnUpdateCmdUI walks the panes
 * that have a command, and PaneCmdUI writes the answers back through the public setters. Those
 * setters return early on an unchanged value, so idle passes do not repaint the bar over and over.
 */
#include "platform/gui/frames/CStatusBar.h"

#include <algorithm>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/WinGdi.h"

namespace {

constexpr int kPaneGap = 2;      // pixels between two panes
constexpr int kTextMargin = 4;   // inside a pane, left and right of its text
constexpr int kBarPadding = 3;   // above and below the panes

// Measuring and painting both use this font, so that the computed widths fit the drawn text. It is
// a stock object and must not be deleted.
HFONT BarFont()
{
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// The key indicators, which MFC takes from its own resources.
LPCSTR BuiltInText(UINT id)
{
    switch (id) {
    case ID_INDICATOR_EXT: return "EXT";
    case ID_INDICATOR_CAPS: return "CAPS";
    case ID_INDICATOR_NUM: return "NUM";
    case ID_INDICATOR_SCRL: return "SCRL";
    default: return nullptr;
    }
}

// Update answers written into one pane.
class PaneCmdUI : public CCmdUI {
public:
    explicit PaneCmdUI(CStatusBar& bar) : m_bar(bar) {}
    void Enable(BOOL on) override
    {
        const UINT style = m_bar.GetPaneStyle(static_cast<int>(m_nIndex));
        // Touches the one bit and keeps the pane's other styles. It relies on m_nIndex, which
        // OnUpdateCmdUI sets before DoUpdate.
        m_bar.SetPaneStyle(static_cast<int>(m_nIndex), on ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override
    {
        const UINT style = m_bar.GetPaneStyle(static_cast<int>(m_nIndex));
        // A pane has two looks, so any nonzero check, the indeterminate 2 included, makes it pop
        // out.
        m_bar.SetPaneStyle(static_cast<int>(m_nIndex), check ? style | SBPS_POPOUT : style & ~SBPS_POPOUT);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(LPCSTR text) override { m_bar.SetPaneText(static_cast<int>(m_nIndex), text); }

private:
    CStatusBar& m_bar;
};

} // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
END_MESSAGE_MAP()

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!parent) return FALSE;
    m_dwStyle = style & CBRS_ALL;
    const DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD;
    if (!CreateEx(0, nullptr, "", windowStyle & ~WS_VISIBLE, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
    // Font height plus padding plus 2 more pixels: a font 13 high gives 13 + 6 + 2 = 21. Set
    // before the bar is shown, so its height is known by then.
    m_sizeDefault = CSize(0, platform::gui::FontHeight(BarFont()) + 2 * kBarPadding + 2);
    if (windowStyle & WS_VISIBLE) ShowWindow(SW_SHOWNA);
    return TRUE;
}

int CStatusBar::TextWidth(const CString& text) const
{
    // A memory DC needs no window, so texts can be measured before Create. The old font goes back
    // in before the DC is deleted, as a DC must not be deleted with a foreign object selected.
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, BarFont());
    SIZE size{};
    ::GetTextExtentPoint32(dc, text, text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return size.cx;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    // The old panes go in any case; a null ids or a count of 0 leaves the bar empty and returns
    // TRUE.
    m_panes.clear();
    BOOL complete = TRUE;
    for (int i = 0; i < count && ids; ++i) {
        Pane pane;
        pane.id = ids[i];
        if (pane.id != ID_SEPARATOR) {
            // A string resource wins over the built-in text. If neither exists the pane is still
            // added, with empty text and width 0, so that pane indexes keep matching the positions
            // in ids.
            if (!pane.text.LoadString(pane.id)) {
                if (LPCSTR builtIn = BuiltInText(pane.id)) pane.text = builtIn;
                else complete = FALSE;
            }
            pane.width = TextWidth(pane.text);
        } else if (i == 0) {
            // Only a separator in first place stretches; a later one is an ordinary bordered pane
            // of width 0 plus margins.
            pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        m_panes.push_back(pane);
    }
    LayoutPanes();
    if (m_hWnd) Invalidate();
    return complete;
}

// Returns the first match, so with several separators ID_SEPARATOR finds the leftmost.
int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[static_cast<size_t>(i)].id == id) return i;
    }
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    return Valid(index) ? m_panes[static_cast<size_t>(index)].id : 0;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    *rect = Valid(index) && static_cast<size_t>(index) < m_rects.size() ? m_rects[static_cast<size_t>(index)] : RECT{};
}

// Changes the text but not the pane's width, which stays as measured or set before; longer text is
// clipped when drawn. A null text counts as empty.
BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update)
{
    if (!Valid(index)) return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    const CString value = text ? text : "";
    if (pane.text == value) return TRUE;
    pane.text = value;
    // No pane moves, so repainting this one rectangle is enough. With update FALSE the repaint is
    // left to the caller.
    if (update && m_hWnd && static_cast<size_t>(index) < m_rects.size()) InvalidateRect(&m_rects[static_cast<size_t>(index)]);
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    return Valid(index) ? m_panes[static_cast<size_t>(index)].text : CString();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    // A bad index yields the defaults of an empty Pane: id 0, SBPS_NORMAL, width 0.
    const Pane pane = Valid(index) ? m_panes[static_cast<size_t>(index)] : Pane{};
    id = pane.id;
    style = pane.style;
    width = pane.width;
}

// The width is that of the text alone: 60 makes a pane 68 wide, with 4 pixels of margin on either
// side. Since the panes after it may shift, all are laid out and repainted.
void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (!Valid(index)) return;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    pane.id = id;
    pane.style = style;
    pane.width = width;
    LayoutPanes();
    if (m_hWnd) Invalidate();
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return Valid(index) ? m_panes[static_cast<size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (!Valid(index) || m_panes[static_cast<size_t>(index)].style == style) return;
    m_panes[static_cast<size_t>(index)].style = style;
    if (m_hWnd) Invalidate();
}

// Fixed panes from the right edge leftwards; the stretching pane (or pane 0) gets the rest.
void CStatusBar::LayoutPanes()
{
    // Done even without a window, so that m_rects has one entry per pane; the real rectangles then
    // come with a later layout.
    m_rects.assign(m_panes.size(), RECT{});
    if (!m_hWnd || m_panes.empty()) return;
    RECT client{};
    GetClientRect(&client);
    const int top = client.top + kBarPadding;
    // Keeps a very low client area from giving a bottom above the top.
    const int bottom = std::max(top, static_cast<int>(client.bottom) - kBarPadding + 1);
    int fixed = 0;
    for (const Pane& pane : m_panes) {
        if (!(pane.style & SBPS_STRETCH)) fixed += pane.width + 2 * kTextMargin + kPaneGap;
    }
    int x = client.left + kPaneGap;
    // Example, client 400 wide, a stretching pane and texts of 30 and 24: fixed is 40 + 34 = 74,
    // and stretch is 400 - 2 - 74 - 2 = 322. The panes then cover 2 to 324, 326 to 364 and 366 to
    // 398. When the fixed panes need more than there is, stretch is 0 and the panes run off to the
    // right.
    const int stretch = std::max(0, static_cast<int>(client.right) - x - fixed - kPaneGap);
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& pane = m_panes[i];
        const int width = (pane.style & SBPS_STRETCH) ? stretch : pane.width + 2 * kTextMargin;
        m_rects[i] = RECT{x, top, x + width, bottom};
        x += width + kPaneGap;
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    return CControlBar::CalcFixedLayout(stretch, horizontal);
}

void CStatusBar::OnSize(UINT, int, int)
{
    Default();
    // The stretching pane's width depends on the client's, which shifts the panes after it, hence
    // the full repaint.
    LayoutPanes();
    Invalidate();
}

// OnPaint covers the whole client area, so a separate erase would just flicker.
BOOL CStatusBar::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CStatusBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = ::SelectObject(dc, BarFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    for (size_t i = 0; i < m_panes.size() && i < m_rects.size(); ++i) {
        const Pane& pane = m_panes[i];
        RECT r = m_rects[i];
        if (!(pane.style & SBPS_NOBORDERS)) ::DrawEdge(dc, &r, (pane.style & SBPS_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        // Skips the text after the edge is drawn: a disabled pane keeps its frame and its place.
        if (pane.style & SBPS_DISABLED) continue;
        RECT text = r;
        text.left += kTextMargin;
        text.right -= kTextMargin;
        ::DrawText(dc, pane.text, pane.text.GetLength(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    ::SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // Without panes the text goes to the default handling as an ordinary window text. Otherwise it
    // goes to the first separator, or to pane 0 if there is none.
    if (m_panes.empty()) return Default();
    const int index = CommandToIndex(ID_SEPARATOR);
    SetPaneText(index < 0 ? 0 : index, reinterpret_cast<LPCSTR>(lParam));
    return TRUE;
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler)
{
    PaneCmdUI state(*this);
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    for (UINT i = 0; i < state.m_nIndexMax; ++i) {
        state.m_nID = m_panes[i].id;
        // A separator has no command to ask about, so the prompt text is left alone here.
        if (state.m_nID == ID_SEPARATOR) continue;
        state.m_nIndex = i;
        state.DoUpdate(target, disableIfNoHandler);
    }
}
