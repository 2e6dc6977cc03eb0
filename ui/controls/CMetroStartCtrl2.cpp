/*
 * Draws a grid of tiles and turns mouse messages into one hover index and at most one posted
 * command. m_lineHeight doubles as the layout flag: adding a tile or resizing sets it to 0, and
 * the next Paint runs Layout before it checks the image lists, because Layout may drop them.
 * HitTest uses the positions Layout stored in the items. A press stores its tile in m_hover, and
 * the release is compared with that.
 */
#include "ui/controls/CMetroStartCtrl2.h"

#include <algorithm>

#include "foundation/gui/BitmapLayout.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/window/CWinApp.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniTables.h"

BEGIN_MESSAGE_MAP(CMetroStartCtrl2, HookButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr int kMinTileSide = 60;
constexpr int kMaxTileSide = 140;
constexpr int kMinImageSize = 16;
constexpr int kImageSizeStep = 4;
constexpr int kMinCaptionPoints = 8;
constexpr COLORREF kAlertText = 0x0000C0;
constexpr COLORREF kAlertFrame = 0x8C8CFF;

BOOL CreateCaptionFont(CXFont& font, int points, BOOL bold)
{
    // Sizes are passed as points * 10, so 12 points go in as 120. Layout measures the caption line
    // with the same formula, which keeps line height and font in step.
    const int size = UnscalePointSize(points * 10);
    return bold ? font.CreateBoldPointFontForLanguage(size, GetDefaultFontFace())
                : font.CreatePointFontForLanguage(size, GetDefaultFontFace());
}

// The part of a command's string resource after the first line break (up to the next one),
// or the whole text when it has no break.
CString TileText(const CString& resource)
{
    // "Open a file\nOpen" gives "Open", and "a\nb\nc" gives "b".
    const int start = resource.Find('\n');
    if (start < 0) return resource;
    const int end = resource.Find('\n', start + 1);
    return end < 0 ? resource.Mid(start + 1) : resource.Mid(start + 1, end - start - 1);
}

} // namespace

CMetroStartCtrl2::CMetroStartCtrl2() : m_background(GetUniColor(53)) {}

int CMetroStartCtrl2::AddItem(UINT command, const CString& caption, int image)
{
    CMetroStartItem item;
    item.m_command = command;
    item.m_caption = caption;
    item.m_image = image;
    const int index = m_items.AddCopy(item);
    // The layout places every tile, so a tile added after it would stay at (0, 0) over the
    // first one until the next WM_SIZE: it is laid out again at the next paint.
    if (index >= 0) {
        m_lineHeight = 0;
        if (m_hWnd) Invalidate();
    }
    return index;
}

int CMetroStartCtrl2::AddCommandItem(UINT command, int image)
{
    return AddItem(command, TileText(TextFromId(command)), image);
}

void CMetroStartCtrl2::Layout(const CRect& client)
{
    TEXTMETRIC metrics;
    GetFontMetrics(metrics, UnscalePointSize(m_fontSize * 10), CString());
    // At least 1, because 0 means that the layout is due and would run it again at every paint.
    m_lineHeight = std::max<int>(1, metrics.tmHeight * 3 / 2);

    const int columns = std::max(1, m_columns);
    const int count = m_items.GetCount();
    // Rounded up: 5 tiles in 2 columns take 3 rows.
    const int rows = std::max(1, (count + columns - 1) / columns);
    // A client 300 wide with 2 columns and a gap of 20 gives (300 - 40) / 2 = 130. In a very small
    // client the tiles stay at 60 and run past its edge.
    m_tileWidth = std::clamp((client.Width() - columns * m_gapX) / columns, kMinTileSide, kMaxTileSide);
    m_tileHeight = std::clamp((client.Height() - rows * m_gapY) / rows, kMinTileSide, kMaxTileSide);

    // Starts from the strip's size each time, so images can grow again after the control does.
    // With tile height 60, margin 5 and line height 30 the image must be under 25: 32 goes to 28,
    // then 24.
    int size = m_stripImageSize;
    while (size >= m_tileHeight - m_marginY - m_lineHeight && size > kMinImageSize) size -= kImageSizeStep;
    // The lists hold images of one size only. Once deleted they have no handle, which makes Paint
    // build them again.
    if (size != m_imageSize) {
        m_imageSize = size;
        m_images.DeleteImageList();
        m_disabledImages.DeleteImageList();
    }

    const int gridWidth = m_tileWidth * columns + (columns - 1) * m_gapX;
    const int left = (m_align & METRO_START_ALIGN_RIGHT) ? client.right - gridWidth : 0;
    int x = left;
    int y = (m_align & METRO_START_ALIGN_BOTTOM) ? client.bottom - (rows - 1) * m_gapY - rows * m_tileHeight
                                                 : client.top;
    for (int i = 0; i < count; ++i) {
        CMetroStartItem& item = m_items.GetAt(i);
        item.m_x = x;
        item.m_y = y;
        if ((i + 1) % columns == 0) {
            x = left;
            y += m_tileHeight + m_gapY;
        } else {
            x += m_tileWidth + m_gapX;
        }
    }
}

