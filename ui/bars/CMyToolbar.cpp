/*
 * Builds a classic toolbar from a command list, answers its tooltip requests and tracks its
 * drop-down menus. Create makes the window first, then sets the width range and the image list,
 * and last fills the buttons. LoadImages and the button loop both skip zero commands, so the n-th
 * real command gets the n-th image. SetDropDownMenu records pairs in two parallel arrays, which
 * ShowDropDown searches later. The control only borrows m_images, so the list is a member and is
 * deleted when the window goes.
 */
#include "ui/bars/CMyToolbar.h"

#include <algorithm>
#include <cstring>

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/CodePage.h"
#include "platform/gui/controls/CMenu.h"
#include "platform/gui/dialogs/AfxMessageBox.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/WinControls.h"
#include "ui/bars/CommandLabel.h"
#include "ui/menus/OwnerDrawnMenu.h"
#include "ui/theme/CommandImageMap.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kLargeButtonsOption = 4;
constexpr unsigned kStripEntry = 7;        // resource-id table: the 24-pixel command strip
constexpr unsigned kLargeStripEntry = 12;  // the 18-pixel strip, with large buttons
constexpr SIZE kPageImage{22, 20};
constexpr COLORREF kPageMask = 0xFF00FF;
constexpr int kImageSide = 24;
constexpr COLORREF kStripMask = 0x800080;
constexpr int kSeparatorWidth = 8;
constexpr int kTooltipLength = 79;  // the notification's buffer holds 80 characters

// The strip is one row of square images, so its height is the side of an image. Without a readable
// bitmap the side is 16; a height of 12 gives 16, one of 40 gives 32.
int StripImageSide(const CBitmap& strip)
{
    BITMAP info{};
    if (!strip.m_hObject || !strip.GetBitmap(&info)) return 16;
    return std::clamp(static_cast<int>(info.bmHeight), 16, 32);
}

} // namespace

BEGIN_MESSAGE_MAP(CMyToolbar, CToolBar)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMyToolbar::CMyToolbar() = default;

CMyToolbar::~CMyToolbar() = default;

CMyToolbar::WidthRange CMyToolbar::ButtonWidthRange(int screenWidth, int buttons, int separators, bool largeButtons)
{
    if (largeButtons) return WidthRange{60, 180};
    int widest = 50;
    // For a 1920 pixel screen, 20 buttons and 4 separators: (1920 - 32 - 8) / 20 = 94. With 10
    // buttons the 188 is cut to 100. The inner max prevents a division by zero.
    if (screenWidth > 0)
        widest = std::clamp((screenWidth - kSeparatorWidth * separators - 8) / std::max(1, buttons), 50, 100);
    return WidthRange{50, widest};
}

CString CMyToolbar::ButtonLabel(UINT command)
{
    CString label;
    return LoadCommandLabel(command, label) ? label : CString("NO TEXT");
}

CString CMyToolbar::TooltipText(UINT command)
{
    CString text;
    LoadText(text, command);
    const int lineBreak = text.Find('\n');
    return lineBreak >= 0 ? text.Left(lineBreak) : text;
}

