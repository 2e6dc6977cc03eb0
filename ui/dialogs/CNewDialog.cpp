/*
 * Runs the common life of a themed dialog. At its start it dims the window behind, translates the
 * captions, settles the font, and walks the template's children, whose placeholders and frames
 * yield the rectangles of the panels. Those rectangles, with the colours and text metrics, go to
 * the control factory and later steer the painting: the background, the owner-drawn statics and
 * children asking for their parent's background share them. Focus changes feed the help panel,
 * whose folding resizes the dialog. OnDestroy takes away the overlay that the start pushed.
 */
#include "ui/dialogs/CNewDialog.h"

#include <algorithm>

#include "document/OwnerDrawItemHeight.h"
#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/system/ComputerName.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "ui/dialogs/CaptionTranslation.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/dialogs/CDarkWnd.h"
#include "ui/dialogs/factory/ControlFactoryOptions.h"
#include "ui/dialogs/SingleLineEdit.h"
#include "ui/lists/ListRowHeight.h"
#include "ui/menus/CMetroMenu.h"
#include "ui/text/DrawTextBox.h"
#include "ui/theme/ParentBackground.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr int kPolish = 6;
constexpr unsigned kPanelStyleOption = 0;
constexpr unsigned kListItemHeightOption = 1;
constexpr unsigned kDimOption = 7;
constexpr unsigned kDarkEditOption = 14;
constexpr unsigned kFocusColorEntry = 63;
constexpr COLORREF kMarkedBackground = 0xD6D6FF;
constexpr COLORREF kDarkFocusedText = 0x0A0A0A;
constexpr COLORREF kDarkText = 0x3C3C3C;
constexpr COLORREF kClassicLowerArea = 0xF0F0F0;
constexpr COLORREF kClassicLowerLine = 0xDFDFDF;

// Tags a caption may carry that take no room on the screen, left out when a control is widened.
constexpr const char* kUnmeasuredTags[] = {"<htext>", "<text>",   "<html>", "<line>",  "<strong>",
                                           "</strong>", "</big>", "<link>", "</link>"};

// One choice for the whole process: folding the help in one dialog decides how the next one opens.
bool g_helpPanelShown = true;

CString WindowText(HWND hwnd)
{
    CString text;
    if (CWnd* window = CWnd::FromHandle(hwnd)) window->GetWindowText(text);
    return text;
}

CString ClassName(HWND hwnd)
{
    char name[200] = {};
    ::GetClassName(hwnd, name, sizeof name);
    return name;
}

// Control ids nobody addresses: -1 in the template.
bool IsUnnamed(int id)
{
    // The template stores ids in 16 bits, so -1 can come back as 0xFFFF.
    return id == -1 || id == 0xFFFF;
}

// An all-zero rectangle doubles as "not found" for the layout and lower areas, so this test also
// chooses between the ways of painting.
bool IsEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT RectInParent(HWND control, HWND parent)
{
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// WM_CTLCOLOR does not hand the brush over to the system, so it lives in a member and is reused.
// The colour counts only on the call that creates the brush.
HBRUSH SolidBrush(CBrush& brush, COLORREF color)
{
    if (!brush.GetSafeHandle()) brush.CreateSolidBrush(color);
    return static_cast<HBRUSH>(brush.GetSafeHandle());
}

} // namespace

BEGIN_MESSAGE_MAP(CNewDialog, CDialog)
    ON_WM_MEASUREITEM()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_PARENT_BACKGROUND, &CNewDialog::OnParentBackground)
    ON_BN_CLICKED(CNewDialog::kHelpPanelId, &CNewDialog::OnHelpToggle)
END_MESSAGE_MAP()

CNewDialog::CNewDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_ownerWindow(parent)
{
    InitColors();
}

CNewDialog::CNewDialog()
{
    InitColors();
}

