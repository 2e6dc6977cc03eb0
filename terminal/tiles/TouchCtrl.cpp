#include "terminal/tiles/TouchCtrl.h"

#include <algorithm>

#include "foundation/gui/DrawingHelpers.h"
#include "foundation/translation/Translation.h"
#include "platform/WinGeometry.h"
#include "platform/gui/WindowSystem.h"
#include "terminal/tiles/CoveringPicture.h"
#include "terminal/tiles/PicturePrefetch.h"

namespace {

constexpr UINT kCancelText = 29070;  // "Abbrechen"
constexpr COLORREF kCancelColor = 0x6464C8;
constexpr int kPressedBrighter = 20;
constexpr BYTE kUnselectableAlpha = 90;
constexpr int kLightLabelFrom = 151;  // luminance from which a label is dark
constexpr COLORREF kDarkLabel = 0x141414;
constexpr COLORREF kLightLabel = 0xFFFFFF;

// Font sizes in tenths of a point.
constexpr int kNameStart = 360, kNameMinimum = 120;
constexpr int kStatusStart = 240, kStatusMinimum = 100;
constexpr int kSizeStep = 10;
constexpr int kBigTextMinimum = 160;
constexpr int kBarFontSize = 100;  // the bar is a third of this font's height

// Pixels below the notice's last line, or right of its widest, that a glyph may still reach.
constexpr int kGlyphSlack = 8;

constexpr int kBarDarker = 30;
constexpr BYTE kBarTrackAlpha = 100;
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// The text up to the first line break, and the one line after it.
void SplitLines(const CString& text, CString& name, CString& status)
{
    const int first = text.Find('\n');
    if (first < 0) {
        name = text;
        status.Empty();
        return;
    }
    name = text.Left(first);
    const int second = text.Find('\n', first + 1);
    status = second < 0 ? text.Mid(first + 1) : text.Mid(first + 1, second - first - 1);
}

// outer holds all of inner.
bool Holds(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace

BEGIN_MESSAGE_MAP(TouchCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

TouchCtrl::TouchCtrl()
{
    m_cancel.color = kCancelColor;
    LoadText(m_cancel.text, kCancelText);
}

bool TouchCtrl::LoadPicture(LPCSTR path)
{
    ReleasePicture();
    if (HBITMAP prefetched = TakePrefetchedPicture(path)) m_picture.Attach(prefetched);
    else if (!m_picture.LoadPicture(path, m_backgroundColor)) return false;
    m_picturePath = path;
    m_pictureSize = SIZE{m_picture.GetWidth(), m_picture.GetHeight()};
    return true;
}

void TouchCtrl::ReleasePicture()
{
    if (m_aheadStarted) {
        DropPicturePrefetch();  // not wanted by any paint now
        m_handedOff = true;
    }
    m_aheadStarted = false;
    m_picture.Destroy();
    m_picturePath.Empty();
    m_pictureSize = SIZE{0, 0};
    m_kept.clear();
    m_whole.Free();
    m_frameValid = false;
}

TouchCtrl::~TouchCtrl()
{
    if (m_aheadStarted || m_handedOff) EndPicturePrefetch();
}

void TouchCtrl::Redraw()
{
    if (!m_hWnd) return;
    RECT pending{};
    if (::GetUpdateRect(m_hWnd, &pending, FALSE) || !m_frameValid || !ShowsCurrentState())
        RedrawWindow(nullptr, nullptr, kRedrawNow);
    // After the paint, which may have needed all of the background itself.
    if (WholeBackgroundComing()) PrepareWholeBackground();
}

namespace {

bool SameLook(const TouchTile& a, const TouchTile& b)
{
    return a.color == b.color && a.enabled == b.enabled && a.selectable == b.selectable && a.text == b.text &&
           a.on == b.on && a.progress == b.progress;
}

} // namespace

bool TouchCtrl::WholeBackgroundComing() const
{
    if (!HasPicture() || !m_picture.IsNull()) return false;
    if (!::IsWindowVisible(m_hWnd)) return true;  // the page is hidden: shown again, it paints all
    // The tiles are the page's one window: any other over them draws into their pixels.
    RECT mine{};
    ::GetWindowRect(m_hWnd, &mine);
    for (HWND other = ::GetWindow(m_hWnd, GW_HWNDFIRST); other; other = ::GetWindow(other, GW_HWNDNEXT)) {
        RECT theirs{}, common{};
        if (other != m_hWnd && ::IsWindowVisible(other) && ::GetWindowRect(other, &theirs) &&
            ::IntersectRect(&common, &mine, &theirs))
            return true;
    }
    return false;
}

void TouchCtrl::PrepareWholeBackground()
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const SIZE size{client.right, client.bottom};
    if (size.cx <= 0 || size.cy <= 0 || IsPrefetchingCovering(m_picturePath, size, m_backgroundColor)) return;
    PrefetchCoveringPicture(m_picturePath, size, m_backgroundColor);
    m_aheadStarted = true;
}

bool TouchCtrl::ShowsCurrentState() const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return m_shown.valid && m_shown.size.cx == client.right && m_shown.size.cy == client.bottom &&
           m_shown.hot == m_hot && m_shown.textColor == m_textColor && m_shown.language == CurrentLanguage() &&
           m_shown.bigText == m_bigText && SameLook(m_shown.cancel, m_cancel) &&
           std::equal(m_tiles.begin(), m_tiles.end(), m_shown.tiles.begin(), SameLook);
}

int TouchCtrl::HitTest(POINT point) const
{
    auto hit = [point](const TouchTile& tile) { return tile.enabled && tile.selectable && ::PtInRect(&tile.rect, point); };
    if (hit(m_cancel)) return CANCEL_TILE;
    for (int i = 0; i < TOUCH_DEVICE_TILES; ++i)
        if (hit(m_tiles[static_cast<size_t>(i)])) return i;
    return NO_TILE;
}

BOOL TouchCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;  // DrawItem paints every pixel
}

void TouchCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    Press(point);
    CButton::OnLButtonDown(flags, point);
}

void TouchCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A quick second tap is a tap of its own: the button would report it as BN_DOUBLECLICKED
    // alone, which the page does not hear, and a customer's tap would be lost.
    Press(point);
    DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void TouchCtrl::Press(POINT point)
{
    const int index = HitTest(point);
    m_pressed = index;
    if (index != m_hot) {
        m_hot = index;
        Redraw();
    }
}

void TouchCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (HitTest(point) != m_pressed) m_pressed = NO_TILE;  // released on another tile
    if (m_hot >= 0) {
        m_hot = NO_TILE;
        Redraw();
    }
    CButton::OnLButtonUp(flags, point);  // the click, which the page reads the pressed index on
}

void TouchCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* target = CDC::FromHandle(item->hDC);
    const int width = item->rcItem.right - item->rcItem.left, height = item->rcItem.bottom - item->rcItem.top;
    if (!target || width <= 0 || height <= 0) return;
    const RECT client{0, 0, width, height};
    // Fonts carry the character set of the language they were made in.
    if (m_fontsLanguage != CurrentLanguage()) {
        m_fonts.clear();
        m_fitted.clear();
        m_noticeFit = FittedNotice{};
        m_fontsLanguage = CurrentLanguage();
    }
    std::array<bool, TOUCH_DEVICE_TILES> enabled{};
    for (int i = 0; i < TOUCH_DEVICE_TILES; ++i) enabled[static_cast<size_t>(i)] = m_tiles[static_cast<size_t>(i)].enabled;
    const TileLayout layout = LayOutTiles(client, enabled, m_margins);
    for (int i = 0; i < TOUCH_DEVICE_TILES; ++i)
        if (layout.placed[static_cast<size_t>(i)]) m_tiles[static_cast<size_t>(i)].rect = layout.tiles[static_cast<size_t>(i)];
    if (m_cancel.enabled) m_cancel.rect = layout.cancel;
    const RECT noticeBox = NoticeBox(client);

    CDC& dc = *target;
    // Only a paint that reaches every pixel shows the state alone.
    RECT reached{}, inside{};
    const bool simpleClip = dc.GetClipBox(&reached) == SIMPLEREGION;
    const bool paintsAll = ::IntersectRect(&inside, &reached, &item->rcItem) && ::EqualRect(&inside, &item->rcItem);
    m_shown.valid = false;
    const int saved = dc.SaveDC();
    dc.OffsetViewportOrg(item->rcItem.left, item->rcItem.top);
    if (!m_bigText.IsEmpty()) FitNotice(dc, client, noticeBox);
    // Kept under whatever this paint draws over, so that a later one can put the background back.
    std::vector<RECT> keep;
    for (int i = 0; i < TOUCH_DEVICE_TILES; ++i)
        if (layout.placed[static_cast<size_t>(i)]) keep.push_back(m_tiles[static_cast<size_t>(i)].rect);
    if (m_cancel.enabled) keep.push_back(m_cancel.rect);
    if (!m_bigText.IsEmpty()) keep.push_back(NoticeDrawn(noticeBox));
    RECT clip = reached;
    ::OffsetRect(&clip, -item->rcItem.left, -item->rcItem.top);
    PrepareFrame(dc, width, height, keep, platform::gui::PaintFindsWindowPixels(m_hWnd, item->hDC), clip,
                 simpleClip && paintsAll);
    m_drawnOver.insert(m_drawnOver.end(), keep.begin(), keep.end());
    TEXTMETRIC bar{};
    CFont* previous = dc.SelectObject(&FontOfSize(dc, kBarFontSize));
    dc.GetTextMetrics(&bar);
    dc.SelectObject(previous);
    for (int i = 0; i < TOUCH_DEVICE_TILES; ++i)
        if (layout.placed[static_cast<size_t>(i)]) DrawTile(dc, m_tiles[static_cast<size_t>(i)], i == m_hot, bar.tmHeight / 3);
    if (m_cancel.enabled) DrawTile(dc, m_cancel, m_hot == CANCEL_TILE, bar.tmHeight / 3);
    if (!m_bigText.IsEmpty()) DrawBigText(dc, noticeBox);
    dc.RestoreDC(saved);
    m_scratch.Free();
    if (paintsAll)
        m_shown = ShownState{true, m_tiles, m_cancel, m_bigText, m_textColor, m_hot, m_fontsLanguage, SIZE{width, height}};
}

