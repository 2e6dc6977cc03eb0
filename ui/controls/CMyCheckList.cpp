/*
 * Shows check items in columns and advances their states with the mouse. The first paint measures
 * rows and columns, and each paint rebuilds the check and link rectangles that the mouse handlers
 * test. A press records the item and link under it, and the release drops them if the cursor has
 * left, before the base button gets the message. UpdateScrollRange limits the first visible column
 * after the measure, a resize or an added item, and the scroll handlers pass their clamped column
 * to ShowColumn.
 */
#include "ui/controls/CMyCheckList.h"

#include <algorithm>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/text/Tokenizer.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/controls/CheckImages.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniTables.h"

BEGIN_MESSAGE_MAP(CMyCheckList, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

constexpr int kMinMeasuredChars = 10;
constexpr const char* kLinkStart = "<link>";
constexpr const char* kLinkEnd = "</link>";

} // namespace

// m_textColor is computed from m_background, so m_background must stay declared before it in the
// class: members are initialised in declaration order.
CMyCheckList::CMyCheckList()
    : m_background(GetUniColor(0)),
      m_textColor(ContrastTextColor(m_background)),
      m_linkColor(GetUniColor(44)),
      m_handCursor(::LoadCursor(nullptr, IDC_HAND))
{
    if (!m_handCursor) m_handCursor = ::LoadCursor(nullptr, MAKEINTRESOURCE(GetUniResourceId(0)));
}

void CMyCheckList::AddItem(const CString& text, DWORD value, UINT state)
{
    // One index stands for the same item in all four arrays, so they grow together. The empty
    // rectangle keeps the place until the next paint fills in the real one.
    m_texts.Add(text);
    m_values.Add(value);
    m_hitRects.Add(RECT{});
    m_states.Add(state);
    // The measure stays, but the columns must reach the new item.
    if (m_rowHeight > 0 && m_hWnd) UpdateScrollRange();
    if (m_hWnd) RedrawWindow();
}

UINT CMyCheckList::GetItemState(int item) const
{
    const int count = m_states.GetCount();
    if (!m_showChecks || count == 0) return 0;
    return m_states[std::clamp(item, 0, count - 1)];
}

void CMyCheckList::SetItemState(int item, UINT state)
{
    const int count = m_states.GetCount();
    if (!m_showChecks || count == 0) return;
    m_states[std::clamp(item, 0, count - 1)] = state;
}

UINT CMyCheckList::NextState(UINT state) const
{
    // Two states run 0, 1, 0; with m_triState 0, 1, 2, 0. A stored state above the range also goes
    // back to 0.
    const UINT next = state + 1;
    return next > (m_triState ? 2u : 1u) ? 0 : next;
}

void CMyCheckList::Measure()
{
    TEXTMETRIC metrics;
    GetFontMetrics(metrics, m_fontSize * 10, CString());
    int longest = kMinMeasuredChars;
    for (const CString& text : m_texts) {
        // The link tags are not drawn, so they must not widen the column.
        CString plain = text;
        RemoveTagNoCase(plain, kLinkStart);
        RemoveTagNoCase(plain, kLinkEnd);
        longest = std::max(longest, plain.GetLength());
    }
    m_charWidth = metrics.tmAveCharWidth;
    // An estimate from the average character width, not a measured text width. With 20 characters
    // of 6 pixels, image size 16 and margin 5 it is 22 * 6 + 24 + 10 = 166.
    m_columnWidth = (longest + 2) * metrics.tmAveCharWidth + m_imageSize * 3 / 2 + 2 * m_marginX;
    m_rowHeight = metrics.tmHeight + metrics.tmInternalLeading + 2 * m_marginY;
}