// The lookup in the permanent map makes sure that the handle still belongs to this object before
// the window is destroyed.
CNewDialog::~CNewDialog()
{
    // The statics must not outlive the bitmaps they show.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

void CNewDialog::InitColors()
{
    m_outerBackground = GetUniColor(3);
    m_outerText = GetUniColor(60);
    m_panelBackground = GetUniColor(4);
    m_panelBorder = GetUniColor(6);
    m_panelText = GetUniColor(5);
    m_accentBackground = GetUniColor(39);
    m_accentText = GetUniColor(40);
    m_panelStyle = GetUniOption(kPanelStyleOption) != 0;
    m_dimFlag = GetUniOption(kDimOption) != 0;
}

bool CNewDialog::IsHelpPanelShown()
{
    return g_helpPanelShown;
}

void CNewDialog::SetHelpPanelShown(bool shown)
{
    g_helpPanelShown = shown;
}

BOOL CNewDialog::OnInitDialog()
{
    // m_dimmed records that a push succeeded and is owed one pop. Pages never dim.
    if (m_dimFlag && !m_pageFlag && !m_dimmed) m_dimmed = DarkWndStack::Push(GetParent());
    if (m_singleLineSwitch) SingleLineEdit::ConvertEdits(this);
    CDialog::OnInitDialog();

    // What an earlier start of this object found belongs to its earlier window.
    m_layoutRect = RECT{};
    m_lowerRect = RECT{};
    m_panelRects.RemoveAll();
    m_hasHelpCtrl = FALSE;
    m_fixedHelpText = FALSE;
    // Read again because the end of an earlier start may have cleared it for want of a layout
    // area.
    m_panelStyle = GetUniOption(kPanelStyleOption) != 0;

    const int language = CurrentLanguage();
    const bool translate = language != 0 && GetTranslationTable().IsLoaded();
    if (translate) SetWindowText(TranslateCaption(WindowText(m_hWnd), language));

    // The template's font stays, except for Polish, which needs the default face's Eastern
    // European character set.
    bool fontCreated = false;
    // Windows versions below 6 take this path as well. fontCreated then tells RestyleChildren to
    // pass the new font on to the children.
    if (GetWindowsVersion() < 6 || language == kPolish) {
        m_dialogFont.DeleteObject();
        if (m_dialogFont.CreatePointFontForLanguage(90, GetDefaultFontFace())) {
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_dialogFont.GetSafeHandle()), FALSE);
            fontCreated = true;
        }
    }
    // This description serves twice: for the measuring below and, through the options, for the
    // factory's controls.
    LOGFONT logFont{};
    if (CFont* font = GetFont()) font->GetLogFont(&logFont);
    else GetDefaultLogFont(logFont, 90);

    {
        CClientDC dc(this);
        CXFont font;
        CFont* previous = font.CreateFontIndirectForLanguage(&logFont) ? dc.SelectObject(&font) : nullptr;
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        // At 96 dpi the font's real metrics count; above that they are scaled from 15 by 6 pixels,
        // so 144 dpi gives a line height of 22 and a character width of 9.
        m_screenDpi = std::max(96, dc.GetDeviceCaps(LOGPIXELSY));
        if (m_screenDpi == 96) {
            m_lineHeight = tm.tmHeight;
            m_charWidth = tm.tmAveCharWidth;
        } else {
            m_lineHeight = m_screenDpi * 15 / 96;
            m_charWidth = m_screenDpi * 6 / 96;
        }
        // Has to run while the font is selected, because it measures captions with this DC.
        RestyleChildren(dc, tm, fontCreated, translate);
        if (previous) dc.SelectObject(previous);
    }

    ControlFactoryOptions options;
    // The layout area, when there is one, comes first in the list, ahead of the framed panels.
    if (!IsEmpty(m_layoutRect)) options.panelRects.Add(m_layoutRect);
    options.panelRects.Append(m_panelRects);
    options.panelBackground = m_panelBackground;
    options.panelText = m_panelText;
    options.outerBackground = m_outerBackground;
    options.outerText = m_outerText;
    options.accentBackground = m_accentBackground;
    options.accentText = m_accentText;
    options.borderColor = m_panelBorder;
    options.buttonSwitch = m_buttonSwitch;
    options.listSwitch = m_listSwitch;
    options.comboSwitch = m_comboSwitch;
    options.pageFlag = m_pageFlag;
    options.panelStyle = m_panelStyle;
    options.listControlId = &m_listControlId;
    // Points to a local variable, so it is valid only until this method returns.
    options.font = &logFont;
    options.charWidth = m_charWidth;
    options.lineHeight = m_lineHeight;
    if (ControlFactory factory = GetControlFactory()) factory(this, options);

    // The panel style needs a layout area. It is cleared after the factory ran, so the factory
    // still got the configured value, while the painting from here on sees FALSE.
    if (IsEmpty(m_layoutRect)) m_panelStyle = FALSE;
    m_initialized = TRUE;
    UpdateData(FALSE);  // the controls the factory made show the data too
    // Waits until the children have been walked, as it relies on the widths that AttachHelpControl
    // recorded there.
    if (m_hasHelpCtrl) LayoutHelpPanel();
    if (m_dimmed) BringWindowToTop();  // above its overlay
    return TRUE;
}

