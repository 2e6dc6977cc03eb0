/*
 * Turns a menu into a flat list of header and button rows and paints, hovers and clicks them
 * inside a single button control. LoadGroupMenu fills m_items; each paint then lays the rows out,
 * draws the group panels and puts the rows on top. The rectangles stored by that layout are shared
 * state: hit testing, text shrinking and the direct hover redraw rely on them, so they describe
 * the bar as last painted. Row indices are used for hover, clicks and command updates alike, and a
 * header row is never a target of these.
 */
#include "ui/controls/groups/CGroupCtrl2.h"

#include <algorithm>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/controls/CMenu.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "platform/gui/window/CCmdTarget.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/controls/groups/CGroupBtCmdUI.h"
#include "ui/controls/groups/GroupColors.h"
#include "ui/theme/CommandImageMap.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kHeaderTextEntry = 67;
constexpr unsigned kClassicImagesEntry = 12;  // 18 x 18
constexpr unsigned kSmallImagesEntry = 6;     // 16 x 16
constexpr int kContentTop = 2;
constexpr int kContentBottom = 5;
constexpr int kCorner = 5;
constexpr int kShrinkMinimum = 80;  // tenths: texts above 8 points may shrink by one
constexpr int kShrinkMargin = 36;   // a text this much narrower than its row keeps its size
constexpr COLORREF kRed = 0x000ACD;
constexpr COLORREF kGreen = 0x006400;

int Scaled(int pixels)
{
    return ScaleSizeForDpi(pixels, pixels).cx;
}

int HeaderHeight()
{
    TEXTMETRIC tm{};
    GetFontMetrics(tm, 120, CString());
    return 2 * tm.tmHeight + tm.tmInternalLeading;
}

// Language 0 and an unloaded table both return the text as it came.
CString Translated(const CString& text)
{
    const int language = CurrentLanguage();
    if (language == 0 || !GetTranslationTable().IsLoaded()) return text;
    return GetTranslationTable().Lookup(text, language);
}

// A row's text without its markers, and what they ask for.
struct RowText {
    CString text;
    bool bold = false;
    COLORREF color;
};

// The colour tags are tested in turn, so a text with both <red> and <green> ends up green. Without
// a tag the colour stays the one passed in.
RowText ParseRowText(const CString& raw, COLORREF normal)
{
    RowText row{raw, false, normal};
    row.bold = RemoveTagNoCase(row.text, "<b>");
    if (RemoveTagNoCase(row.text, "<red>")) row.color = kRed;
    if (RemoveTagNoCase(row.text, "<green>")) row.color = kGreen;
    return row;
}

} // namespace