void TouchCtrl::PrepareFrame(CDC& target, int width, int height, const std::vector<RECT>& keep, bool pixelsKept,
                             const RECT& clip, bool reachesAll)
{
    const RECT client{0, 0, width, height};
    const bool resized = m_paintedSize.cx != width || m_paintedSize.cy != height;
    std::vector<RECT> restore;
    std::vector<RECT> stillDrawn;  // drawn over by the last paint and left outside this one's clip
    const std::vector<RECT> drawnBefore = m_drawnOver;
    const bool restoreAll = !pixelsKept || !m_frameValid || resized;
    if (restoreAll) {
        restore.push_back(client);  // as far as this paint's clip reaches
    } else {
        // A solid tile in the same place paints every pixel of what it covers anyway.
        auto coveredBySolidTile = [this](const RECT& r) {
            auto covers = [&r](const TouchTile& tile) { return tile.enabled && tile.selectable && Holds(tile.rect, r); };
            return covers(m_cancel) || std::any_of(m_tiles.begin(), m_tiles.end(), covers);
        };
        for (const RECT& r : m_drawnOver)
            if (!coveredBySolidTile(r)) restore.push_back(r);
    }
    for (const RECT& r : m_drawnOver)
        if (!Holds(clip, r)) stillDrawn.push_back(r);
    m_drawnOver = std::move(stillDrawn);
    m_frameValid = true;
    m_paintedSize = SIZE{width, height};

    auto inside = [&client](std::vector<RECT> rects) {
        std::vector<RECT> within;
        for (const RECT& r : rects)
            if (RECT part{}; ::IntersectRect(&part, &r, &client)) within.push_back(part);
        return within;
    };
    const std::vector<RECT> wanted = inside(keep);
    auto kept = [this](const RECT& r) { return Kept(r); };
    if (HasPicture() && !restoreAll) {
        const std::vector<RECT> back = inside(restore);
        if (std::all_of(back.begin(), back.end(), kept)) {
            for (const RECT& r : back) RestoreKept(target, r);
            // The control now shows the background wherever this paint's clip reaches, but where
            // old tiles stay under solid ones: a place not kept yet is read from its pixels.
            if (TakeFromPixels(target, wanted, client, clip, drawnBefore, back)) return;
        }
    }
    const WholeBackground whole = MakeWholeBackground(target, width, height, reachesAll);
    if (whole == WholeBackground::None) {
        for (const RECT& r : restore) target.FillSolidRect(&r, m_backgroundColor);
        return;
    }
    if (whole == WholeBackground::Held)
        for (const RECT& r : restore) CopyWhole(target, POINT{r.left, r.top}, r);
    // Pieces cut again where they stood keep their memory, which is in use already.
    std::list<KeptBackground> before;
    before.swap(m_kept);
    std::vector<RECT> cut = wanted;
    for (const RECT& r : inside(m_drawnOver)) cut.push_back(r);  // old drawings outside this paint's clip
    for (const RECT& r : cut) {
        if (Kept(r)) continue;
        auto same = std::find_if(before.begin(), before.end(),
                                 [&r](const KeptBackground& k) { return ::EqualRect(&k.rect, &r); });
        if (same != before.end()) m_kept.splice(m_kept.end(), before, same);
        else m_kept.emplace_back().rect = r;
        KeptBackground& piece = m_kept.back();
        const int w = r.right - r.left, h = r.bottom - r.top;
        const bool taken = whole == WholeBackground::InTarget
                               ? piece.pixels.Take(m_scratch, target, r.left, r.top, w, h)
                               : piece.pixels.TakeDrawn(m_scratch, target, w, h,
                                                        [&](CDC& into) { CopyWhole(into, POINT{0, 0}, r); });
        if (!taken) m_kept.pop_back();  // no memory for it: the next paint over it reads the picture again
    }
    // No paint needs all of it again until one that does reads the picture anew; the pictures'
    // pages go back to the system on the discarding thread.
    HBITMAP scaled = static_cast<HBITMAP>(m_whole.GetBitmap().Detach());
    m_whole.Free();
    DiscardPictureLater(scaled);
    DiscardPictureLater(m_picture.Detach());
    m_handedOff = true;
}

