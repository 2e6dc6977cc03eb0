/*
 * Walks a dialog's direct children once, sorts them by window class and restyles or replaces those
 * it knows. ApplyControlFactory works out the font and field height, fills a ControlFactoryItem
 * for each child and passes it to the handler for its class. A handler that replaces a control
 * builds the new object on the heap and gives it to TakeOverDialogItem together with the subclass
 * call. The item also points to state shared by the whole walk: the font, the options and the
 * strip pairing, through which strips and lists find each other in either order.
 */
#include "ui/dialogs/factory/ControlFactory.h"

#include <memory>
#include <new>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/system/ComputerName.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/window/CWnd.h"
#include "ui/controls/CBitmapCombo.h"
#include "ui/controls/CBitmapList.h"
#include "ui/controls/CGroupButtonCtrl.h"
#include "ui/controls/CNewButtonCtrl2.h"
#include "ui/controls/CNewCheckBox.h"
#include "ui/controls/XComboBox.h"
#include "ui/controls/XDesignButton.h"
#include "ui/controls/input/XEditCtrl.h"
#include "ui/dialogs/factory/ButtonTagTable.h"
#include "ui/dialogs/factory/ColumnStripPairing.h"
#include "ui/dialogs/factory/ControlFactoryItem.h"
#include "ui/lists/CNewListCtrl3.h"
#include "ui/lists/CNewListCtrl5.h"
#include "ui/lists/CNewListCtrl6.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kOptionListStyle = 1;    // 0: the markup lists; 1 the extended, 2 also the owner-data ones
constexpr unsigned kOptionComboStyle = 13;  // above 1: drop-down lists become XComboBox
constexpr unsigned kOptionDesign = 14;      // the design buttons and framed edits
constexpr unsigned kListImagesEntry = 3;    // resource-id entry of the list and combo images
constexpr DWORD kListViewOwnerData = 0x1000;  // LVS_OWNERDATA

CString ClassOf(HWND hwnd)
{
    char name[200] = {};
    ::GetClassName(hwnd, name, sizeof name);
    return name;
}

CString CaptionOf(HWND hwnd)
{
    const int length = ::GetWindowTextLength(hwnd);
    // One char more than the length, for the terminating null. The vector is zeroed, so an empty
    // caption or a failed read gives an empty string.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    ::GetWindowText(hwnd, text.data(), length + 1);
    return text.data();
}

