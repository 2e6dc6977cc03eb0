/*
 * Measures and paints owner-drawn menu items, taking kind and image from the packed item data and
 * text and state from the menu itself. A window passes its measure and draw requests to the
 * Forward functions, which hand them to the one active menu. MeasureItem settles the image size
 * and drops image lists of another size; DrawItem builds them from the strip when they are
 * missing. In colour mode the images are swatches from m_colors, and no lists are built.
 */
#include "ui/menus/CMetroMenu.h"

#include <algorithm>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ScreenDC.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/window/CWinApp.h"
#include "platform/gui/window/CWnd.h"
#include "platform/gui/WinMenus.h"
#include "ui/menus/MenuItemData.h"
#include "ui/menus/OwnerDrawnMenu.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniTables.h"

namespace {

// Colour entries of the look (ui/theme/UniTables.h).
constexpr unsigned kMenuBackground = 28;
constexpr unsigned kMenuText = 30;
constexpr unsigned kHighlightFrame = 32;
constexpr unsigned kHighlightFill = 33;
constexpr unsigned kSeparatorLine = 2;

constexpr COLORREF kDefaultItemBackground = 0xF0F0F0;
constexpr COLORREF kGreyedText = 0xA0A0A0;
constexpr COLORREF kGreyedHighlightedText = 0xD2D2D2;
constexpr COLORREF kShortcutText = 0x828282;
constexpr int kMinimumImageSize = 20;

CMetroMenu* g_activeMenu = nullptr;

CString MenuText(HMENU menu, UINT id, int bufferSize)
{
    CString text;
    char* buffer = text.GetBuffer(bufferSize);
    // Terminated up front, so that a failed GetMenuString leaves an empty text; ReleaseBuffer then
    // takes the length from the terminator.
    buffer[0] = '\0';
    ::GetMenuString(menu, id, buffer, bufferSize, MF_BYCOMMAND);
    text.ReleaseBuffer();
    return text;
}

// The window system names the menu of the item being measured; its DRAWITEMSTRUCT carries it.
HMENU MenuOfItem(HMENU fallback)
{
    HMENU menu = platform::gui::MenuOfOwnerDrawItem();
    return menu ? menu : fallback;
}

// The DC that menu items are measured on: the main window's, else the screen's.
class MeasuringDC : public CDC {
public:
    MeasuringDC() : m_window(AfxGetMainWnd() && AfxGetMainWnd()->m_hWnd ? AfxGetMainWnd()->m_hWnd : nullptr)
    {
        Attach(::GetDC(m_window));
    }
    ~MeasuringDC() override
    {
        // The handle is detached before the base destructor runs, because a DC from GetDC must go
        // back through ReleaseDC, with the same window it was taken from.
        if (HDC dc = Detach()) ::ReleaseDC(m_window, dc);
    }

private:
    HWND m_window;
};

} // namespace

CMetroMenu::CMetroMenu() = default;

CMetroMenu::~CMetroMenu()
{
    // The active pointer does not own the menu, so it is cleared here; otherwise the Forward
    // functions would call a destroyed object.
    if (g_activeMenu == this) g_activeMenu = nullptr;
    m_normalImages.DeleteImageList();
    m_highlightImages.DeleteImageList();
    m_colors.RemoveAll();
    DestroyMenu();
}

void CMetroMenu::SetFontSize(int size)
{
    // Sizes up to 40 count as points and larger ones as tenths of a point: 9 and 90 both give 90,
    // and so does a negative size.
    m_fontSize = size < 0 ? 90 : size <= 40 ? size * 10 : size;
    m_imageWidth = m_imageHeight = size == 9 ? 18 : size == 10 ? 20 : 16;
    m_normalImages.DeleteImageList();
    m_highlightImages.DeleteImageList();
}

void CMetroMenu::PrepareItems(CMenu* menu, BOOL topLevel)
{
    PrepareOwnerDrawnMenu(menu, topLevel);
}

BOOL CMetroMenu::AddSeparator()
{
    // For an owner-drawn item the last AppendMenu argument is the item data, not a text.
    // MeasureItem and DrawItem read the separator kind back from it.
    const DWORD data = PackMenuItemData(false, MENU_ITEM_SEPARATOR, -1);
    return AppendMenu(MF_SEPARATOR | MF_OWNERDRAW, 0, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(data)));
}

void CMetroMenu::UpdateCmdUI(CWnd* target)
{
    CMenu* popup = GetSubMenu(0);
    if (!popup || !target) return;
    CCmdUI update;
    update.m_pMenu = popup;
    // GetMenuItemCount returns -1 on failure; without the lower bound the unsigned cast would turn
    // that into a huge loop count.
    update.m_nIndexMax = static_cast<UINT>(std::max(popup->GetMenuItemCount(), 0));
    for (UINT position = 0; position < update.m_nIndexMax; ++position) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(position));
        if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and pop-ups issue no command
        update.m_nIndex = position;
        update.m_nID = id;
        update.DoUpdate(target, FALSE);
    }
}