bool TouchCtrl::TakeFromPixels(CDC& target, const std::vector<RECT>& wanted, const RECT& client, const RECT& clip,
                               const std::vector<RECT>& drawnBefore, const std::vector<RECT>& restored)
{
    std::vector<RECT> missing;
    for (const RECT& r : wanted)
        if (!Kept(r)) missing.push_back(r);
    // Only a paint of the whole control puts the background back everywhere (old drawings outside
    // a smaller clip keep their pieces); the old drawings that solid tiles cover again stay, and
    // the background under them is not in the pixels.
    if (!Holds(clip, client)) return missing.empty();
    for (const RECT& old : drawnBefore) {
        if (std::any_of(restored.begin(), restored.end(), [&old](const RECT& r) { return Holds(r, old); })) continue;
        RECT common{};
        for (const RECT& r : missing)
            if (::IntersectRect(&common, &old, &r)) return false;
    }
    for (const RECT& r : missing) {
        KeptBackground& piece = m_kept.emplace_back();
        piece.rect = r;
        if (!piece.pixels.Take(m_scratch, target, r.left, r.top, r.right - r.left, r.bottom - r.top)) m_kept.pop_back();
    }
    // What no coming paint draws over is background on the screen now and needs no copy.
    m_kept.remove_if([&wanted](const KeptBackground& k) {
        return std::none_of(wanted.begin(), wanted.end(), [&k](const RECT& r) { return Holds(k.rect, r); });
    });
    return true;
}