BOOL CMetroStartCtrl2::FillImageList(CNewImageList& list, bool disabled)
{
    // Loads the strip, brings it to the current image size and cuts it into square images: a strip
    // 320 wide at size 32 gives 10. When it fails before Create the list stays without a handle,
    // so the next paint tries again.
    list.DeleteImageList();
    CNewBitmapX strip;
    if (!strip.LoadThemed(m_imageSource, m_background, 0)) return FALSE;
    if (m_imageSize != m_stripImageSize && !strip.Scale(m_background, -1, m_imageSize)) return FALSE;
    if (disabled) strip.MakeDisabled();
    if (m_imageSize <= 0) return FALSE;
    if (!list.Create(m_imageSize, m_imageSize, ILC_COLOR24 | ILC_MASK, strip.GetSize().cx / m_imageSize, 1))
        return FALSE;
    return list.Add(&strip, BITMAP_MASK_COLOR) >= 0;
}

BOOL CMetroStartCtrl2::BuildImageLists()
{
    const BOOL normal = FillImageList(m_images, false);
    const BOOL disabled = FillImageList(m_disabledImages, true);
    return normal && disabled;
}

BOOL CMetroStartCtrl2::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CMetroStartCtrl2::OnSize(UINT type, int cx, int cy)
{
    HookButton::OnSize(type, cx, cy);
    m_lineHeight = 0;
}

void CMetroStartCtrl2::OnPaint()
{
    PaintBuffered(*this, [this](CDC& dc, const CRect& client) { Paint(&dc, client); });
}

void CMetroStartCtrl2::Paint(CDC* dc, const CRect& client)
{
    if (m_lineHeight == 0) Layout(client);
    if (!m_images.GetSafeHandle() || !m_disabledImages.GetSafeHandle()) BuildImageLists();
    dc->FillSolidRect(&client, m_background);
    const bool controlEnabled = IsWindowEnabled() != FALSE;
    for (int i = 0; i < m_items.GetCount(); ++i) {
        const CMetroStartItem& item = m_items.GetAt(i);
        // The empty tile is skipped only here and in HitTest; Layout still gives it a position,
        // which is what leaves the gap in the grid.
        if (item.m_command == 0) continue;
        const bool enabled = item.m_enabled && controlEnabled;
        PaintTile(dc, item, enabled && i == m_hover, enabled);
    }
}

