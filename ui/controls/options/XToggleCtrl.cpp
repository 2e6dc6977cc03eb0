/*
 * Draws an on/off switch over a dialog button and keeps its state in the window text alone.
 * AttachDlgItem comes first: it turns the item's text into labels, then overwrites that text with
 * the state. Painting works out the track's rectangle and stores it, and the mouse handlers test
 * their points against that stored rectangle, so input follows what was last drawn. A press inside
 * the track starts a drag, during which moves and the release choose the state from the pointer's
 * side.
 */
#include "ui/controls/options/XToggleCtrl.h"

#include <algorithm>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/theme/GdipCanvas.h"
#include "ui/theme/HandCursor.h"

namespace {

constexpr COLORREF kKnobOn = RGB(255, 255, 255);

} // namespace

BEGIN_MESSAGE_MAP(XToggleCtrl, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

XToggleCtrl::XToggleCtrl() : m_hand(LoadHandCursor()) {}

bool XToggleCtrl::AttachDlgItem(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent)) return false;
    CString text;
    GetWindowText(text);
    if (!text.IsEmpty()) {
        const int bar = text.Find('|');
        // Exactly one bar splits the text: "Yes|No" has its bar at 3 and gives "Yes" and "No",
        // while "A|B|C" becomes both labels whole.
        if (bar >= 0 && text.Find('|', bar + 1) < 0) {
            m_onLabel = text.Left(bar);
            m_offLabel = text.Mid(bar + 1);
        } else {
            m_onLabel = m_offLabel = text;
        }
    }
    // From here on the text is the state, so the labels have to be taken out before this line.
    SetWindowText("false");
    return true;
}

bool XToggleCtrl::IsOn() const
{
    CString text;
    GetWindowText(text);
    return text.CompareNoCase("true") == 0;
}

void XToggleCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this, item](CDC& dc, const CRect& area) {
        const bool on = IsOn();
        const bool enabled = (item->itemState & ODS_DISABLED) == 0;
        COLORREF accent = m_onColor, border = m_offBorderColor;
        if (!enabled) {
            border = m_disabledColor;
            // The disabled accent is moved away from the disabled colour, down by 30 above
            // luminance 160 and up by 30 otherwise, so a disabled switch that is on still shows
            // its filled track.
            accent = AdjustBrightness(m_disabledColor, ColorLuminance(m_disabledColor) > 160 ? -30 : 30);
        }
        dc.FillSolidRect(&area, m_background);
        const CRect work(area.left + 2, area.top + 1, area.right - 2, area.bottom - 1);

        CXFont font;
        font.CreatePointFontForLanguage(m_pointSize, GetDefaultFontFace());
        CFont* oldFont = dc.SelectObject(&font);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        const int lineHeight = tm.tmHeight, charWidth = tm.tmAveCharWidth;

        // With a line height of 15 and a character width of 6 the track is 20 high and 36 wide,
        // and the knob 7 across, starting 23 pixels from the track's left when on and 6 when off.
        const int trackHeight = std::min<int>(work.Height(), 4 * lineHeight / 3);
        const int trackTop = work.top + std::max(0, (work.Height() - trackHeight) / 2);
        const CRect track(work.left, trackTop, work.left + 6 * charWidth, trackTop + trackHeight);
        // Until the first paint this rectangle is empty, so no press can start a drag.
        m_trackRect = track;
        const int knob = lineHeight / 2;
        const int knobTop = track.top + std::max(0, (trackHeight - knob) / 2);
        const int knobLeft = on ? track.right - knob - charWidth : track.left + charWidth;

        CPen pen(PS_SOLID, 1, on ? accent : border);
        CBrush brush(on ? accent : m_background);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        dc.RoundRect(track.left, track.top, track.right, track.bottom, lineHeight / 2, lineHeight / 2);
        // The old brush and pen go back before the local ones are destroyed, as GDI objects must
        // not be deleted while selected.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
        FillCircle(&dc, on ? kKnobOn : border, knobLeft, knobTop, knobLeft + knob, knobTop + knob);

        CRect label(track.right + 2 * charWidth, work.top, work.right, work.bottom);
        dc.SetTextColor(m_textColor);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(on ? m_onLabel : m_offLabel, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        dc.SelectObject(oldFont);
    });
}

BOOL XToggleCtrl::OnEraseBkgnd(CDC*)
{
    // DrawItem fills the whole area itself; erasing first would only flicker.
    return TRUE;
}

bool XToggleCtrl::InTrack(CPoint point) const
{
    return ::PtInRect(&m_trackRect, point) != FALSE;
}

void XToggleCtrl::SetStateFrom(CPoint point)
{
    // For a track from 2 to 38 the middle is 20: x = 20 is off, 21 is on.
    const bool wanted = point.x > m_trackRect.left + (m_trackRect.right - m_trackRect.left) / 2;
    if (wanted != IsOn()) SetWindowText(wanted ? "true" : "false");
}

void XToggleCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    m_dragging = InTrack(point);
    if (m_dragging) ::SetCursor(m_hand);
    HookButton::OnLButtonDown(flags, point);
}

void XToggleCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if ((flags & MK_LBUTTON) && m_dragging) SetStateFrom(point);
    if (InTrack(point)) ::SetCursor(m_hand);
    HookButton::OnMouseMove(flags, point);
}

void XToggleCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    // A release outside the track leaves the state that the last move set.
    if (m_dragging && InTrack(point)) {
        ::SetCursor(m_hand);
        SetStateFrom(point);
    }
    m_dragging = false;
    // The base class comes last, so a parent notified of the click reads the final state.
    HookButton::OnLButtonUp(flags, point);
}

void XToggleCtrl::PostNcDestroy()
{
    if (m_selfDelete) delete this;
}