void CMyCheckList::UpdateScrollRange()
{
    // Showing or hiding the scroll bar changes the client height, and with it the rows per
    // column, so the range is worked out again for the client the bar leaves.
    for (int pass = 0; pass < 2; ++pass) {
        CRect client;
        GetClientRect(&client);
        const int rows = std::max(1, client.Height() / std::max(1, m_rowHeight));
        const int columns = (GetItemCount() + rows - 1) / rows;
        // Height 100 with rows of 18 gives 5 rows, so 12 items take 3 columns. A client 332 wide
        // shows 2 columns of 166, which makes 1 the last first column.
        m_lastFirstColumn = std::max(0, columns - client.Width() / std::max(1, m_columnWidth));
        m_firstColumn = std::min(m_firstColumn, m_lastFirstColumn);

        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // With a page of 1 the thumb can reach nMax itself. When everything fits, the range is 0
        // to 0 and Windows hides the bar.
        info.nMax = m_lastFirstColumn;
        info.nPage = 1;
        info.nPos = m_firstColumn;
        SetScrollInfo(SB_HORZ, &info, TRUE);
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

        CRect after;
        GetClientRect(&after);
        // An unchanged height means the row count was right. The limit of two passes keeps a bar
        // that comes and goes from looping forever.
        if (after.Height() == client.Height()) break;
    }
}

BOOL CMyCheckList::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CMyCheckList::OnSize(UINT type, int cx, int cy)
{
    CButton::OnSize(type, cx, cy);
    // Before the first measure there is no row height to work with; Paint then sets the range
    // itself.
    if (m_rowHeight > 0) UpdateScrollRange();
}

void CMyCheckList::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this](CDC& dc, const CRect& client) { Paint(dc, client); });
}

void CMyCheckList::Paint(CDC& dc, const CRect& client)
{
    if (m_rowHeight == 0) {
        Measure();
        UpdateScrollRange();
    }
    if (!m_images.GetSafeHandle()) m_images.CreateThemed(IDB_CHECK_BOXES, m_background, m_imageSize);
    // Emptied together, because PaintItem appends to them in item order.
    m_hitRects.RemoveAll();
    m_linkRects.RemoveAll();
    m_linkItems.RemoveAll();
    dc.FillSolidRect(&client, m_background);

    CXFont font;
    font.CreatePointFontForLanguage(m_fontSize * 10, GetDefaultFontFace(), &dc);
    // The link font is the text font with an underline added.
    LOGFONT underlined{};
    font.GetLogFont(&underlined);
    underlined.lfUnderline = TRUE;
    CXFont linkFont;
    linkFont.CreateFontIndirect(&underlined);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);

    // Item 0 starts to the left of the client by the scrolled columns: with first column 2 and
    // width 166 it spans -332 to -166.
    CRect item(-m_firstColumn * m_columnWidth, 0, (1 - m_firstColumn) * m_columnWidth, m_rowHeight);
    for (int i = 0; i < GetItemCount(); ++i) {
        // Items outside the client are painted too, since each call adds the hit rectangle that
        // keeps m_hitRects in step with the item index.
        PaintItem(dc, i, item, font, linkFont);
        item.OffsetRect(0, m_rowHeight);
        // A row that would not fit whole moves to the top of the next column, which gives the same
        // rows per column as UpdateScrollRange, with at least one.
        if (item.bottom > client.bottom) item.OffsetRect(m_columnWidth, -item.top);
    }
    dc.SelectObject(oldFont);
}