TouchCtrl::WholeBackground TouchCtrl::MakeWholeBackground(CDC& target, int width, int height, bool intoTarget)
{
    if (!HasPicture()) return WholeBackground::None;
    const SIZE size{width, height};
    if (m_picture.IsNull()) {
        if (HBITMAP ahead = m_aheadStarted ? TakePrefetchedCovering(m_picturePath, size, m_backgroundColor) : nullptr) {
            m_picture.Attach(ahead);
        } else if (!m_picture.LoadPicture(m_picturePath, m_backgroundColor)) {
            ReleasePicture();  // the file is gone: the plain background
            return WholeBackground::None;
        } else {
            m_pictureSize = SIZE{m_picture.GetWidth(), m_picture.GetHeight()};
        }
        m_aheadStarted = false;
    }
    // The decoded picture of the control's size, or the covering one made ahead.
    if (m_picture.GetWidth() == width && m_picture.GetHeight() == height) return WholeBackground::Held;
    if (intoTarget) {
        DrawCoveringPicture(m_picture, target, width, height, m_backgroundColor);
        return WholeBackground::InTarget;
    }
    m_whole.Free();
    m_whole.Create(&target, width, height);
    DrawCoveringPicture(m_picture, m_whole, width, height, m_backgroundColor);
    return WholeBackground::Held;
}

void TouchCtrl::CopyWhole(CDC& dc, POINT to, const RECT& r)
{
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (m_whole.GetSafeHdc())
        dc.BitBlt(to.x, to.y, width, height, &m_whole, r.left, r.top, SRCCOPY);
    else
        m_picture.BitBlt(dc.m_hDC, to.x, to.y, width, height, r.left, r.top, SRCCOPY);
}

bool TouchCtrl::Kept(const RECT& rect) const
{
    return std::any_of(m_kept.begin(), m_kept.end(), [&rect](const KeptBackground& k) { return Holds(k.rect, rect); });
}

bool TouchCtrl::RestoreKept(CDC& dc, const RECT& r)
{
    for (KeptBackground& k : m_kept) {
        if (Holds(k.rect, r)) {
            k.pixels.Put(m_scratch, dc, r.left, r.top,
                         RECT{r.left - k.rect.left, r.top - k.rect.top, r.right - k.rect.left, r.bottom - k.rect.top});
            return true;
        }
    }
    return false;
}