BEGIN_MESSAGE_MAP(CGroupCtrl2, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGroupCtrl2::CGroupCtrl2()
    : m_buttonHeight(Scaled(28)),
      m_headerHeight(HeaderHeight()),
      m_compactButtonHeight(Scaled(20)),
      m_compactHeaderHeight(Scaled(30)),
      m_headerText(GetUniColor(kHeaderTextEntry)),
      m_hoverText(ContrastTextColor(m_hoverColor))
{
}

CGroupCtrl2::~CGroupCtrl2() = default;

GroupButtonItem* CGroupCtrl2::GetItem(int index)
{
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CGroupCtrl2::LoadGroupMenu(UINT menuId, CWnd*)
{
    // Reset together with the rows, since the old index would point into the new list.
    m_hoverIndex = -1;
    m_items.clear();
    CMenu menu;
    if (menu.LoadMenu(menuId)) {
        int group = 1;
        for (int position = 0; position < menu.GetMenuItemCount(); ++position) {
            CMenu* popup = menu.GetSubMenu(position);
            if (!popup) continue;
            auto header = std::make_unique<GroupButtonItem>();
            menu.GetMenuString(static_cast<UINT>(position), header->text, MF_BYPOSITION);
            header->text = Translated(header->text);
            m_items.push_back(std::move(header));
            for (int entry = 0; entry < popup->GetMenuItemCount(); ++entry) {
                // Separators have id 0, nested pop-ups -1: neither is a button.
                const int command = static_cast<int>(popup->GetMenuItemID(entry));
                if (command <= 0) continue;
                auto button = std::make_unique<GroupButtonItem>();
                popup->GetMenuString(static_cast<UINT>(entry), button->text, MF_BYPOSITION);
                button->text = Translated(button->text);
                button->command = command;
                button->image = GetCommandImage(static_cast<UINT>(command));
                button->group = group;
                m_items.push_back(std::move(button));
            }
            // The number advances once for each pop-up, also for one without commands, and stops
            // at kLastGroup: the seventh and the eighth pop-up both get 7.
            group = std::min(group + 1, kLastGroup);
        }
    }
    // Without a window the rows are still loaded; sizing is then left out.
    if (!m_hWnd) return;
    CRect window;
    GetWindowRect(&window);
    // Changes the height alone. The redraw is suppressed here because the Invalidate that follows
    // repaints the whole control.
    SetWindowPos(nullptr, 0, 0, window.Width(), GetContentHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    Invalidate(FALSE);
}

int CGroupCtrl2::RowHeight(const GroupButtonItem& item, bool compact) const
{
    if (item.IsHeader()) return compact ? m_compactHeaderHeight : m_headerHeight;
    return compact ? m_compactButtonHeight : m_buttonHeight;
}

int CGroupCtrl2::GetContentHeight() const
{
    // With a header of 45 pixels and three buttons of 28, the result is 2 + 5 + 45 + 84 = 136.
    int height = kContentTop + kContentBottom;
    for (const auto& item : m_items) height += RowHeight(*item, false);
    return height;
}

void CGroupCtrl2::UpdateCmdUI(CCmdTarget* target)
{
    if (!m_commandUpdate || !target) return;
    bool changed = false;
    for (int i = 0; i < GetItemCount(); ++i) {
        const GroupButtonItem& item = *m_items[static_cast<size_t>(i)];
        if (item.IsHeader()) continue;
        CGroupBtCmdUI update(this, i);
        update.m_nID = static_cast<UINT>(item.command);
        update.m_nIndex = static_cast<UINT>(i);
        update.m_nIndexMax = static_cast<UINT>(GetItemCount());
        // The handler that the target finds calls Enable on the update object, which writes
        // straight into the item. A command nobody handles keeps its present state.
        target->OnCmdMsg(update.m_nID, CN_UPDATE_COMMAND_UI, &update, nullptr);
        changed = changed || update.Changed();
    }
    // One repaint after the loop covers all the changed buttons; an idle pass without changes
    // draws nothing.
    if (changed && m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Touch style: the command-image strip recoloured on the background; classic style: the look's
// 18- and 16-pixel strips as they are. The small list exists only with a 16-pixel strip.
void CGroupCtrl2::BuildImageLists()
{
    // Set before loading, so that a strip that cannot be loaded is not tried again at each paint.
    m_imagesBuilt = true;
    m_images.DeleteImageList();
    m_smallImages.DeleteImageList();
    // In the touch style this entry just decides whether the small list exists; its pictures come
    // from the command-image strip.
    const bool withSmall = GetUniResourceId(kSmallImagesEntry) != 0;
    if (GetUniOption(UNI_OPTION_STYLE) >= UNI_STYLE_TOUCH) {
        m_images.CreateThemed(ID_COMMAND_IMAGES_COLOR, m_background, Scaled(18));
        if (withSmall)
            m_smallImages.CreateThemed(ID_COMMAND_IMAGES_COLOR, m_background, Scaled(16));
        return;
    }
    auto load = [](CImageList& list, unsigned entry, int side) {
        const int id = GetUniResourceId(entry);
        CBitmap strip;
        if (id == 0 || !strip.LoadBitmap(static_cast<UINT>(id))) return;
        BITMAP info{};
        strip.GetBitmap(&info);
        // A strip 180 pixels wide holds 10 images of 18; a strip narrower than one image still
        // gives a count of 1.
        const int count = std::max(1, static_cast<int>(info.bmWidth) / side);
        if (list.Create(side, side, ILC_COLOR24 | ILC_MASK, count, 0)) list.Add(&strip, BITMAP_MASK_COLOR);
    };
    load(m_images, kClassicImagesEntry, 18);
    if (withSmall) load(m_smallImages, kSmallImagesEntry, 16);
}

// Stacks the rows from the top of the client area without gaps. It has to run before the panels
// and rows are drawn, because both read the rectangles set here.
void CGroupCtrl2::LayoutRows(const CRect& client)
{
    const bool compact = m_compact != FALSE;
    const int inset = Scaled(5);
    int y = client.top;
    for (auto& item : m_items) {
        const int height = RowHeight(*item, compact);
        item->rect = CRect(client.left + inset, y, client.right - inset, y + height);
        y += height;
    }
}

// Each header with the buttons that follow it makes one panel, in the colours of its last button's
// group; a header without buttons gets a thin panel in the background colour.
void CGroupCtrl2::DrawPanels(CDC& dc, const CRect& client)
{
    const int buttonHeight = m_compact ? m_compactButtonHeight : m_buttonHeight;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i]->IsHeader()) continue;
        int buttons = 0;
        // Stays -1 for a header without buttons; the colours looked up for it are then replaced by
        // the background and m_headerlessOutline.
        int group = -1;
        for (size_t j = i + 1; j < m_items.size() && !m_items[j]->IsHeader(); ++j) {
            ++buttons;
            group = m_items[j]->group;
        }
        const GroupColors colors = GroupColorsOf(group, m_hoverColor);
        const COLORREF fill = buttons ? colors.fill : m_background;
        const COLORREF outline = buttons ? colors.outline : m_headerlessOutline;
        const int headerBottom = m_items[i]->rect.bottom;
        // Starts slightly above the header's bottom edge and ends 3 pixels below the last button.
        // With a header bottom at 30, two compact buttons of 20 and no scaling, it runs from 27 to
        // 30 + 3 + 40 = 73.
        const CRect panel(client.left, headerBottom - Scaled(3), client.right, headerBottom + 3 + buttons * buttonHeight);
        CPen pen(PS_SOLID, m_penWidth, outline);
        CBrush brush(fill);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        dc.RoundRect(panel.left, panel.top, panel.right, panel.bottom, kCorner, kCorner);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
}

// Takes at most one step of 10 off the base size. A normal button at 90 in a row 200 pixels wide
// drops to 80 once its text measures 200 - 36 = 164 pixels or more. A compact button starts at 80
// and is returned unmeasured, while a compact header starts at 90 and can still shrink.
int CGroupCtrl2::TextPointSize(CDC& dc, int index) const
{
    if (index < 0 || index >= GetItemCount()) return 0;
    const GroupButtonItem& item = *m_items[static_cast<size_t>(index)];
    const int compactStep = m_compact ? 10 : 0;
    int size = (item.IsHeader() ? m_fontSize + 10 : m_fontSize) - compactStep;
    if (size <= kShrinkMinimum) return size;
    // The markers are removed before measuring, as they are not drawn. The width is that of the
    // regular font, also for a bold row.
    const RowText row = ParseRowText(item.text, m_textColor);
    CXFont font;
    if (!font.CreatePointFontForLanguage(size, GetDefaultFontFace(), &dc)) return size;
    CFont* old = dc.SelectObject(&font);
    const int width = dc.GetTextExtent(row.text).cx;
    dc.SelectObject(old);
    if (width >= item.rect.Width() - kShrinkMargin) size -= 10;
    return size;
}

// Also called by SetHover directly on the client DC, so a button row must cover its former content
// by itself, which the solid fill does. A header row has no fill of its own and depends on the
// background painted by DrawItem.
void CGroupCtrl2::DrawRow(CDC& dc, int index)
{
    const GroupButtonItem& item = *m_items[static_cast<size_t>(index)];
    const bool header = item.IsHeader();
    const bool compact = m_compact != FALSE;
    RowText row = ParseRowText(item.text, m_textColor);
    CRect r = item.rect;
    // Keeps the fill one pixel clear of the row's top and bottom, so a hovered button does not
    // touch its neighbours.
    if (!header) r.DeflateRect(0, 1);

    if (!header) {
        const GroupColors colors = GroupColorsOf(item.group, m_hoverColor);
        COLORREF fill = colors.fill;
        // Disabled comes first: such a row shows no hover and loses a colour set by a marker.
        if (!item.enabled) {
            row.color = m_disabledText;
        } else if (index == m_hoverIndex) {
            fill = colors.hover;
            if (colors.commonHover) row.color = m_hoverText;
        }
        dc.FillSolidRect(&r, fill);
    } else {
        // Replaces a marker colour too; of the markers, only the bold one shows on a header.
        row.color = m_headerText;
    }

    CXFont font;
    CXFont bold;
    const int size = TextPointSize(dc, index);
    font.CreatePointFontForLanguage(size, GetDefaultFontFace(), &dc);
    if (row.bold) bold.CreateBoldPointFontForLanguage(size, GetDefaultFontFace(), &dc);

    if (!header && item.image >= 0) {
        CImageList& list = compact ? m_smallImages : m_images;
        // The final -1 makes up for the pixel r was deflated by, so the image is centred in the
        // full row. Unscaled, a normal row gives (28 - 18) / 2 - 1 = 4 below r.top, which is 5
        // below the row's top.
        const int y = compact ? r.top + (m_compactButtonHeight - Scaled(16)) / 2 - 1
                              : r.top + (m_buttonHeight - Scaled(18)) / 2 - 1;
        // Without a small list, compact rows go without images, and the text keeps its indent.
        if (list.GetSafeHandle()) list.Draw(&dc, item.image, CPoint(item.rect.left + Scaled(5), y), ILD_TRANSPARENT);
    }

    r.right -= Scaled(3);
    // Lifts the header text clear of the panel, whose top edge is 3 scaled pixels above the row's
    // bottom.
    if (header) r.bottom -= Scaled(6);
    else r.left = item.rect.left + Scaled(compact ? 28 : 33);
    if (row.text.IsEmpty()) return;
    // Falls back to the regular font when the bold one could not be created.
    CFont* old = dc.SelectObject(row.bold && bold.GetSafeHandle() ? &bold : &font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(row.color);
    const UINT placement = header ? DT_RIGHT | DT_BOTTOM : DT_LEFT | DT_VCENTER;
    dc.DrawText(row.text, &r, placement | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
}

void CGroupCtrl2::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this](CDC& dc, const CRect& client) {
        // The touch style blends the images with m_background at this moment, so the owner must
        // have set that colour before the first paint.
        if (!m_imagesBuilt) BuildImageLists();
        dc.FillSolidRect(&client, m_background);
        LayoutRows(client);
        DrawPanels(dc, client);
        for (int i = 0; i < GetItemCount(); ++i) DrawRow(dc, i);
    });
}

int CGroupCtrl2::HitTest(CPoint point) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        const GroupButtonItem& item = *m_items[static_cast<size_t>(i)];
        // PtInRect leaves out the right and bottom edges, so a point on the border of two rows
        // belongs to the lower one.
        if (item.rect.PtInRect(point)) return item.IsHeader() ? -1 : i;
    }
    return -1;
}