// Only the control's top left corner decides, in the dialog's client coordinates: a control that
// starts in a panel and reaches beyond it counts as inside. Without panel rectangles every control
// is inside.
void SetAreaColours(ControlFactoryItem& item, const ControlFactoryOptions& options)
{
    item.outside = false;
    if (options.panelRects.GetCount() > 0) {
        RECT rect{};
        ::GetWindowRect(item.hwnd, &rect);
        ::MapWindowPoints(nullptr, item.dialog->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        item.outside = options.panelRects.HitTest(rect.left, rect.top) == -1;
    }
    item.background = item.outside ? options.outerBackground : options.panelBackground;
    item.text = item.outside ? options.outerText : options.panelText;
}

void ReplaceCheckBox(ControlFactoryItem& item, UINT type)
{
    ::SendMessage(item.hwnd, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
    auto box = std::make_unique<CNewCheckBox>();
    box->m_autoDelete = TRUE;
    // BM_SETSTYLE has already overwritten the type bits in the window, so the three-state property
    // is kept here, from the type the caller read earlier.
    box->m_triState = type == BS_3STATE || type == BS_AUTO3STATE;
    box->m_textColor = item.text;
    box->m_background = item.background;
    TakeOverDialogItem(std::move(box), [&](CNewCheckBox& c) { return c.SubclassDlgItem(item.id, item.dialog); });
}

// BM_SETSTYLE takes the low word of the style. Bits such as the text alignment survive the OR,
// while a default button's type 1 merges into BS_OWNERDRAW: 1 | 0xB is 0xB.
void ReplacePushButton(ControlFactoryItem& item)
{
    ::SendMessage(item.hwnd, BM_SETSTYLE, LOWORD(item.style) | BS_OWNERDRAW, TRUE);
    if (GetUniOption(kOptionDesign)) {
        auto button = std::make_unique<XDesignButton>();  // joins the mouse hook when it subclasses
        // The unique_ptr is moved away in the call, so a reference is kept for the set-up after
        // it. It may be used only when the takeover succeeded, because a failed one destroys the
        // object; the && below keeps that order.
        XDesignButton& control = *button;
        if (TakeOverDialogItem(std::move(button), [&](XDesignButton& c) { return c.SubclassDlgItem(item.id, item.dialog); })
            && item.id == IDOK)
            control.m_styleIndex = 2;
        return;
    }
    auto button = std::make_unique<CNewButtonCtrl2>();
    button->m_selfDelete = TRUE;
    TakeOverDialogItem(std::move(button), [&](CNewButtonCtrl2& c) { return c.SubclassDlgItem(item.id, item.dialog); });
}

void ReplaceGroupBox(ControlFactoryItem& item)
{
    constexpr unsigned kGroupFill = 69;
    auto group = std::make_unique<CGroupButtonCtrl>();
    group->m_selfDelete = TRUE;
    group->m_fillColor = GetUniColor(kGroupFill);
    group->m_logFont = *item.font;
    // Owner drawing is switched on only after the takeover, so a box whose subclass failed still
    // paints itself.
    if (TakeOverDialogItem(std::move(group), [&](CGroupButtonCtrl& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        ::SendMessage(item.hwnd, BM_SETSTYLE, BS_OWNERDRAW, FALSE);
}

void Button(ControlFactoryItem& item)
{
    const UINT type = item.style & BS_TYPEMASK;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
        ReplaceCheckBox(item, type);
        return;
    }
    CString rest;
    // A matching tag ends the handling even if its row has no set-up, so the group box and push
    // button rules below do not touch a tagged button.
    if (const ButtonTagRow* row = FindButtonTag(item.caption, rest)) {
        if (row->setUp) row->setUp(item, rest, row->variant);
        return;
    }
    if (type == BS_GROUPBOX) {
        ReplaceGroupBox(item);
        return;
    }
    // BS_OWNERDRAW is 0xB, a value of several bits, so it is compared whole: a bare & would also
    // be true for a default push button (1 & 0xB is 1).
    const bool ownerDrawn = (item.style & BS_OWNERDRAW) == BS_OWNERDRAW;
    if (item.options->buttonSwitch && !item.caption.IsEmpty() && !ownerDrawn) ReplacePushButton(item);
}

void Edit(ControlFactoryItem& item)
{
    CWnd* edit = CWnd::FromHandle(item.hwnd);
    // Done before the multi-line test, so multi-line edits get the thin border too.
    if (GetWindowsVersion() < 6) SetBorderStyle(edit, WS_BORDER);
    if (item.style & ES_MULTILINE) return;
    if (GetUniOption(kOptionDesign)) {
        auto framed = std::make_unique<XEditCtrl>();  // deletes itself with its window
        XEditCtrl& control = *framed;
        if (TakeOverDialogItem(std::move(framed), [&](XEditCtrl& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
            control.InitControl();
        return;
    }
    // A child's position is given to SetWindowPos in its parent's client coordinates, so the
    // screen rectangle is converted first. Only the height changes.
    RECT rect{};
    ::GetWindowRect(item.hwnd, &rect);
    ::MapWindowPoints(nullptr, item.dialog->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    const int height = FactoryEditHeight(item.options->lineHeight);
    if (rect.bottom - rect.top != height)
        ::SetWindowPos(item.hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT format{};
    ::SendMessage(item.hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int cx = ::GetSystemMetrics(SM_CXEDGE), cy = ::GetSystemMetrics(SM_CYEDGE);
    format.left += cx;
    format.right -= cx;
    format.top += cy;
    format.bottom -= cy;
    ::SendMessage(item.hwnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
}

void ListBox(ControlFactoryItem& item)
{
    // The border changes whatever the list switch says; the switch governs only the replacement.
    SetBorderStyle(CWnd::FromHandle(item.hwnd), WS_BORDER);
    if (!item.options->listSwitch || !(item.style & LBS_OWNERDRAWFIXED)) return;
    auto list = std::make_unique<CBitmapList>();
    list->m_autoDelete = true;
    CBitmapList& control = *list;
    if (TakeOverDialogItem(std::move(list), [&](CBitmapList& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        control.SetImageBitmap(static_cast<UINT>(GetUniResourceId(kListImagesEntry)));
}

void ComboBox(ControlFactoryItem& item, int fieldHeight)
{
    ::SendMessage(item.hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight);
    if (!item.options->comboSwitch) return;
    const int itemHeight = FactoryComboItemHeight(item.options->lineHeight);
    // Tested before the drop-down list case, so an owner-drawn drop-down list becomes a
    // CBitmapCombo. Index -1 means the selection field, so this height replaces the one set at the
    // top.
    if (item.style & CBS_OWNERDRAWFIXED) {
        ::SendMessage(item.hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight);
        auto combo = std::make_unique<CBitmapCombo>();
        combo->m_autoDelete = true;
        CBitmapCombo& control = *combo;
        if (TakeOverDialogItem(std::move(combo), [&](CBitmapCombo& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
            control.SetImageBitmap(static_cast<UINT>(GetUniResourceId(kListImagesEntry)));
    } else if ((item.style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST && GetUniOption(kOptionComboStyle) > 1) {
        // CBS_DROPDOWNLIST is 3, the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2) together, so the
        // condition compares the whole value; otherwise those two kinds would match as well.
        auto combo = std::make_unique<XComboBox>();
        combo->m_itemHeight = itemHeight;
        combo->m_autoDelete = true;
        XComboBox& control = *combo;
        if (TakeOverDialogItem(std::move(combo), [&](XComboBox& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
            control.ApplyItemHeight();
    }
}

void Static(ControlFactoryItem& item)
{
    // The type is a number in the low bits, not a set of flags, so it is cleared before
    // SS_OWNERDRAW (0xD) goes in: SS_RIGHT (2) | 0xD would give 0xF, another type. Icons, bitmaps
    // and frames keep theirs. No object is made here.
    switch (item.style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        ::SetWindowLong(item.hwnd, GWL_STYLE, static_cast<LONG>((item.style & ~SS_TYPEMASK) | SS_OWNERDRAW));
        break;
    default:
        break;
    }
}

// A markup list of the given class in place of the list view, styled and with the theme's images.
template <class List>
void MakeMarkupList(ControlFactoryItem& item)
{
    auto list = std::make_unique<List>();
    list->m_autoDelete = TRUE;
    list->m_pageFlag = item.options->pageFlag;
    List& control = *list;
    if (TakeOverDialogItem(std::move(list), [&](List& c) { return c.SubclassDlgItem(item.id, item.dialog); })) {
        control.ApplyListStyle();
        control.SetSmallImageBitmap(static_cast<UINT>(GetUniResourceId(kListImagesEntry)));
    }
}

// The owner-data list in place of the list view.
void MakeOwnerDataList(ControlFactoryItem& item)
{
    auto list = std::make_unique<CNewListCtrl6>();
    list->m_autoDelete = TRUE;
    list->m_pageFlag = item.options->pageFlag;
    // This class is attached through SubclassList, and no style or image call follows as it does
    // for the markup lists.
    TakeOverDialogItem(std::move(list), [&](CNewListCtrl6& c) { return c.SubclassList(item.id, item.dialog); });
}

// Under list style 0 a list view becomes the markup list, under the others the extended list,
// and an owner-data list under style 2 the owner-data list. A strip waiting for the list joins
// it either way.
void ListView(ControlFactoryItem& item)
{
    SetBorderStyle(CWnd::FromHandle(item.hwnd), WS_BORDER);
    // With the switch off the list is not offered to the pairing and its id is not reported, so a
    // waiting strip goes on waiting.
    if (!item.options->listSwitch) return;
    const int listStyle = GetUniOption(kOptionListStyle);
    const bool ownerData = (item.style & kListViewOwnerData) && listStyle == 2;
    if (listStyle == 0) MakeMarkupList<CNewListCtrl3>(item);
    else if (ownerData) MakeOwnerDataList(item);
    else MakeMarkupList<CNewListCtrl5>(item);
    // Must follow the replacement, because JoinColumnStrip finds the list object through the
    // window handle.
    if (auto pair = item.strips->AddList(item.hwnd, ownerData)) JoinColumnStrip(*pair);
    // With several list views the last one's id remains.
    if (item.options->listControlId) *item.options->listControlId = static_cast<int>(item.id);
}

// The dialog's font: the options' LOGFONT, or 9 points of the default face.
LOGFONT DialogFont(const ControlFactoryOptions& options)
{
    if (options.font) return *options.font;
    LOGFONT font{};
    CXFont made;
    // The size is in tenths of a point. The font object is only a means to fill the LOGFONT, which
    // stays zeroed if no font can be made.
    if (made.CreatePointFontForLanguage(90, GetDefaultFontFace())) made.GetLogFont(&font);
    return font;
}

int FieldHeight(const LOGFONT& font)
{
    CXFont made;
    TEXTMETRIC tm{};
    if (made.CreateFontIndirectForLanguage(&font)) {
        CClientDC screen(nullptr);
        CFont* previous = screen.SelectObject(&made);
        screen.GetTextMetrics(&tm);
        // The old font goes back before the DC and the new font are destroyed, since a font must
        // not be deleted while selected. If no font could be made, tm stays zero and the result is
        // the scaled margin alone.
        screen.SelectObject(previous);
    }
    return tm.tmHeight + ScaleSizeForDpi(4, 4).cy;
}

} // namespace

BOOL ApplyControlFactory(CWnd* dialog, ControlFactoryOptions& options)
{
    if (!dialog || !dialog->m_hWnd) return TRUE;
    const LOGFONT font = DialogFont(options);
    const int fieldHeight = FieldHeight(font);
    ColumnStripPairing strips;

    // The handles are collected first, so windows created or reordered during the replacements
    // cannot upset the walk. They come in z-order, which also decides which strip meets which
    // list.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        ControlFactoryItem item;
        item.dialog = dialog;
        item.hwnd = child;
        item.id = static_cast<UINT>(::GetDlgCtrlID(child));
        // A snapshot from before any change: the handlers go by this style even after they have
        // altered the window's own.
        item.style = static_cast<DWORD>(::GetWindowLong(child, GWL_STYLE));
        item.font = &font;
        item.options = &options;
        item.strips = &strips;
        SetAreaColours(item, options);
        const CString kind = ClassOf(child);
        if (kind.CompareNoCase("Button") == 0) {
            // This id is shared by items that need none, and subclassing looks an item up by its
            // id, so it could reach the wrong control.
            if (static_cast<int>(item.id) == -1 || item.id == 0xFFFF) continue;
            item.caption = CaptionOf(child);
            try {
                Button(item);
            } catch (const std::bad_alloc&) {
                return FALSE;
            }
        } else if (kind.CompareNoCase("Edit") == 0) {
            try {
                Edit(item);
            } catch (const std::bad_alloc&) {
            }
        } else if (kind.CompareNoCase("ListBox") == 0) {
            try {
                ListBox(item);
            } catch (const std::bad_alloc&) {
            }
        } else if (kind.CompareNoCase("ComboBox") == 0) {
            try {
                ComboBox(item, fieldHeight);
            } catch (const std::bad_alloc&) {
            }
        } else if (kind.CompareNoCase("Static") == 0) {
            Static(item);
        } else if (kind.CompareNoCase("SysListView32") == 0) {
            try {
                // If memory runs out while the list is made, the thin border stays, but the list
                // is neither paired nor reported.
                ListView(item);
            } catch (const std::bad_alloc&) {
            }
        }
    }
    return TRUE;
}

void InstallControlFactory() { SetControlFactory(&ApplyControlFactory); }

// MulDiv rounds to the nearest whole number: a line height of 13 gives 182 / 8 = 22.75, so 23.
int FactoryEditHeight(int lineHeight) { return lineHeight ? MulDiv(14, lineHeight, 8) : 14; }

int FactoryComboItemHeight(int lineHeight)
{
    // For a line height of 16 and an edge of 2 this is 24 - 2 = 22.
    return (lineHeight ? MulDiv(12, lineHeight, 8) : 12) - ::GetSystemMetrics(SM_CYEDGE);
}

void SetBorderStyle(CWnd* control, DWORD addStyle)
{
    if (!control || !control->m_hWnd) return;
    // Removal comes before addition, so passing WS_BORDER leaves the border on and passing 0
    // leaves it off.
    control->ModifyStyle(WS_BORDER, addStyle);
    control->ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);
    // Windows caches the frame, so the new styles take effect only with SWP_FRAMECHANGED. The zero
    // position and size are ignored because of the other flags.
    control->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