// Goes once over the template's children, doing two jobs: it collects the geometry that painting
// and the factory need from placeholders and white frames, and it fits the remaining controls to
// font, language and screen resolution. The DC must have the dialog's font selected, with tm as
// its metrics.
void CNewDialog::RestyleChildren(CDC& dc, const TEXTMETRIC& tm, bool fontCreated, bool translate)
{
    // The handles are gathered first, so that what is done to a child cannot disturb the walk
    // through the window order.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    const int language = CurrentLanguage();
    for (HWND child : children) {
        if (fontCreated) ::SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_dialogFont.GetSafeHandle()), FALSE);
        const int id = ::GetDlgCtrlID(child);
        if (id == static_cast<int>(kLayoutPlaceholderId)) {
            RECT client{};
            ::GetClientRect(child, &client);
            ::MapWindowPoints(child, m_hWnd, reinterpret_cast<POINT*>(&client), 2);
            // The placeholder only lends its client area, converted to the dialog's coordinates,
            // and is then hidden.
            m_layoutRect = client;
            ::ShowWindow(child, SW_HIDE);
        } else if (id == static_cast<int>(kHelpPanelId)) {
            AttachHelpControl(child);
        } else if (id == static_cast<int>(kLowerAreaId)) {
            ::ShowWindow(child, SW_HIDE);
            // The lower area spans the dialog's full width, from the placeholder's top to the
            // bottom edge: in a client area of 400 by 300 with the placeholder at 260 it becomes
            // (0, 260, 400, 300).
            GetClientRect(&m_lowerRect);
            m_lowerRect.top = RectInParent(child, m_hWnd).top;
        }

        const RECT rect = RectInParent(child, m_hWnd);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        const CString className = ClassName(child);
        const DWORD style = static_cast<DWORD>(::GetWindowLong(child, GWL_STYLE));
        const bool isEdit = className.CompareNoCase("Edit") == 0;
        const bool isCombo = className.CompareNoCase("ComboBox") == 0;
        const bool checkBox = className.CompareNoCase("Button") == 0 &&
                              ((style & BS_TYPEMASK) == BS_CHECKBOX || (style & BS_TYPEMASK) == BS_AUTOCHECKBOX);
        // A picture static's caption names its picture ("#24581"): neither shown nor translated.
        const bool isPicture = className.CompareNoCase("Static") == 0 &&
                               ((style & SS_TYPEMASK) == SS_BITMAP || (style & SS_TYPEMASK) == SS_ICON);
        CString text = isPicture ? CString() : WindowText(child);
        // Translated before the measuring, so that the control is widened for the text it will
        // finally show.
        if (translate) text = TranslateCaption(text, language);

        // Limits the widening to controls about one line high: with a text height of 13 the bound
        // is 13 * 7 / 4 = 22, so a height of 21 qualifies and 22 does not. Taller ones may wrap
        // their text. A check box qualifies even without text, since its box needs room.
        if (!m_pageFlag && height < tm.tmHeight * 7 / 4 && !isCombo && !isEdit && (checkBox || !text.IsEmpty())) {
            CString shown = text;
            for (const char* tag : kUnmeasuredTags) RemoveTagNoCase(shown, tag);
            // One "0" is added as a margin. A text of 80 pixels with a "0" of 6 needs 86; as a
            // check box with a text height of 13 and an average width of 5 it needs 86 + 13 + 10 =
            // 109. Controls are never narrowed, and their left edge stays.
            int needed = shown.IsEmpty() ? 0 : dc.GetTextExtent(shown).cx + dc.GetTextExtent("0").cx;
            if (checkBox) needed += tm.tmHeight + (shown.IsEmpty() ? 0 : 2 * tm.tmAveCharWidth);
            if (width < needed) ::MoveWindow(child, rect.left, rect.top, needed, height, TRUE);
        }
        // Edits and combo boxes hold data rather than captions. For pictures the text was blanked
        // above, and writing it back would wipe the caption.
        if (translate && !isEdit && !isCombo && !isPicture) ::SetWindowText(child, text);

        if (className.CompareNoCase("Static") == 0) {
            const DWORD type = style & SS_TYPEMASK;
            // Only white frames without an id mark a panel; one with an id of its own stays
            // visible as an ordinary control.
            if (type == SS_WHITEFRAME && IsUnnamed(id)) {
                m_panelRects.Add(rect);
                ::ShowWindow(child, SW_HIDE);
            } else if (type == SS_BITMAP && m_screenDpi > 100) {
                ScaleBitmap(child);
            }
        }
    }
}