void TouchCtrl::DrawTile(CDC& dc, const TouchTile& tile, bool pressed, int barHeight)
{
    CPen outline(PS_SOLID, 1, m_textColor);
    const int saved = dc.SaveDC();
    const COLORREF color = pressed ? AdjustBrightness(tile.color, kPressedBrighter) : tile.color;
    const RECT& rect = tile.rect;
    COLORREF label = m_textColor;
    if (tile.selectable) {
        dc.FillSolidRect(&rect, color);
        label = ColorLuminance(color) >= kLightLabelFrom ? kDarkLabel : kLightLabel;
        dc.SelectObject(&outline);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(&rect);
    } else {
        m_translucent.Fill(dc, color, kUnselectableAlpha, rect);
    }

    RECT inner = rect;
    ::InflateRect(&inner, -(rect.right - rect.left) / 12, -(rect.bottom - rect.top) / 8);
    const int innerWidth = inner.right - inner.left;
    const int middle = (inner.top + inner.bottom) / 2;
    CString name, status;
    SplitLines(tile.text, name, status);
    int statusHeight = 0;
    CXFont& statusFont =
        FitLine(dc, status, kStatusStart, kStatusMinimum, SIZE{innerWidth, inner.bottom - middle}, &statusHeight);
    RECT statusBox{inner.left, middle, inner.right, inner.bottom};
    RECT nameBox{inner.left, inner.top, inner.right, middle - statusHeight / 2};
    CXFont& nameFont = FitLine(dc, name, kNameStart, kNameMinimum, SIZE{innerWidth, nameBox.bottom - nameBox.top});
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(label);
    dc.SelectObject(&statusFont);
    dc.DrawText(status, &statusBox, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(&nameFont);
    dc.DrawText(name, &nameBox, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);

    if (tile.progress > 0) {
        const RECT strip{inner.left, inner.bottom - barHeight, inner.right, inner.bottom};
        const int filled = std::min(tile.progress, 1000) * innerWidth / 1000;
        dc.FillSolidRect(strip.left, strip.top, filled, barHeight, tile.on ? m_onColor : m_waitingColor);
        if (filled < innerWidth) m_translucent.Fill(dc, AdjustBrightness(color, -kBarDarker), kBarTrackAlpha, strip);
    }
    dc.RestoreDC(saved);
}

RECT TouchCtrl::NoticeBox(const RECT& client)
{
    const RECT& border = m_margins.border;
    RECT box{std::max(m_tiles[0].rect.left, client.left + border.left), client.top + border.top,
             (m_cancel.enabled ? m_cancel.rect.left : client.right) - border.right, client.bottom - border.bottom};
    const LONG aboveLeft = client.left + border.left + m_margins.gap.cx;
    const LONG aboveWidth = client.right - border.right - m_margins.gap.cx - aboveLeft;
    if (box.right - box.left >= aboveWidth / 3) return box;
    box.left = aboveLeft;
    box.right = aboveLeft + aboveWidth * 2 / 3;
    if (m_cancel.enabled) m_cancel.rect.left = std::max<LONG>(m_cancel.rect.left, box.right + m_margins.gap.cx);
    return box;
}

void TouchCtrl::FitNotice(CDC& dc, const RECT& client, const RECT& box)
{
    const RECT& border = m_margins.border;
    // The notice keeps to the upper quarter as long as a size from 160 up lets it.
    const int room = (client.bottom - client.top) / 4 - (client.top + border.top);
    const SIZE fit{box.right - box.left, room};
    if (m_noticeFit.text == m_bigText && m_noticeFit.room.cx == fit.cx && m_noticeFit.room.cy == fit.cy) return;
    int size = m_bigTextSize + kSizeStep, height = 0, width = 0;
    for (;; size -= kSizeStep) {
        CFont* previous = dc.SelectObject(&FontOfSize(dc, size));
        RECT measured{box.left, box.top, box.right, box.top};
        dc.DrawText(m_bigText, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        dc.SelectObject(previous);
        height = measured.bottom - measured.top;
        width = measured.right - measured.left;
        if (height <= room || size - kSizeStep < kBigTextMinimum) break;
    }
    m_noticeFit = FittedNotice{m_bigText, fit, size, height, width};
}

RECT TouchCtrl::NoticeDrawn(const RECT& box) const
{
    // Lines start at the left edge: nothing is drawn right of the widest one.
    return RECT{box.left, box.top, std::min<LONG>(box.right, box.left + m_noticeFit.width + kGlyphSlack),
                std::min<LONG>(box.bottom, box.top + m_noticeFit.height + kGlyphSlack)};
}

void TouchCtrl::DrawBigText(CDC& dc, const RECT& box)
{
    const int saved = dc.SaveDC();
    dc.SelectObject(&FontOfSize(dc, m_noticeFit.size));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textColor);
    RECT drawn = box;
    dc.DrawText(m_bigText, &drawn, DT_WORDBREAK | DT_NOPREFIX);
    dc.RestoreDC(saved);
}

CXFont& TouchCtrl::FontOfSize(CDC& dc, int size)
{
    auto [it, made] = m_fonts.try_emplace(size);
    if (made) it->second.CreatePointFontForLanguage(size, GetDefaultFontFace(), &dc);
    return it->second;
}

// The box's height counts too: on a small screen a name fitted by its width alone stands taller
// than its half of the tile and is cut off at the top.
CXFont& TouchCtrl::FitLine(CDC& dc, const CString& line, int start, int minimum, SIZE box, int* height)
{
    constexpr size_t kMostFitted = 64;
    const auto key = std::make_tuple(std::string(line.GetString(), static_cast<size_t>(line.GetLength())), start,
                                     static_cast<int>(box.cx), static_cast<int>(box.cy));
    if (auto known = m_fitted.find(key); known != m_fitted.end()) {
        if (height) *height = known->second.second;
        return FontOfSize(dc, known->second.first);
    }
    for (int size = start;; size = std::max(minimum, size - kSizeStep)) {
        CXFont& font = FontOfSize(dc, size);
        CFont* previous = dc.SelectObject(&font);
        const CSize extent = dc.GetTextExtent(line);
        dc.SelectObject(previous);
        if ((extent.cx <= box.cx && extent.cy <= box.cy) || size <= minimum || line.IsEmpty()) {
            const int lineHeight = line.IsEmpty() ? 0 : extent.cy;
            if (height) *height = lineHeight;
            if (m_fitted.size() >= kMostFitted) m_fitted.clear();
            m_fitted.emplace(key, std::make_pair(size, lineHeight));
            return font;
        }
    }
}
