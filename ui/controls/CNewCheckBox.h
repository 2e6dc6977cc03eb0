#pragma once
// The framework's check box, on an owner-drawn button: a check image of the text's height and
// the caption beside it, with two or three states. The caption may start with markers that
// change the look and are not shown: "<h1>" (the heading size), "<b>" (bold) and "<blue>" (the
// accent colour); the font they make is kept, so a caption that loses "<b>" stays bold.
//
// A click (mouse, finger or space bar; a quick second tap too) moves the state on and posts
// WM_COMMAND (control id, lParam 0) to the parent, which reads m_state; BN_CLICKED goes no
// further. The check image size and the image list are fixed at the first paint. The control
// answers WM_NEWCHECK_QUERY with 1, so DDX_NewCheck tells it from a standard check box.
//
// The dialog's control factory subclasses its check boxes onto heap objects with m_autoDelete
// set, which delete themselves after the window's last message. UI thread.
#include "foundation/gui/CNewImageList.h"
#include "platform/gui/controls/CButton.h"

class CDC;
class CDataExchange;

inline constexpr UINT WM_NEWCHECK_QUERY = WM_USER + 106;

class CNewCheckBox : public CButton {
public:
    CNewCheckBox();

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    LOGFONT m_logFont{};  // filled at the first paint
    BOOL m_autoDelete = FALSE;
    CNewImageList m_images;
    COLORREF m_textColor;
    COLORREF m_accentColor;
    COLORREF m_background;
    int m_state = 0;  // 0 unchecked, 1 checked, 2 third state; another value is drawn clamped
    BOOL m_triState = FALSE;
    int m_imageSize = 13;  // set to the text's height at the first paint
    int m_fontSize = 90;  // tenths of a point; the heading size after "<h1>"
    int m_headingSize;

protected:
    void PostNcDestroy() override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    void OnClicked();
    void OnLButtonDblClk(UINT flags, CPoint point);
    LRESULT OnNewCheckQuery(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    // False, drawing nothing, when the image list cannot be made.
    bool Paint(CDC& dc, const CRect& area, bool enabled);
    BOOL BuildImages();

    bool m_painted = false;
};

// Exchanges the state of the CNewCheckBox with the id with the int; any other control, and a
// missing one, is left alone.
void DDX_NewCheck(CDataExchange* dx, int id, int& state);