void CMyCheckList::PaintItem(CDC& dc, int index, const CRect& item, CXFont& font, CXFont& linkFont)
{
    const UINT state = m_states[index];
    CRect hit = item;
    if (m_showChecks) {
        const int x = item.left + m_imageSize / 4 + m_marginX;
        const int y = item.top + std::max(0, (item.Height() - m_imageSize) / 2);
        hit = CRect(x, y, x + m_imageSize, y + m_imageSize);
    }
    m_hitRects.Add(hit);

    CRect text = item;
    // The same inset as the check image above, so text.left is the image's left edge until the
    // text is moved past it.
    text.DeflateRect(m_marginX + m_imageSize / 4, 0);
    if (m_showChecks) {
        m_images.Draw(&dc, CheckImageIndex(state, true), CPoint(text.left, hit.top), ILD_TRANSPARENT);
        text.left += m_imageSize + m_charWidth;
    } else {
        dc.FillSolidRect(&text, m_background);
    }

    const bool linksOff = m_linksNeedCheck && state == 0;
    CTokenizer words;
    words.SplitWords(m_texts[index]);
    int x = text.left;
    int linkStart = -1;  // while inside a link
    dc.SelectObject(&font);
    dc.SetTextColor(m_textColor);
    for (int w = 0; w < words.GetCount(); ++w) {
        const CString word = words[w];
        if (word.CompareNoCase(kLinkStart) == 0) {
            dc.SelectObject(&linkFont);
            dc.SetTextColor(linksOff ? m_disabledLinkColor : m_linkColor);
            linkStart = x;
            continue;
        }
        if (word.CompareNoCase(kLinkEnd) == 0) {
            // A switched-off link gets no rectangle, so it can be neither pressed nor give the
            // hand cursor. m_linkRects and m_linkItems grow as a pair.
            if (linkStart >= 0 && !linksOff) {
                m_linkRects.Add(CRect(linkStart, text.top, x, text.bottom));
                m_linkItems.Add(index);
            }
            dc.SelectObject(&font);
            dc.SetTextColor(m_textColor);
            linkStart = -1;
            continue;
        }
        CRect at(x, text.top, text.right, text.bottom);
        dc.DrawText(word, &at, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        x += dc.GetTextExtent(word).cx;
    }
}

void CMyCheckList::OnLButtonDown(UINT flags, CPoint point)
{
    // A new single press starts afresh, even if the release after an earlier double click never
    // arrived.
    m_releaseAfterDoubleClick = FALSE;
    m_pressedLink = m_linkRects.HitTest(point.x, point.y);
    if (m_pressedLink >= 0) ::SetCursor(m_handCursor);
    m_pressedItem = m_hitRects.HitTest(point.x, point.y);
    CButton::OnLButtonDown(flags, point);
}

void CMyCheckList::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_pressedLink >= 0) {
        if (PtInRect(m_linkRects.GetAt(m_pressedLink), point.x, point.y)) ::SetCursor(m_handCursor);
        else m_pressedLink = -1;
    }
    // Letting go outside the pressed check image cancels the change.
    if (m_pressedItem >= 0 && !PtInRect(m_hitRects.GetAt(m_pressedItem), point.x, point.y)) m_pressedItem = -1;
    // The release that ends a double click changes nothing: the double click itself was the
    // second click.
    if (!m_releaseAfterDoubleClick) AdvancePressedItem();
    m_releaseAfterDoubleClick = FALSE;
    // The base button sends BN_CLICKED from here, so the state has to be advanced before this call
    // for the parent to read the new one.
    CButton::OnLButtonUp(flags, point);
}

void CMyCheckList::OnLButtonDblClk(UINT, CPoint point)
{
    // A double click arrives as press, release, double click, release. The first release and the
    // double click each advance the state, so a two-state item goes 0, 1, 0 and a three-state one
    // 0, 1, 2.
    m_releaseAfterDoubleClick = TRUE;
    if (m_showChecks && m_pressedItem >= 0 && PtInRect(m_hitRects.GetAt(m_pressedItem), point.x, point.y)) {
        AdvancePressedItem();
        Invalidate();
    }
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CMyCheckList::AdvancePressedItem()
{
    if (m_pressedItem >= 0) m_states[m_pressedItem] = NextState(m_states[m_pressedItem]);
}

void CMyCheckList::OnMouseMove(UINT flags, CPoint point)
{
    if (m_linkRects.HitTest(point.x, point.y) >= 0) ::SetCursor(m_handCursor);
    CButton::OnMouseMove(flags, point);
}

void CMyCheckList::ShowColumn(int column)
{
    // Not checked here: callers pass a column from 0 to m_lastFirstColumn.
    m_firstColumn = column;
    SetScrollPos(SB_HORZ, column);
    RedrawWindow();
}

void CMyCheckList::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    int column = m_firstColumn;
    switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT: column = std::max(0, column - 1); break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: column = std::min(m_lastFirstColumn, column + 1); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: column = std::clamp(static_cast<int>(pos), 0, m_lastFirstColumn); break;
    default: CButton::OnHScroll(code, pos, bar); return;
    }
    ShowColumn(column);
}

BOOL CMyCheckList::OnMouseWheel(UINT, short delta, CPoint)
{
    // One notch up (120) gives -1 and scrolls left, two notches down (-240) give +2. A delta
    // smaller than a notch divides to 0 and is not carried over.
    const int column = std::clamp(m_firstColumn + delta / -WHEEL_DELTA, 0, m_lastFirstColumn);
    if (column != m_firstColumn) ShowColumn(column);
    return TRUE;
}