void CGroupCtrl2::SetHover(int index)
{
    if (index == m_hoverIndex) return;
    const int old = m_hoverIndex;
    // Stored before drawing, because DrawRow compares against it: the old row is then painted
    // plain and the new one hovered. Just these two rows are redrawn, without invalidating the
    // control.
    m_hoverIndex = index;
    if (!m_hWnd) return;
    if (!m_imagesBuilt) BuildImageLists();
    CClientDC dc(this);
    if (old >= 0 && old < GetItemCount()) DrawRow(dc, old);
    if (index >= 0) DrawRow(dc, index);
}

// The hover follows the cursor over the control and stays when it leaves.
void CGroupCtrl2::OnMouseMove(UINT, CPoint point)
{
    SetHover(HitTest(point));
    Default();
}

void CGroupCtrl2::OnLButtonDown(UINT, CPoint point)
{
    const int hit = HitTest(point);
    SetHover(hit);
    if (hit >= 0 && m_items[static_cast<size_t>(hit)]->enabled) {
        // Posted, so the command runs after this click has been handled and may reload the rows
        // without disturbing it.
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(m_items[static_cast<size_t>(hit)]->command), 0);
    }
    Default();
}

BOOL CGroupCtrl2::OnEraseBkgnd(CDC*)
{
    // The buffered paint covers the whole client area, so erasing first would just flicker.
    return TRUE;
}
