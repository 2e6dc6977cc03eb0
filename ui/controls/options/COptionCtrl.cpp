/*
 * Shows up to kEntryCount entries, each a title, a description and a link, in one or two columns
 * on a scrolled page, and posts an entry's command when its link is clicked. Layout measures the
 * entries, draws the whole page into m_backBuffer and stores the link rectangles in page
 * coordinates. DrawItem runs it only while m_layoutDirty is set and otherwise just shows the
 * buffer at m_scrollPos, so scrolling needs no new layout. The pointer handlers add m_scrollPos
 * before they test the rectangles, so hits go by the last layout.
 */
#include "ui/controls/options/COptionCtrl.h"

#include <algorithm>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/frames/CFrameWnd.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/text/ScrolledBuffer.h"
#include "ui/theme/HandCursor.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kColorBackground = 0;
constexpr unsigned kColorLink = 44;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kDescriptionOnWhite = RGB(60, 60, 60);
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX;

int ImageSizeForScreen()
{
    TEXTMETRIC tm{};
    GetFontMetrics(tm, 120, CString());
    // Half as high again as a text line, but at least 32: a line of 30 pixels gives 45, while one
    // of 20 gives 30 and so 32.
    return std::max<int>(32, tm.tmHeight * 3 / 2);
}

// The outermost frame around the window: the main frame routes a command to its page first, so
// the page, the application and the frames all hear it. The top-level window without a frame.
CWnd* CommandFrameOf(const CWnd& window)
{
    CWnd* frame = nullptr;
    // The walk goes on to the top, and each frame found replaces the one before.
    for (HWND up = ::GetParent(window.m_hWnd); up; up = ::GetParent(up))
        if (auto* found = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(up))) frame = found;
    return frame ? frame : window.GetTopLevelParent();
}

// The height of the text wrapped into the rectangle's width.
int MeasuredHeight(CDC& dc, CFont& font, const CString& text, const CRect& rect)
{
    CFont* old = dc.SelectObject(&font);
    // DT_CALCRECT writes the measured size into the rectangle it is given, hence the copy.
    CRect r = rect;
    const int height = dc.DrawText(text, &r, kTextFormat | DT_CALCRECT);
    dc.SelectObject(old);
    return height;
}

// Draws the text wrapped into rect from its top; the height drawn.
int DrawWrapped(CDC& dc, CFont& font, COLORREF color, const CString& text, const CRect& rect)
{
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(color);
    CRect r = rect;
    const int height = dc.DrawText(text, &r, kTextFormat);
    dc.SelectObject(old);
    return height;
}

} // namespace

// Made anew for each Layout and dropped at its end, so the next layout picks up a changed window
// font or size.
struct COptionCtrl::Fonts {
    CXFont title;
    CXFont description;
    CXFont link;
    CXFont measure;  // link lines are measured bold, so a bold link font still fits
};

