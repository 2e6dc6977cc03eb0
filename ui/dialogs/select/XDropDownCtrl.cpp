/*
 * Draws and runs a button that answers like a combo box. Mouse press and keys meet in
 * ChooseAndNotify, which lets ShowChoice pick through the menu or the dialog and then posts the
 * command to the parent. The paths share m_selection, and painting looks its text up in m_items.
 * DrawItem also stores the arrow rectangle that OnMouseMove tests, so hovering shows only after a
 * first paint.
 */
#include "ui/dialogs/select/XDropDownCtrl.h"

#include <memory>
#include <new>

#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/dialogs/PopupItemList.h"
#include "ui/dialogs/select/UniSelectDlg.h"
#include "ui/theme/GdipCanvas.h"

namespace {

constexpr UINT kNoImages = 0xFFFF;
constexpr COLORREF kChevron = 0x282828;
constexpr int kCornerEllipse = 4;

} // namespace

int XDropDownArray::AddItem(const CString& text, int value, int image)
{
    auto item = std::make_unique<XDropDownItem>();
    item->image = image;
    item->value = value;
    item->text = text;
    return Add(std::move(item));
}

int XDropDownArray::AppendCopies(const XDropDownArray& from)
{
    // Declared outside the try block, so that after a failed allocation it still tells how many
    // entries were added.
    int copied = 0;
    try {
        const int count = from.GetCount();  // fixed, so that copying an array into itself ends
        for (; copied < count; ++copied) Add(std::make_unique<XDropDownItem>(*from.GetPtr(copied)));
    } catch (const std::bad_alloc&) {
    }
    return copied;
}

bool XDropDownArray::HasImages() const
{
    for (const XDropDownItem& item : Elements())
        if (item.image >= 0) return true;
    return false;
}

BEGIN_MESSAGE_MAP(XDropDownCtrl, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(CB_GETCURSEL, &XDropDownCtrl::OnGetCurSel)
    ON_MESSAGE(CB_SETCURSEL, &XDropDownCtrl::OnSetCurSel)
END_MESSAGE_MAP()

XDropDownCtrl::XDropDownCtrl() : m_fontSize(UnscaleForDpi(100, 90)) {}

BOOL XDropDownCtrl::AttachDlgItem(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent)) return FALSE;
    m_font.CreatePointFont(m_fontSize, GetDefaultFontFace());
    // WM_SETFONT leaves the font with the sender, which is why it is a member and not a local: it
    // has to live as long as the window uses it.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
    TEXTMETRIC tm{};
    GetFontMetrics(tm, m_fontSize, GetDefaultFontFace());
    m_charWidth = tm.tmAveCharWidth;
    return TRUE;
}

int XDropDownCtrl::FindItemByValue(int value) const
{
    for (int i = m_items.GetCount() - 1; i >= 0; --i)
        if (m_items.GetPtr(i)->value == value) return i;
    return -1;
}

void XDropDownCtrl::SetSelection(int index)
{
    m_selection = index;
    RepaintNow();
}

int XDropDownCtrl::ShowChoice()
{
    const int count = m_items.GetCount();
    if (count == 0) return -1;
    // Twenty entries still open the menu; with twenty-one the dialog takes over.
    if (count > kMenuLimit) return ShowSelectDialog();

    PopupItemList list;
    for (int i = 0; i < count; ++i) {
        const XDropDownItem& item = *m_items.GetPtr(i);
        list.m_texts.Add(item.text);
        // The menu's values and images are shifted by one: entry 0 goes in as value 1, and an
        // entry without an image (-1) as image 0. The value picked is shifted back below, so 3
        // selects entry 2.
        list.m_values.Add(static_cast<DWORD>(i + 1));
        list.m_images.Add(static_cast<UINT>(item.image + 1));
    }
    RECT window{};
    GetWindowRect(&window);
    int chosen = -1;
    // The parent owns the menu: framework windows hand owner-drawn menu items to the open menu.
    CWnd* owner = GetParent() ? GetParent() : this;
    const BOOL picked =
        list.TrackPopup(chosen, owner, m_items.HasImages() ? m_imageBitmapId : kNoImages, window.left, window.bottom);
    if (picked) m_selection = chosen - 1;
    RepaintNow();
    return picked ? m_selection : -1;
}

int XDropDownCtrl::ShowSelectDialog()
{
    UniSelectDlg dialog(GetParent());
    dialog.m_items.AppendCopies(m_items);
    dialog.m_selection = -1;
    dialog.m_addIndex = -1;
    dialog.m_imageBitmapId = m_imageBitmapId;
    if (dialog.DoModal() != IDOK) return -1;
    // Runs for -1 too, so OK without a selected row clears the selection, and ChooseAndNotify then
    // posts nothing.
    SetSelection(dialog.m_selection);
    return m_selection;
}