void CNewDialog::AttachHelpControl(HWND control)
{
    // A control attached already is used as it is. If subclassing fails, m_hasHelpCtrl stays FALSE
    // and the dialog runs without a help panel.
    if (m_helpCtrl.m_hWnd != control && !m_helpCtrl.SubclassWindow(control)) return;
    CString caption = WindowText(control);
    RemoveTagNoCase(caption, "<help>");
    m_helpCtrl.SetWindowText(caption);
    // A caption of nothing but "<help>" ends up empty here, which lets OnCommand fill the panel by
    // focus. Any other text stays put.
    m_fixedHelpText = !caption.IsEmpty();
    m_hasHelpCtrl = TRUE;
    RECT help{}, dialog{};
    ::GetWindowRect(control, &help);
    GetWindowRect(&dialog);
    // The unfolded widths are recorded before any folding; LayoutHelpPanel computes both of its
    // states from them.
    m_helpWidth = help.right - help.left;
    m_dialogWidth = dialog.right - dialog.left;
}

// Replaces the picture of a static by a copy enlarged for the screen. Each failing step returns
// early and leaves the original picture in place.
void CNewDialog::ScaleBitmap(HWND control)
{
    auto shown = reinterpret_cast<HBITMAP>(::SendMessage(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    if (!shown || !::GetObject(shown, sizeof info, &info) || info.bmHeight <= 0) return;
    auto scaled = std::make_unique<CNewBitmapX>();
    {
        CNewBitmapX source;
        source.Attach(shown);
        const BOOL copied = source.CopyRectTo(*scaled, 0, 0, info.bmWidth, info.bmHeight, 0, 0);
        // The source object only borrowed the static's bitmap; without the detach its destructor
        // would delete a bitmap still on show.
        source.Detach();
        if (!copied) return;
    }
    // The target height follows the resolution: 32 pixels at 144 dpi become 32 * 144 / 96 = 48.
    if (!scaled->Scale(BITMAP_MASK_COLOR, -1, info.bmHeight * m_screenDpi / 96)) return;
    ::SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled->GetSafeHandle()));
    // The static holds just the handle, so the object is kept here for as long as the picture is
    // shown.
    m_scaledBitmaps.push_back(std::move(scaled));
}