BEGIN_MESSAGE_MAP(COptionCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

COptionCtrl::COptionCtrl()
    : m_hand(LoadHandCursor()), m_background(GetUniColor(kColorBackground)), m_imageSize(ImageSizeForScreen())
{
}

COptionCtrl::~COptionCtrl() = default;

int COptionCtrl::AddEntry(const CString& title, const CString& description, const CString& linkText, int image,
                          int command)
{
    // An empty title marks a free slot, so an entry without a title could not be told from one.
    // The result is -1 here and also when all slots are taken.
    if (title.IsEmpty()) return -1;
    for (int i = 0; i < kEntryCount; ++i) {
        OptionEntry& entry = m_entries[static_cast<size_t>(i)];
        if (!entry.title.IsEmpty()) continue;
        // The whole slot is reset, so no height or link area of an earlier entry survives. In two
        // columns the slot's index also decides the place: even on the left, odd on the right.
        entry = OptionEntry{};
        entry.title = title;
        entry.description = description;
        entry.linkText = linkText;
        entry.image = image;
        entry.command = command;
        SetLayoutDirty();
        return i;
    }
    return -1;
}

void COptionCtrl::SetLayoutDirty()
{
    // Before the window exists the flag is enough, as the first paint then does the layout.
    m_layoutDirty = true;
    if (m_hWnd) Invalidate(FALSE);
}

int COptionCtrl::HitTestLink(int x, int y) const
{
    const POINT point{x, y};
    for (int i = 0; i < kEntryCount; ++i) {
        const OptionEntry& entry = m_entries[static_cast<size_t>(i)];
        // The areas are in page coordinates, so callers add the scroll position. An entry without
        // link text has an area of zero width, which contains no point.
        if (!entry.title.IsEmpty() && ::PtInRect(&entry.linkArea, point)) return i;
    }
    return -1;
}

int COptionCtrl::CommandLinkAt(CPoint client) const
{
    // With the page scrolled by 300, a pointer at client y 40 is tested at page y 340.
    const int hit = HitTestLink(client.x, client.y + m_scrollPos);
    // Command 0 marks a link with nothing to run: it still shows the hand cursor, but a press on
    // it goes to the base class.
    return hit >= 0 && m_entries[static_cast<size_t>(hit)].command != 0 ? hit : -1;
}

// ---- layout and paint ----------------------------------------------------------------------------

void COptionCtrl::LoadImages()
{
    // The list is kept once made, so a later change of background or image size does not reach it.
    // If loading fails, the entries are drawn without images and the next layout tries again.
    if (!m_imageBitmapId || m_imageList.GetSafeHandle()) return;
    CNewBitmapX strip;
    if (!strip.LoadThemed(m_imageBitmapId, m_background, GLYPH_COLOR_AUTO)) return;
    // Scaled up or down to the exact cell height, because the list cuts the strip into squares:
    // one of 180 by 45 gives four images of 45.
    if (strip.GetSize().cy != m_imageSize) strip.Scale(m_background, -1, m_imageSize);
    if (!m_imageList.Create(m_imageSize, m_imageSize, ILC_COLOR24 | ILC_MASK, 8, 8)) return;
    m_imageList.SetBkColor(m_background);
    m_imageList.Add(&strip, BITMAP_MASK_COLOR);
}

void COptionCtrl::MakeFonts(Fonts& fonts, bool onWhite)
{
    const CString& face = GetDefaultFontFace();
    CFont* windowFont = m_hWnd ? GetFont() : nullptr;
    // The control's own sizes apply when the window has no font or m_fixedFonts asks for them;
    // otherwise the window's font is used at fixed pixel heights.
    if (!windowFont || m_fixedFonts) {
        const int titleSize = UnscalePointSize(m_titlePointSize);
        if (GetUniOption(UNI_OPTION_STYLE) > UNI_STYLE_CLASSIC && !onWhite)
            fonts.title.CreateBoldPointFontForLanguage(titleSize, face);
        else
            fonts.title.CreatePointFontForLanguage(titleSize, face);
        fonts.description.CreatePointFontForLanguage(m_descriptionPointSize, face);
        LOGFONT base{};
        fonts.description.GetLogFont(&base);
        // The link and measuring fonts start as copies of the description's, so they share its
        // face and size and differ only in underline and weight.
        LOGFONT link = base;
        link.lfUnderline = onWhite ? FALSE : TRUE;
        fonts.link.CreateFontIndirectForLanguage(&link);
        LOGFONT measure = base;
        measure.lfWeight = FW_BOLD;
        measure.lfUnderline = FALSE;
        fonts.measure.CreateFontIndirectForLanguage(&measure);
        return;
    }
    LOGFONT font{};
    windowFont->GetLogFont(&font);
    // A negative height asks for the character height in pixels instead of the cell height. The
    // title gets 15 and the other three share 12, so here links are measured in the same font that
    // draws them.
    font.lfHeight = -15;
    fonts.title.CreateFontIndirectForLanguage(&font);
    font.lfHeight = -12;
    fonts.description.CreateFontIndirectForLanguage(&font);
    fonts.link.CreateFontIndirectForLanguage(&font);
    fonts.measure.CreateFontIndirectForLanguage(&font);
}

void COptionCtrl::Layout(CDC* dc, const CRect& client)
{
    // Any background other than pure white counts as dark and gets white text throughout.
    const bool onWhite = m_background == kWhite;
    const COLORREF titleColor = onWhite ? m_titleColor : kWhite;
    const COLORREF descriptionColor = onWhite ? kDescriptionOnWhite : kWhite;
    const COLORREF linkColor = onWhite ? GetUniColor(kColorLink) : kWhite;
    LoadImages();
    Fonts fonts;
    MakeFonts(fonts, onWhite);

    CFont* old = dc->SelectObject(&fonts.title);
    const CSize aa = dc->GetTextExtent("AA");
    dc->SelectObject(old);
    // The title font's line height and letter width are the units for the spacing below, so the
    // gaps grow with the font.
    const int cy = aa.cy;
    const int gap = aa.cx * 5 / 4;
    const int half = client.Width() / 2;
    // The image column plus a third: an image of 45 leaves the text starting at 60.
    const int indent = 4 * m_imageSize / 3;
    // The same text width as in the cells drawn further down; a wider rectangle here would wrap
    // into fewer lines and make the entries too low.
    const CRect measureRect(client.left + indent, client.top, m_singleColumn ? client.right : client.left + half - gap,
                            client.bottom);

    for (OptionEntry& entry : m_entries) {
        // Cleared for every entry first, so one that is not drawn this time keeps no clickable
        // area from the last layout.
        entry.linkArea = RECT{};
        if (entry.title.IsEmpty()) {
            entry.height = 0;
            continue;
        }
        const int texts = MeasuredHeight(*dc, fonts.title, entry.title, measureRect)
                          + MeasuredHeight(*dc, fonts.description, entry.description, measureRect)
                          + MeasuredHeight(*dc, fonts.measure, entry.linkText, measureRect);
        // The extra height covers the two spacings between the parts and a gap below. With cy = 20
        // the normal form adds 30 + 20 = 50, of which drawing uses 2 * 10; the compact form adds
        // 20 + 12 = 32 and uses 2 * 5.
        entry.height = m_compact ? texts + cy + 2 * (cy / 3) : texts + (3 * cy) / 2 + 2 * (cy / 2);
    }
    const bool twoColumns = !m_singleColumn;
    // Rows are the pairs 0 and 1, 2 and 3, and so on: heights of 90 and 120 both become 120. This
    // must come before the columns are summed.
    if (m_equalRowHeights && twoColumns)
        for (size_t i = 0; i + 1 < m_entries.size(); i += 2)  // an entry not shown keeps its row's place
            m_entries[i].height = m_entries[i + 1].height = std::max(m_entries[i].height, m_entries[i + 1].height);
    int columnSums[2] = {0, 0};
    for (size_t i = 0; i < m_entries.size(); ++i) columnSums[twoColumns ? i % 2 : 0] += m_entries[i].height;
    // At least the client height, so the buffer covers the window, and at most kMaxContentHeight,
    // which bounds the bitmap; whatever lies below that is cut off.
    m_contentHeight = std::min(std::max({columnSums[0], columnSums[1], client.Height()}), kMaxContentHeight);

    m_backBuffer.DeleteObject();
    CDC target;
    const int width = client.Width();
    // The bitmap is made compatible with dc, not with target, since a new memory DC is monochrome.
    // If a step fails or the client has no width, the else branch leaves no buffer, and the link
    // areas stay empty.
    if (width > 0 && m_contentHeight > 0 && target.CreateCompatibleDC(dc)
        && m_backBuffer.CreateCompatibleBitmap(dc, width, m_contentHeight)) {
        CBitmap* oldBitmap = target.SelectObject(&m_backBuffer);
        target.FillSolidRect(0, 0, width, m_contentHeight, m_background);
        target.SetBkMode(OPAQUE);
        target.SetBkColor(m_background);
        // For a client 800 wide and a gap of 25 the cells run from 0 to 375 and from 425 to 800.
        const CRect cells[2] = {CRect(0, 0, twoColumns ? half - gap : width, m_contentHeight),
                                CRect(half + gap, 0, width, m_contentHeight)};
        const int spacing = m_compact ? cy / 4 : cy / 2;
        int cellTops[2] = {0, 0};
        for (size_t i = 0; i < m_entries.size(); ++i) {
            OptionEntry& entry = m_entries[i];
            const size_t column = twoColumns ? i % 2 : 0;
            const CRect& cell = cells[column];
            const int top = cellTops[column];
            // The column moves on by the measured height, not by what gets drawn, so the positions
            // agree with columnSums; it comes before the skip so that an empty entry still holds
            // its place in an equal-height row.
            cellTops[column] = top + entry.height;
            if (entry.title.IsEmpty()) continue;
            if (entry.image >= 0 && m_imageList.GetSafeHandle())
                m_imageList.Draw(&target, entry.image, CPoint(cell.left, top + 4), ILD_NORMAL);
            CRect text(cell.left + indent, top, cell.right, top + entry.height);
            // Each part pushes text.top down, so after the description it stands at the top of the
            // link.
            text.top += DrawWrapped(target, fonts.title, titleColor, entry.title, text) + spacing;
            text.top += DrawWrapped(target, fonts.description, descriptionColor, entry.description, text) + spacing;
            const int linkHeight = DrawWrapped(target, fonts.link, linkColor, entry.linkText, text);
            CFont* measureOld = target.SelectObject(&fonts.measure);
            const int linkWidth = entry.linkText.IsEmpty() ? 0 : target.GetTextExtent(entry.linkText).cx;
            target.SelectObject(measureOld);
            // The width is measured on one line, so a link that wraps would reach past its cell:
            // from 60 with an extent of 400 it is cut at 375.
            entry.linkArea = RECT{text.left, text.top, std::min<LONG>(text.left + linkWidth, cell.right), text.top + linkHeight};
        }
        // A bitmap can be selected into only one DC at a time, so it is released here before the
        // buffer is shown.
        target.SelectObject(oldBitmap);
    } else {
        m_backBuffer.DeleteObject();
    }
    // Cleared before the scroll bar is updated: a bar that comes or goes sends WM_SIZE, and the
    // flag that OnSize then sets must not be lost.
    m_layoutDirty = false;
    m_maxScroll = UpdateVerticalScrollBar(*this, m_contentHeight, m_scrollPos);
}

void COptionCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect client;
    GetClientRect(&client);
    if (m_layoutDirty) {
        Layout(dc, client);
        // The scroll bar that came or went changed the client width: once more in the new width.
        CRect now;
        GetClientRect(&now);
        // One repeat and no loop, so a page that just fits cannot switch back and forth between
        // bar and no bar.
        if (now.Width() != client.Width()) {
            client = now;
            Layout(dc, client);
        }
    }

    ShowBackBuffer(dc, client, m_backBuffer, m_scrollPos, m_background);
}