CString CMetroMenu::GetItemText(UINT id) const
{
    return MenuText(m_hMenu, id, 1024);
}

void CMetroMenu::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    if (!item) return;
    MeasuringDC dc;
    CXFont font;
    if (!font.CreatePointFontForLanguage(m_fontSize, GetDefaultFontFace(), &dc)) return;
    CFont* previous = dc.SelectObject(&font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);

    const int imageSize = std::max<int>(tm.tmHeight, kMinimumImageSize);
    // Settled before the width below, which includes the image. Lists built at another size no
    // longer fit the cells and are dropped.
    if (imageSize != m_imageWidth || imageSize != m_imageHeight) {
        m_imageWidth = m_imageHeight = imageSize;
        m_normalImages.DeleteImageList();  // built again at the new size
        m_highlightImages.DeleteImageList();
    }
    if (MenuItemKind(item->itemData) == MENU_ITEM_SEPARATOR) {
        item->itemWidth = static_cast<UINT>(2 * tm.tmAveCharWidth);
        item->itemHeight = static_cast<UINT>(tm.tmHeight / 2);
    } else {
        CString text = MenuText(MenuOfItem(m_hMenu), item->itemID, 1024);
        // The "&" marks are not drawn as characters, so they must not add to the width.
        text.Remove('&');
        const CSize extent = dc.GetTextExtent(text);
        // With a text 60 wide, average character width 6, font height 15 and image size 20, the
        // item is 60 + 12 + 20 + 6 = 98 wide and 15 * 5 / 3 = 25 high.
        item->itemWidth = static_cast<UINT>(extent.cx + 2 * tm.tmAveCharWidth + m_imageWidth + tm.tmAveCharWidth);
        item->itemHeight = static_cast<UINT>(tm.tmHeight * 5 / 3);
    }
    // The font is destroyed before the DC, being declared after it, so it has to be selected out
    // first.
    dc.SelectObject(previous);
}

bool CMetroMenu::BuildImageList(CImageList& list, COLORREF background)
{
    CNewBitmapX strip;
    if (!strip.LoadThemed(m_imageStrip, background, GLYPH_COLOR_AUTO)) return false;
    if (strip.GetSize().cy != m_imageHeight) strip.Scale(background, -1, m_imageHeight);
    // Read again after scaling, because the image count comes from the final width: a strip 200
    // wide with images of 20 holds 10.
    const CSize size = strip.GetSize();
    if (!list.Create(m_imageWidth, m_imageHeight, ILC_COLOR24 | ILC_MASK, size.cx / m_imageWidth, 1)) return false;
    list.Add(&strip, BITMAP_MASK_COLOR);
    return true;
}

void CMetroMenu::BuildImageLists()
{
    // Each list is loaded against the background it is drawn on. If the normal list fails it has
    // no handle, so the next DrawItem tries again.
    if (!BuildImageList(m_normalImages, GetUniColor(kMenuBackground))) return;
    if (BuildImageList(m_highlightImages, GetUniColor(kHighlightFill))) m_highlightImages.SetBkColor(GetUniColor(kHighlightFill));
}