// Paints the entire background in the dialog's coordinates and leaves it to the clip to cut out
// the part wanted, so a child's piece matches its surroundings. An empty clip means no
// restriction.
void CNewDialog::DrawBackground(CDC* dc, RECT clip)
{
    const int saved = dc->SaveDC();
    if (!IsEmpty(clip)) dc->IntersectClipRect(&clip);
    CPen border(PS_SOLID, 1, m_panelBorder);
    CBrush panel(m_panelBackground);
    dc->SelectObject(&border);
    dc->SelectObject(&panel);
    RECT client{};
    GetClientRect(&client);
    if (GetUniOption(UNI_OPTION_STYLE) > 0) DrawTouchBackground(dc, client);
    else DrawClassicBackground(dc, client);
    // Puts back the old pen, brush and clip region before the local pen and brush are destroyed.
    dc->RestoreDC(saved);
}

void CNewDialog::DrawTouchBackground(CDC* dc, const RECT& client)
{
    if (m_panelRects.GetCount() == 0) {
        dc->FillSolidRect(&client, m_panelBackground);
    } else {
        // With panels the picture is composed in memory and copied in one go, so the outer colour
        // does not flash before the panels cover it.
        CBitmapDC memory(dc, client.right, client.bottom);
        memory.FillSolidRect(&client, m_outerBackground);
        CPen border(PS_SOLID, 1, m_panelBorder);
        CBrush panel(m_panelBackground);
        memory.SelectObject(&border);
        memory.SelectObject(&panel);
        for (int i = 0; i < m_panelRects.GetCount(); ++i) memory.RoundRect(&m_panelRects.GetAt(i), POINT{5, 5});
        dc->BitBlt(0, 0, client.right, client.bottom, &memory, 0, 0, SRCCOPY);
        // The pen and brush were made after the memory DC and are therefore destroyed before it;
        // the stock objects replace them so that neither is still selected then.
        memory.SelectStockObject(BLACK_PEN);
        memory.SelectStockObject(WHITE_BRUSH);
    }
    if (!IsEmpty(m_lowerRect)) {
        // Drawn with the border pen that DrawBackground selected.
        dc->MoveTo(m_lowerRect.left, m_lowerRect.top);
        dc->LineTo(m_lowerRect.right, m_lowerRect.top);
    }
}

void CNewDialog::DrawClassicBackground(CDC* dc, const RECT& client)
{
    // Without a layout area the window is plain, or split into a panel part and a lower strip with
    // a dividing line. With one, the outer background surrounds a rounded panel.
    if (IsEmpty(m_layoutRect)) {
        if (IsEmpty(m_lowerRect)) {
            dc->FillSolidRect(&client, m_panelBackground);
            return;
        }
        const RECT above{client.left, client.top, client.right, m_lowerRect.top};
        dc->FillSolidRect(&above, m_panelBackground);
        dc->FillSolidRect(&m_lowerRect, kClassicLowerArea);
        CPen line(PS_SOLID, 1, kClassicLowerLine);
        CPen* previous = dc->SelectObject(&line);
        dc->MoveTo(m_lowerRect.left, m_lowerRect.top);
        dc->LineTo(m_lowerRect.right, m_lowerRect.top);
        dc->SelectObject(previous);
        return;
    }
    const int saved = dc->SaveDC();
    // Leaves out the panel's inside, which is painted afterwards anyway, to avoid flicker. The
    // margin of 8 still gets the outer background, which shows behind the rounded corners: a panel
    // of (10, 10, 210, 110) excludes (18, 18, 202, 102).
    dc->ExcludeClipRect(m_layoutRect.left + 8, m_layoutRect.top + 8, m_layoutRect.right - 8, m_layoutRect.bottom - 8);
    if (m_panelStyle && !m_pageFlag) FillVerticalGradient(dc, m_outerBackground, 0xFFFFFF, client);
    else dc->FillSolidRect(&client, m_outerBackground);
    // Lifts the exclusion, without which the panel's inside would stay unpainted.
    dc->RestoreDC(saved);
    dc->RoundRect(&m_layoutRect, POINT{10, 10});
}

BOOL CNewDialog::OnEraseBkgnd(CDC* dc)
{
    DrawBackground(dc, RECT{});
    return TRUE;
}

LRESULT CNewDialog::OnParentBackground(WPARAM, LPARAM lParam)
{
    return AnswerParentBackground(*this, lParam, [this](CDC* dc, const RECT& rect) { DrawBackground(dc, rect); });
}