void XDropDownCtrl::ChooseAndNotify()
{
    if (ShowChoice() < 0 || !m_hWnd) return;
    // Posted rather than sent, so the parent handles the choice after the mouse or key message
    // that caused it has ended.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID()), 0), 0);
}

BOOL XDropDownCtrl::PreTranslateMessage(MSG* msg)
{
    // Caught before the dialog's keyboard handling, which would take Enter for the default button
    // and Down for a change of focus.
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && (msg->wParam == VK_DOWN || msg->wParam == VK_RETURN)) {
        ChooseAndNotify();
        return TRUE;
    }
    return HookButton::PreTranslateMessage(msg);
}

void XDropDownCtrl::OnLButtonDown(UINT, CPoint)
{
    // The base handler is not called: the choice opens on the press, and the button's own press
    // handling does not start. The focus has to be set by hand for the same reason.
    SetFocus();
    ChooseAndNotify();
}

void XDropDownCtrl::OnMouseMove(UINT flags, CPoint point)
{
    const bool hover = ::PtInRect(&m_arrowRect, point) != FALSE;
    // Repaints only when the cursor enters or leaves the arrow area, not on each move within it.
    if (hover != m_hover) {
        m_hover = hover;
        RepaintNow();
    }
    HookButton::OnMouseMove(flags, point);
}

LRESULT XDropDownCtrl::OnGetCurSel(WPARAM, LPARAM)
{
    return m_selection;
}

LRESULT XDropDownCtrl::OnSetCurSel(WPARAM wParam, LPARAM)
{
    SetSelection(static_cast<int>(wParam));
    return m_selection;
}

void XDropDownCtrl::RepaintNow()
{
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL XDropDownCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, so that it is not filled before DrawItem paints over it,
    // which would flicker.
    return TRUE;
}

void XDropDownCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this, item](CDC& dc, const CRect& area) {
        const CWnd* focus = CWnd::GetFocus();
        const bool focused = focus && focus->GetDlgCtrlID() == GetDlgCtrlID();
        const bool enabled = (item->itemState & ODS_DISABLED) == 0;

        TEXTMETRIC tm{};
        GetFontMetrics(tm, m_fontSize, GetDefaultFontFace());
        // With an average character width of 6 and a font height of 16 the chevron is 8 wide and 4
        // high; if m_charWidth is 6 too, the arrow area takes 2 * 6 + 8 = 20 pixels at the right
        // edge.
        const int w = tm.tmAveCharWidth * 4 / 3;
        const int h = tm.tmHeight / 4;
        const int c = m_charWidth;
        const CRect arrow(area.right - 2 * c - w, area.top, area.right, area.bottom);
        m_arrowRect = arrow;
        CRect text(area.left + c, area.top, area.right - 2 * c - w, area.bottom);

        const COLORREF background = enabled ? m_background : m_disabledBackground;
        // Derived from the background in use, so an owner who changes the background colours has
        // no text colour to set.
        const COLORREF textColor = ColorLuminance(background) > 150 ? 0x141414 : 0xFFFFFF;
        const COLORREF frame = m_hover || focused ? m_accentColor : m_borderColor;
        const COLORREF chevron = m_hover ? m_accentColor : kChevron;

        CPen pen(PS_SOLID, 1, frame);
        CBrush brush(background);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        dc.RoundRect(area.left, area.top, area.right, area.bottom, kCornerEllipse, kCornerEllipse);
        // Pen and brush must leave the DC before they are destroyed at the end of the block,
        // because GDI does not delete a selected object.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);

        CXFont font;
        font.CreatePointFontForLanguage(m_fontSize, GetDefaultFontFace());
        CFont* oldFont = dc.SelectObject(&font);
        dc.SetTextColor(textColor);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(m_items.GetAt(m_selection).text, &text,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        dc.SelectObject(oldFont);

        int x0 = arrow.left, y0 = arrow.top;
        // Centres by half the spare room: 20 pixels for a chevron of 8 start it 6 pixels in. In a
        // smaller area it keeps to the left or top edge.
        if (arrow.Width() >= w) x0 += (arrow.Width() - w) / 2;
        if (arrow.Height() >= h) y0 += (arrow.Height() - h) / 2;
        GdipCanvas canvas(&dc);
        canvas.m_lineColor = chevron;
        canvas.m_x = x0;
        canvas.m_y = y0;
        canvas.LineTo(x0 + w / 2, y0 + h);
        canvas.LineTo(x0 + w, y0);
    });
}

void XDropDownCtrl::PostNcDestroy()
{
    // Has to stay the last statement, as no member can be used afterwards.
    if (m_autoDelete) delete this;
}