BOOL CMyToolbar::Create(CWnd* parent, const CUIntArray& commands, UINT bitmapId)
{
    const bool large = GetUniOption(kLargeButtonsOption) != 0;
    DWORD controlStyle = TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;
    // TBSTYLE_LIST puts the label to the right of the image instead of below it.
    if (large || GetUniOption(UNI_OPTION_STYLE) > 0) controlStyle |= TBSTYLE_LIST;
    if (!CreateEx(parent, controlStyle, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR))
        return FALSE;

    const int count = static_cast<int>(commands.GetSize());
    int buttons = 0;
    for (int i = 0; i < count; ++i) buttons += commands[i] != 0 ? 1 : 0;
    const int separators = count - buttons;
    // At least 1, because LoadImages sizes its bitmap and image list by this count, and a list of
    // separators alone would give a width of 0. The separator count is taken before this
    // adjustment.
    buttons = std::max(buttons, 1);

    const WidthRange range = ButtonWidthRange(::GetSystemMetrics(SM_CXSCREEN), buttons, separators, large);
    SendMessage(TB_SETBUTTONWIDTH, 0, MAKELONG(static_cast<WORD>(range.minimum), static_cast<WORD>(range.maximum)));

    const SIZE image = LoadImages(commands, bitmapId, buttons, large);
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(static_cast<WORD>(image.cx), static_cast<WORD>(image.cy)));
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.m_hImageList));
    ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
    // Makes count placeholder buttons, which the loop below fills in by index.
    SetButtons(nullptr, count);

    int nextImage = 0;
    int firstButton = -1;
    for (int i = 0; i < count; ++i) {
        const UINT command = commands[i];
        if (command == 0) {
            // For a separator the last argument is its width in pixels, not an image index.
            SetButtonInfo(i, ID_SEPARATOR, TBBS_SEPARATOR, kSeparatorWidth);
            continue;
        }
        // The image index advances on real commands only: 101, 0, 102 get image 0, no image, image
        // 1.
        SetButtonInfo(i, command, large ? TBBS_AUTOSIZE : TBBS_BUTTON, nextImage++);
        SetButtonText(i, ButtonLabel(command));
        if (firstButton < 0) firstButton = i;
    }
    // Measured after the labels are set, as they affect the button size, and on a real button,
    // since a separator would report its own narrow width. With separators alone the default sizes
    // stay.
    if (firstButton >= 0) {
        RECT first{};
        GetItemRect(firstButton, &first);
        SetSizes(SIZE{first.right - first.left, first.bottom - first.top}, image);
    }
    SetBarStyle(GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
    return TRUE;
}

SIZE CMyToolbar::LoadImages(const CUIntArray& commands, UINT bitmapId, int buttons, bool largeButtons)
{
    m_images.DeleteImageList();
    if (bitmapId != 0) {
        m_images.Create(kPageImage.cx, kPageImage.cy, ILC_COLOR24 | ILC_MASK, buttons, 1);
        CBitmap page;
        // Add cuts the bitmap into 22 pixel wide cells, so its images must stand in command order
        // with no cell for a separator.
        if (page.LoadBitmap(bitmapId)) m_images.Add(&page, kPageMask);
        return kPageImage;
    }
    CBitmap strip;
    const int stripId = GetUniResourceId(largeButtons ? kLargeStripEntry : kStripEntry);
    if (stripId != 0) strip.LoadBitmap(static_cast<UINT>(stripId));
    const int side = StripImageSide(strip);
    // Centres a smaller image in its 24 pixel cell: side 18 gives margin 3, side 16 gives 4.
    const int margin = std::max(0, (kImageSide - side) / 2);

    m_images.Create(kImageSide, kImageSide, ILC_COLOR24 | ILC_MASK, buttons, 1);
    CBitmap row;
    row.CreateBitmap(kImageSide * buttons, kImageSide, 1, 32, nullptr);
    CDC target;
    target.CreateCompatibleDC(nullptr);
    CBitmap* oldTarget = target.SelectObject(&row);
    // Margins and cells that receive no image keep the mask colour, which Add below turns
    // transparent.
    target.FillSolidRect(0, 0, kImageSide * buttons, kImageSide, kStripMask);
    if (strip.m_hObject) {
        CDC source;
        source.CreateCompatibleDC(nullptr);
        CBitmap* oldSource = source.SelectObject(&strip);
        int position = 0;
        for (INT_PTR i = 0; i < commands.GetSize(); ++i) {
            if (commands[i] == 0) continue;
            const int image = std::max(0, GetCommandImage(commands[i]));  // a command without one shows image 0
            // With side 18, the third command (position 2) showing image 5 is copied from x = 90
            // to x = 24 * 2 + 3 = 51.
            target.BitBlt(kImageSide * position + margin, margin, side, side, &source, image * side, 0, SRCCOPY);
            ++position;
        }
        source.SelectObject(oldSource);
    }
    // A bitmap can be selected into only one device context at a time, so the row has to leave
    // this one before the image list reads it.
    target.SelectObject(oldTarget);
    m_images.Add(&row, kStripMask);
    return SIZE{kImageSide, kImageSide};
}