void CNewDialog::OnDestroy()
{
    // Pop removes whichever overlay is on top, so dimmed dialogs have to end in the reverse order
    // of their start. Clearing the flag lets the same object dim again at a later start.
    if (m_dimmed) DarkWndStack::Pop();
    m_dimmed = FALSE;
    CDialog::OnDestroy();
}

HBRUSH CNewDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, type);
    if (!wnd || !dc) return brush;
    CWnd* focus = GetFocus();
    const bool focused = focus && focus->GetDlgCtrlID() == wnd->GetDlgCtrlID();
    // This option takes precedence: with it on, the marked and the focus colours below are never
    // reached.
    if (GetUniOption(kDarkEditOption)) {
        dc->SetBkColor(m_panelBackground);
        dc->SetTextColor(focused ? kDarkFocusedText : kDarkText);
        return SolidBrush(m_darkBrush, m_panelBackground);
    }
    // Without the focus, or when multi-line, a control keeps the base class's brush.
    if (!focused || (wnd->GetStyle() & ES_MULTILINE)) return brush;
    if (m_markedControlId && wnd->GetDlgCtrlID() == static_cast<int>(m_markedControlId)) {
        // The text background has to match the brush, or the characters would stand in boxes of
        // another colour.
        dc->SetBkColor(kMarkedBackground);
        return SolidBrush(m_markedBrush, kMarkedBackground);
    }
    const COLORREF focusColor = GetUniColor(kFocusColorEntry);
    // White as the focus colour means no highlighting.
    if (focusColor == 0xFFFFFF) return brush;
    dc->SetBkColor(focusColor);
    return SolidBrush(m_focusBrush, focusColor);
}

void CNewDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    // A menu item that the forwarding does not handle goes on to the base class.
    if (item && item->CtlType == ODT_MENU && ForwardMenuItemDraw(item)) return;
    if (item && item->CtlType == ODT_STATIC) {
        DrawOwnerDrawnStatic(item);
        return;
    }
    CDialog::OnDrawItem(id, item);
}

// Draws the text of an owner-drawn static in the colours of the area it lies on. The top left
// corner alone decides, so a static crossing a panel's edge counts wholly for the side where it
// begins.
void CNewDialog::DrawOwnerDrawnStatic(LPDRAWITEMSTRUCT item)
{
    LOGFONT font{};
    if (CFont* used = m_dialogFont.GetSafeHandle() ? &m_dialogFont : GetFont()) used->GetLogFont(&font);
    const RECT rect = RectInParent(item->hwndItem, m_hWnd);
    const bool outside = IsOutsidePanels(rect.left, rect.top) != FALSE;
    COLORREF text = outside ? m_outerText : m_panelText;
    COLORREF background = outside ? m_outerBackground : m_panelBackground;
    if (!::IsWindowEnabled(item->hwndItem)) text = ::GetSysColor(COLOR_GRAYTEXT);
    if (outside && m_panelStyle) background = NO_COLOR;  // the dialog's background shows through
    DrawTextBox(CDC::FromHandle(item->hDC), WindowText(item->hwndItem), background, text, 0, &font, FALSE, 0,
                item->rcItem);
}

void CNewDialog::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    if (item && item->CtlType == ODT_MENU && ForwardMenuItemMeasure(item)) {
        Default();
        return;
    }
    // An owner-drawn list view does not measure its rows itself: the dialog gives their height,
    // under list style 2 that of the lists measured by their owner, under the other non-zero
    // styles that of the owner-drawn list views.
    const int listRule = GetUniOption(kListItemHeightOption);
    if (item && item->CtlType == ODT_LISTVIEW && m_listSwitch && listRule != 0) {
        item->itemHeight = static_cast<UINT>(listRule == 2 ? CalcListRowHeight() : CalcOwnerDrawItemHeight());
        return;
    }
    CDialog::OnMeasureItem(id, item);
}

