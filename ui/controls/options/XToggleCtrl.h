#pragma once
// XToggleCtrl: an on/off switch ("<xtoggle>" items of a dialog): a rounded track with a round knob,
// and the on or off label beside it. Its state is its window text: "true" (any case) is on,
// anything else off. Pressing inside the track and moving sets the state from the side of the
// track the pointer is on (right of the middle: on), during the drag and at the release, so a
// click sets the side clicked rather than flipping the state. The parent hears of a change by the
// standard BN_CLICKED on release and reads the window text.
//
// It always belongs to its window (m_selfDelete is set from construction): make it with new, or
// clear the flag for an object that lives elsewhere. UI thread.
#include "platform/CString.h"
#include "platform/WinGeometry.h"
#include "ui/theme/HookButton.h"

class XToggleCtrl : public HookButton {
public:
    XToggleCtrl();

    // Takes the dialog item over (joining the mouse hook) and reads its labels from its text:
    // "on|off" gives the two labels, a text with no "|" or with several gives both the whole
    // text, an empty text keeps "Ein" and "Aus". The text then becomes "false". False when the
    // item could not be taken over.
    bool AttachDlgItem(UINT id, CWnd* parent);
    bool IsOn() const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // ---- members, in the order and with the defaults of the framework ----
    COLORREF m_background = RGB(255, 255, 255);
    COLORREF m_textColor = RGB(40, 40, 40);  // the label's
    COLORREF m_onColor = RGB(40, 167, 69);
    COLORREF m_offBorderColor = RGB(140, 140, 140);
    COLORREF m_disabledColor = RGB(220, 220, 220);
    int m_pointSize = 90;  // tenths of a point
    CString m_onLabel = "Ein";
    CString m_offLabel = "Aus";
    BOOL m_selfDelete = TRUE;  // delete the object after its window's last message
    bool m_dragging = false;   // the left button went down inside the track
    HCURSOR m_hand;
    RECT m_trackRect{};  // client coordinates, from the last paint

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    bool InTrack(CPoint point) const;
    // On right of the track's middle, off left of it; the window text changes only on a change.
    void SetStateFrom(CPoint point);
};