BOOL COptionCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void COptionCtrl::OnSize(UINT type, int cx, int cy)
{
    // Only the flag is set, so several size changes before a paint cost one layout.
    m_layoutDirty = true;
    CButton::OnSize(type, cx, cy);
}

void COptionCtrl::OnDestroy()
{
    m_imageList.DeleteImageList();
    m_backBuffer.DeleteObject();
    CButton::OnDestroy();
}

void COptionCtrl::PostNcDestroy()
{
    if (m_selfDelete) delete this;
}

// ---- scrolling -----------------------------------------------------------------------------------

void COptionCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // The whole page is already in the buffer, so only the position changes here.
    ScrollVerticallyTo(*this, VerticalScrollTarget(code, pos, m_scrollPos, kScrollPage), m_maxScroll, m_scrollPos);
    CButton::OnVScroll(code, pos, bar);
}

// ---- pointer -------------------------------------------------------------------------------------

void COptionCtrl::OnMouseMove(UINT flags, CPoint point)
{
    // During a press the hand stays even when the pointer leaves the link.
    if (m_capturing || HitTestLink(point.x, point.y + m_scrollPos) >= 0) ::SetCursor(m_hand);
    CButton::OnMouseMove(flags, point);
}

void COptionCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // A press on a command link is kept from the base class, so the button does not handle it as a
    // click of its own.
    if (CommandLinkAt(point) < 0) {
        CButton::OnLButtonDown(flags, point);
        return;
    }
    ::SetCursor(m_hand);
    // The capture brings the release here even when it happens outside the control.
    SetCapture();
    m_capturing = true;
}

// The command of the link under the pointer at the release, which need not be the one pressed.
void COptionCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_capturing) {
        CButton::OnLButtonUp(flags, point);
        return;
    }
    m_capturing = false;
    const int hit = CommandLinkAt(point);
    if (hit >= 0) {
        // Posted, so the handler runs after this one has returned and may destroy the control.
        if (CWnd* frame = CommandFrameOf(*this))
            frame->PostMessage(WM_COMMAND, static_cast<WPARAM>(m_entries[static_cast<size_t>(hit)].command), 0);
        ::ReleaseCapture();
        return;
    }
    ::ReleaseCapture();
    // A release away from any command link cancels the press, and nothing is posted.
    CButton::OnLButtonUp(flags, point);
}