void CMetroStartCtrl2::PaintTile(CDC* dc, const CMetroStartItem& item, bool hovered, bool enabled)
{
    const CRect tile(item.m_x, item.m_y, item.m_x + m_tileWidth, item.m_y + m_tileHeight);
    const COLORREF ground = hovered ? m_hoverBackground : m_background;
    COLORREF frame = !enabled ? AdjustBrightness(m_frameColor, 20) : hovered ? m_hoverFrameColor : m_frameColor;
    COLORREF text = enabled ? ContrastTextColor(ground) : AdjustBrightness(m_background, -70);
    // Hover and the disabled look win over the alert colours.
    if (item.m_alert && enabled && !hovered) {
        text = kAlertText;
        frame = kAlertFrame;
    }

    // PS_INSIDEFRAME keeps the 2 pixel frame within the tile's rectangle, so it does not spill
    // into the gap.
    CPen pen(PS_INSIDEFRAME, 2, frame);
    CBrush brush(ground);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&tile);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);

    CRect inner = tile;
    inner.DeflateRect(m_marginX, m_marginY);
    CRect captionArea = inner;
    // When the line is higher than the inner area, the caption takes all of it and the image area
    // below becomes empty.
    captionArea.top = std::max(inner.top, inner.bottom - m_lineHeight);

    // A caption too wide for the tile is drawn smaller, down to 8 points, then clipped.
    CXFont font;
    // Each size is made, measured and deselected before the next round deletes it. From 12 points
    // the loop tries at most 12, 11, 10, 9 and 8; a start at or below 8 is tried once.
    for (int points = m_fontSize;; --points) {
        font.DeleteObject();
        CreateCaptionFont(font, points, item.m_bold);
        CFont* previous = dc->SelectObject(&font);
        const int width = dc->GetTextExtent(item.m_caption).cx;
        dc->SelectObject(previous);
        if (width <= inner.Width() || points <= kMinCaptionPoints) break;
    }
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    dc->DrawText(item.m_caption, &captionArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(oldFont);

    if (item.m_image < 0) return;
    CNewImageList& list = enabled ? m_images : m_disabledImages;
    const CRect imageArea(inner.left, inner.top, inner.right, captionArea.top);
    const CRect at = AlignSizeInRect(DT_CENTER | DT_VCENTER, m_imageSize, m_imageSize, imageArea);
    // ILD_NORMAL fills the transparent parts with the list's background colour, so it has to
    // follow the tile's ground, which differs under the hover.
    list.SetBkColor(ground);
    list.Draw(dc, item.m_image, at.TopLeft(), ILD_NORMAL);
}

int CMetroStartCtrl2::HitTest(CPoint point) const
{
    if (!IsWindowEnabled()) return -1;
    for (int i = 0; i < m_items.GetCount(); ++i) {
        const CMetroStartItem& item = m_items.GetAt(i);
        if (item.m_command == 0) continue;
        const CRect tile(item.m_x, item.m_y, item.m_x + m_tileWidth, item.m_y + m_tileHeight);
        if (tile.PtInRect(point)) return i;
    }
    return -1;
}

void CMetroStartCtrl2::SetHover(int tile)
{
    if (tile == m_hover) return;
    m_hover = tile;
    RedrawWindow();
}

void CMetroStartCtrl2::OnMouseMove(UINT flags, CPoint point)
{
    // With the left button held the hover stays on the pressed tile, because OnLButtonUp needs it
    // for its comparison.
    if (!(flags & MK_LBUTTON)) SetHover(HitTest(point));
    HookButton::OnMouseMove(flags, point);
}

void CMetroStartCtrl2::OnLButtonDown(UINT, CPoint point)
{
    // The capture brings the release here even when the cursor has left the control.
    if (!m_captured) {
        SetCapture();
        m_captured = TRUE;
    }
    SetHover(HitTest(point));
}

void CMetroStartCtrl2::OnLButtonUp(UINT, CPoint point)
{
    if (m_captured) {
        m_captured = FALSE;
        ::ReleaseCapture();
    }
    // m_hover is still the tile of the press, or -1 when the press hit none. Press on tile 1 and
    // release on tile 1 sends its command; release on tile 2 only moves the highlight there.
    const int hit = HitTest(point);
    if (hit < 0) {
        SetHover(-1);
    } else if (hit != m_hover) {
        SetHover(hit);  // pressed on another tile: the highlight moves, nothing is sent
    } else if (m_items.GetAt(hit).m_enabled) {
        SendCommand(m_items.GetAt(hit));
    }
}

void CMetroStartCtrl2::SendCommand(const CMetroStartItem& item)
{
    if (m_notifyParent) {
        // Posted rather than sent, so the receiver runs after this mouse handler has returned.
        if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        return;
    }
    CWnd* target = m_commandTarget ? m_commandTarget : AfxGetMainWnd();
    if (target) target->PostMessage(WM_COMMAND, static_cast<WPARAM>(item.m_command), 0);
}