void CMyToolbar::SetDropDownMenu(UINT command, UINT menuId)
{
    TBBUTTONINFO info;
    info.dwMask = TBIF_STYLE;
    if (SendMessage(TB_GETBUTTONINFO, command, reinterpret_cast<LPARAM>(&info)) >= 0) {
        info.fsStyle |= BTNS_DROPDOWN;
        SendMessage(TB_SETBUTTONINFO, command, reinterpret_cast<LPARAM>(&info));
    }
    // Both arrays grow together, so a menu has the index of its command. A second call for the
    // same command appends another pair, but ShowDropDown stops at the first.
    m_dropDownCommands.Add(command);
    m_dropDownMenus.Add(menuId);
}

BOOL CMyToolbar::ShowDropDown(UINT command, CWnd* owner, CMenu*& trackedMenu)
{
    INT_PTR slot = -1;
    for (INT_PTR i = 0; i < m_dropDownCommands.GetSize(); ++i) {
        if (m_dropDownCommands[i] == command) {
            slot = i;
            break;
        }
    }
    const int index = slot >= 0 ? CommandToIndex(command) : -1;
    if (index < 0) return FALSE;
    const UINT menuId = slot < m_dropDownMenus.GetSize() ? m_dropDownMenus[slot] : 0;
    if (menuId == 0) {
        AfxMessageBox("no menu id (mytoolbar)");
        return FALSE;
    }
    CMenu menu;
    // The pop-up belongs to menu, which therefore has to live until tracking has ended.
    CMenu* popup = menu.LoadMenu(menuId) ? menu.GetSubMenu(0) : nullptr;
    if (!popup || !owner) return FALSE;

    RECT button{};
    GetItemRect(index, &button);
    // GetItemRect gives client coordinates, while TrackPopupMenu expects screen coordinates.
    ClientToScreen(&button);
    SendMessage(TB_CHECKBUTTON, command, MAKELONG(TRUE, 0));
    PrepareOwnerDrawnMenu(popup, FALSE);
    // Set before tracking starts, because the owner is asked to measure the items while the menu
    // opens, and cleared before DestroyMenu so that it never names a destroyed menu.
    trackedMenu = popup;
    popup->TrackPopupMenu(0, button.left, button.bottom, owner);
    trackedMenu = nullptr;
    // Tracking dispatches messages until the menu closes, so the toolbar window may be gone by
    // now.
    if (m_hWnd && ::IsWindow(m_hWnd)) SendMessage(TB_CHECKBUTTON, command, MAKELONG(FALSE, 0));
    menu.DestroyMenu();
    return TRUE;
}

BOOL CMyToolbar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    const bool ansi = header->code == TTN_GETDISPINFOA;
    const bool wide = header->code == TTN_GETDISPINFOW;
    // Other notifications go to the base class, and so do tooltip requests when no translation
    // table is loaded and the language is not 0.
    if (!(ansi || wide) || !(GetTranslationTable().IsLoaded() || CurrentLanguage() == 0))
        return CToolBar::OnNotify(wParam, lParam, result);
    m_tooltipText = TooltipText(static_cast<UINT>(header->idFrom));
    const CString shown = m_tooltipText.Left(kTooltipLength);
    if (ansi) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        std::memcpy(info->szText, shown.GetString(), static_cast<size_t>(shown.GetLength()));
        info->szText[shown.GetLength()] = '\0';
        info->lpszText = info->szText;
        // A null hinst marks lpszText as a pointer to text rather than a string resource id.
        info->hinst = nullptr;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        const std::u16string text = platform::AnsiToUtf16(std::string_view(shown.GetString(), static_cast<size_t>(shown.GetLength())));
        // The conversion can change the number of units, so the length is capped again; at most 79
        // leaves szText[79] for the terminator.
        const size_t n = std::min<size_t>(text.size(), kTooltipLength);
        std::copy_n(text.begin(), n, info->szText);
        info->szText[n] = 0;
        info->lpszText = info->szText;
        info->hinst = nullptr;
    }
    return TRUE;
}

void CMyToolbar::OnDestroy()
{
    CToolBar::OnDestroy();
    // The toolbar control does not free a list given to it with TB_SETIMAGELIST, so it is deleted
    // here.
    m_images.DeleteImageList();
}