BOOL CNewDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // A non-zero lParam means that a control sent the message, not a menu or an accelerator. The
    // control's id is also the id of its help text, within 1000 to 1999.
    if (m_hasHelpCtrl && !m_fixedHelpText && lParam && id >= 1000 && id <= 1999 &&
        (code == EN_SETFOCUS || code == CBN_SETFOCUS)) {
        CString text;
        if (LoadText(text, id)) {
            AdjustHelpText(id, text);
            // An empty text leaves the previous help on show.
            if (!text.IsEmpty() && m_helpCtrl.m_hWnd) {
                m_helpCtrl.SetWindowText(text);
                m_helpCtrl.Invalidate(FALSE);
            }
        }
    }
    // The focus notice is only observed here; the base class still gets it.
    return CDialog::OnCommand(wParam, lParam);
}

void CNewDialog::AdjustHelpText(UINT, CString&) {}

void CNewDialog::OnHelpToggle()
{
    g_helpPanelShown = !g_helpPanelShown;
    LayoutHelpPanel();
}

// Applies the shared fold state to this dialog. Both widths derive from the recorded ones rather
// than the current ones, so repeated calls do not add up: with a dialog of 600, a help panel of
// 200 and a folded width of 20, folding gives 600 + 20 - 200 = 420.
void CNewDialog::LayoutHelpPanel()
{
    if (!m_helpCtrl.m_hWnd) return;
    const bool shown = g_helpPanelShown;
    m_helpCtrl.SetCollapsed(!shown);
    const RECT help = RectInParent(m_helpCtrl.m_hWnd, m_hWnd);
    const int helpHeight = help.bottom - help.top;
    RECT dialog{};
    GetWindowRect(&dialog);
    const int dialogHeight = dialog.bottom - dialog.top;
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE;
    if (shown) {
        // The dialog grows before the panel does, and on folding the panel shrinks first, so the
        // panel does not reach beyond the dialog in between. Redrawing is held back until the end.
        SetWindowPos(nullptr, 0, 0, m_dialogWidth, dialogHeight, flags);
        m_helpCtrl.MoveWindow(help.left, help.top, m_helpWidth, helpHeight, FALSE);
    } else {
        const int folded = ScaleSizeForDpi(20, 20).cx;
        m_helpCtrl.MoveWindow(help.left, help.top, folded, helpHeight, FALSE);
        SetWindowPos(nullptr, 0, 0, m_dialogWidth + folded - m_helpWidth, dialogHeight, flags);
    }
    Invalidate(TRUE);
    UpdateWindow();
}

// The layout area, if present, decides alone and the framed panels are not consulted. With
// neither, every point counts as inside.
BOOL CNewDialog::IsOutsidePanels(int x, int y) const
{
    if (!IsEmpty(m_layoutRect)) return !PtInRect(m_layoutRect, x, y);
    if (m_panelRects.GetCount() > 0) return m_panelRects.HitTest(x, y) < 0;
    return FALSE;
}

namespace {

struct OwnedDialogs {
    const CNewDialog* owner;
    std::vector<HWND> found;
};

} // namespace

// Offers the message to the visible dialogs owned by this one. The same method called on them goes
// on to the dialogs they own, and the first to return true ends the search; false means that none
// took it.
bool CNewDialog::OnJsonMessage(UINT code, XJsonValue* data)
{
    OwnedDialogs owned{this, {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* search = reinterpret_cast<OwnedDialogs*>(param);
            // The permanent map yields null for windows without a lasting object, and the cast
            // turns down objects of other classes, so foreign windows drop out here.
            auto* dialog = dynamic_cast<CNewDialog*>(CWnd::FromHandlePermanent(hwnd));
            if (dialog && ::IsWindowVisible(hwnd) && dialog->m_ownerWindow == search->owner) search->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&owned));
    // A dialog asked first may close another; each is asked only while it is still there and shown.
    for (HWND hwnd : owned.found) {
        // Looked up again from the handle, because a pointer kept from the enumeration could refer
        // to a deleted dialog.
        auto* dialog = dynamic_cast<CNewDialog*>(CWnd::FromHandlePermanent(hwnd));
        if (dialog && ::IsWindowVisible(hwnd) && dialog->OnJsonMessage(code, data)) return true;
    }
    return false;
}