void CMetroMenu::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->hDC) return;
    if (m_imageStrip && !m_colorMode && !m_normalImages.GetSafeHandle()) BuildImageLists();

    // For menu items the window system passes the menu handle in hwndItem.
    HMENU menu = item->hwndItem ? reinterpret_cast<HMENU>(item->hwndItem) : m_hMenu;
    const UINT id = item->itemID;
    const UINT kind = MenuItemKind(item->itemData);
    const int image = MenuItemImage(item->itemData);
    UINT state = ::GetMenuState(menu, id, MF_BYCOMMAND);
    // GetMenuState returns -1 for an item it does not find; with all bits set, that would read as
    // both checked and greyed.
    if (state == static_cast<UINT>(-1)) state = 0;
    const bool checked = (state & MF_CHECKED) != 0;
    const bool greyed = (state & MF_GRAYED) != 0;
    const bool isDefault = ::GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED) == id;
    const bool highlighted = (item->itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;

    const COLORREF background = isDefault ? kDefaultItemBackground : GetUniColor(kMenuBackground);
    const COLORREF fill = GetUniColor(kHighlightFill);
    const COLORREF text = greyed ? kGreyedText : GetUniColor(kMenuText);
    const COLORREF highlightedText = greyed ? kGreyedHighlightedText : ContrastTextColor(fill);

    const int fontSize = UnscalePointSize(m_fontSize);
    TEXTMETRIC tm{};
    GetFontMetrics(tm, fontSize, GetDefaultFontFace());
    const int padding = tm.tmAveCharWidth;
    const RECT r = item->rcItem;
    const RECT column{r.left, r.top, r.left + m_imageWidth + padding, r.bottom};
    // Without a strip or swatches the text starts at the left edge; otherwise it starts after the
    // image column, for example at 26 for an image of 20 and padding of 6.
    RECT textArea{m_imageStrip == 0 && !m_colorMode ? r.left : column.right, r.top, r.right, r.bottom};

    CDC* dc = CDC::FromHandle(item->hDC);
    const int saved = dc->SaveDC();
    CXFont font;
    const BOOL made = isDefault ? font.CreateBoldPointFontForLanguage(fontSize, GetDefaultFontFace(), dc)
                                : font.CreatePointFontForLanguage(fontSize, GetDefaultFontFace(), dc);
    if (made) dc->SelectObject(&font);

    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        if (highlighted) {
            CPen frame(PS_SOLID, 1, GetUniColor(kHighlightFrame));
            CBrush brush(fill);
            CPen* oldPen = dc->SelectObject(&frame);
            CBrush* oldBrush = dc->SelectObject(&brush);
            dc->Rectangle(&r);
            dc->SelectObject(oldPen);
            dc->SelectObject(oldBrush);
        } else {
            dc->FillSolidRect(&column, background);
            dc->FillSolidRect(&textArea, background);
        }
    }
    // Narrowed only after the fill, so that the background also covers the padding.
    textArea.left += padding;
    textArea.right -= padding;
    dc->SetTextColor(highlighted ? highlightedText : text);
    dc->SetBkMode(TRANSPARENT);

    if (kind == MENU_ITEM_SEPARATOR) {
        CPen line(PS_SOLID, 1, GetUniColor(kSeparatorLine));
        CPen* oldPen = dc->SelectObject(&line);
        const int middle = r.top + (r.bottom - r.top) / 2;
        dc->MoveTo(textArea.left, middle);
        dc->LineTo(textArea.right, middle);
        dc->SelectObject(oldPen);
    } else {
        DrawItemContent(dc, column, textArea, MenuText(menu, id, 1024), image, highlighted, checked);
    }
    // Also puts the previous font back before the local one is destroyed.
    dc->RestoreDC(saved);
}

void CMetroMenu::DrawItemContent(CDC* dc, const RECT& column, const RECT& textArea, const CString& text, int image,
                                 bool highlighted, bool checked)
{
    // A tab parts label and shortcut: "Open\tCtrl+O" draws "Open" at the left and "Ctrl+O" at the
    // right in grey.
    const int tab = text.Find('\t');
    RECT area = textArea;
    dc->DrawText(tab < 0 ? text : text.Left(tab), &area, DT_VCENTER | DT_SINGLELINE);
    const CString shortcut = tab < 0 ? CString() : text.Mid(tab + 1);
    if (!shortcut.IsEmpty()) {
        const COLORREF previous = dc->SetTextColor(kShortcutText);
        area = textArea;
        dc->DrawText(shortcut, &area, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        dc->SetTextColor(previous);
    }

    // The check mark takes the place of the item's own image; a negative index means no image.
    const int index = checked ? kCheckedImage : image;
    if (index < 0) return;
    const int columnWidth = column.right - column.left;
    const int columnHeight = column.bottom - column.top;
    const int x = column.left + std::max(0, (columnWidth - m_imageWidth) / 2);
    if (m_colorMode) {
        if (index >= m_colors.GetSize()) return;  // no swatch colour for this index
        const COLORREF color = m_colors.GetAt(index);
        const int y = column.top + std::max(0, (columnHeight - m_imageHeight) / 2);
        CPen pen(PS_SOLID, 1, ContrastShift(color, 40));
        CBrush brush(color);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        // Inset by 2 on each side: an image size of 20 at x = 3 gives a swatch from 5 to 21, 16
        // wide.
        dc->Rectangle(x + 2, y + 2, x + m_imageWidth - 2, y + m_imageHeight - 2);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        return;
    }
    CImageList& list = highlighted ? m_highlightImages : m_normalImages;
    // The list is missing when the menu has no strip or building it failed; the item then shows
    // its text alone.
    if (!list.GetSafeHandle()) return;
    const int y = column.top + (columnHeight - m_imageHeight) / 2;
    list.Draw(dc, index, POINT{x, y}, highlighted ? ILD_SELECTED : ILD_TRANSPARENT);
}

CMetroMenu* GetActiveMetroMenu()
{
    return g_activeMenu;
}

void SetActiveMetroMenu(CMetroMenu* menu)
{
    g_activeMenu = menu;
}

bool ForwardMenuItemDraw(LPDRAWITEMSTRUCT item)
{
    // Owner-drawn controls send the same message, so the type is tested. False tells the caller
    // that nothing was drawn and the item is still its own to handle.
    if (!item || item->CtlType != ODT_MENU || !g_activeMenu) return false;
    g_activeMenu->DrawItem(item);
    return true;
}

bool ForwardMenuItemMeasure(LPMEASUREITEMSTRUCT item)
{
    // The same test as for drawing; on false the item's width and height are untouched.
    if (!item || item->CtlType != ODT_MENU || !g_activeMenu) return false;
    g_activeMenu->MeasureItem(item);
    return true;
}
