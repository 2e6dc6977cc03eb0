/*
 * Implements an owner-drawn button that acts as a whole strip of commands. SetItems builds the
 * item list, lets the update handlers set its states and runs RecalcLayout, whose rectangles then
 * serve painting, hit testing and tooltips alike. The mouse handlers keep the hovered and pressed
 * items as indexes into that list, so they are reset whenever it is rebuilt. A plain item posts
 * its command on release; an item with a menu opens it on the press. Image lists are made when
 * first painted and dropped when the colours change.
 */
#include "ui/bars/CMetroBarCtrl.h"

#include <algorithm>
#include <new>

#include "foundation/gui/BitmapLayout.h"
#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ScreenDC.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/WinToolbar.h"
#include "platform/gui/window/CWinApp.h"
#include "ui/bars/CMetroUI.h"
#include "ui/bars/CommandLabel.h"
#include "ui/bars/MetroBarPage.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/menus/CMetroMenu.h"
#include "ui/theme/CommandImageMap.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kOptionGradient = 9;
constexpr unsigned kSeparatorColorEntry = 2;
constexpr int kLightLuminance = 220;
constexpr int kArrowWidth = 20;    // scaled; the extra width of an item with a drop arrow
constexpr int kArrowImageSide = 16;
constexpr int kArrowTop = 7;       // scaled
constexpr int kCornerEllipse = 5;

int Scaled(int value)
{
    return ScaleSizeForDpi(value, value).cx;
}

// One shared blank item lets GetItem return a reference even for an index outside the list.
const MetroBarItem& DefaultItem()
{
    static const MetroBarItem item;
    return item;
}

// Empty for a command without a string resource.
CString LabelOf(UINT command)
{
    CString label;
    LoadCommandLabel(command, label);
    return label;
}

// A 5 x 5 round rectangle outlined in one colour, filled when a fill is given.
void RoundBox(CDC& dc, const CRect& box, const COLORREF* fill, COLORREF outline)
{
    CPen pen(PS_SOLID, 1, outline);
    CBrush brush;
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = nullptr;
    if (fill) {
        brush.CreateSolidBrush(*fill);
        oldBrush = dc.SelectObject(&brush);
    } else {
        // The null brush leaves the inside untouched, so PaintItem can lay an outline over a box
        // it has already filled.
        oldBrush = dc.SelectStockObject(NULL_BRUSH);
    }
    dc.RoundRect(box.left, box.top, box.right, box.bottom, kCornerEllipse, kCornerEllipse);
    // The old objects go back before the local pen and brush are destroyed, as GDI objects must
    // not be deleted while selected.
    dc.SelectObject(oldPen);
    if (oldBrush) dc.SelectObject(oldBrush);
}

} // namespace

// Works in whole numbers per channel and stops at 255: 200 becomes 220, 240 would be 264 and
// becomes 255, and 0 stays 0.
COLORREF LightenByTenth(COLORREF color)
{
    auto channel = [&](int shift) { return std::min(255, static_cast<int>((color >> shift) & 0xFF) * 11 / 10); };
    return RGB(channel(0), channel(8), channel(16));
}

MetroBarColors DeriveMetroBarColors(COLORREF background)
{
    // A luminance above 220 counts as light. Highlights are then darker than the background,
    // otherwise lighter, so they stand out on both.
    const bool light = ColorLuminance(background) > kLightLuminance;
    MetroBarColors c;
    c.background = background;
    c.text = ContrastTextColor(background);
    c.disabledText = light ? RGB(0xBE, 0xBE, 0xBE) : AdjustBrightness(background, 70);
    c.hot = AdjustBrightness(background, light ? -50 : 50);
    c.separator = light ? GetUniColor(kSeparatorColorEntry) : AdjustBrightness(background, 50);
    // On a light background this is derived from the separator colour, which must therefore be set
    // first.
    c.pressedOutline = light ? AdjustBrightness(c.separator, -20) : AdjustBrightness(background, -10);
    return c;
}

BEGIN_MESSAGE_MAP(CMetroBarCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMetroBarCtrl::CMetroBarCtrl()
{
    const CSize image = ScaleSizeForDpi(20, 20);
    m_imageWidth = image.cx;
    m_imageHeight = image.cy;
    GetFontMetrics(m_metrics, m_fontSize, GetDefaultFontFace());
    m_outerMargin = m_metrics.tmAveCharWidth;
    m_hPadding = m_metrics.tmAveCharWidth / 2;
    // The paddings follow the font but never drop below 3: a height of 18 gives 3 here and 4 for
    // the inner one, a height of 24 gives 4 and 6.
    m_vPadding = std::max<int>(3, m_metrics.tmHeight / 6);
    m_innerVPadding = std::max<int>(3, m_metrics.tmHeight / 4);
    m_imageLabelGap = m_metrics.tmAveCharWidth;
    m_font.CreatePointFontForLanguage(m_fontSize, GetDefaultFontFace());
    SetBackgroundColor(GetUniColor(kTouchColorEntry));
}

CMetroBarCtrl::~CMetroBarCtrl() = default;

// Items may be set before or after this call. RebuildTools at the end registers the tips of those
// already there, which could not be done without the tooltip window. On FALSE nothing has been
// built.
BOOL CMetroBarCtrl::AttachDlgItem(UINT id, CWnd* parent)
{
    if (!parent || !SubclassDlgItem(id, parent)) return FALSE;
    BuildArrowImage();
    RebuildImages();
    m_toolTip.Create(this, TTS_ALWAYSTIP);
    RebuildTools();
    return TRUE;
}

void CMetroBarCtrl::BuildArrowImage()
{
    m_arrowImages.DeleteImageList();
    CNewBitmapX arrow;
    if (!arrow.LoadBitmap(kArrowBitmap)) return;
    const CSize size = arrow.GetSize();
    if (size.cx <= 0 || size.cy <= 0) return;
    // The arrow's surroundings take on the background colour, which Add below uses as the
    // transparent one.
    arrow.Colorize(m_colors.background, RGB(255, 255, 255));
    const int height = Scaled(size.cy);
    const int width = size.cx * height / size.cy;
    if (height != size.cy) arrow.ScaleOnWhite(width, height);
    // The number of pictures comes from the unscaled width. A bitmap of 64 x 16 scaled to a height
    // of 24 is 96 wide and still holds 4 pictures, each 24 wide.
    const int count = std::max(1, static_cast<int>(size.cx) / kArrowImageSide);
    if (m_arrowImages.Create(width / count, height, ILC_COLOR24 | ILC_MASK, count, 0))
        m_arrowImages.Add(&arrow, m_colors.background);
}

void CMetroBarCtrl::SetBackgroundColor(COLORREF background)
{
    m_colors = DeriveMetroBarColors(background);
    // Before the strip has a window only the colours change; attaching it prepares the images.
    if (m_hWnd) RebuildImages();
}

// Only empties the lists and forgets which were built; Images makes each one again when a paint
// needs it.
void CMetroBarCtrl::RebuildImages()
{
    m_normalImages.DeleteImageList();
    m_hotImages.DeleteImageList();
    m_disabledImages.DeleteImageList();
    m_builtImages = 0;
    m_imageListSize = CSize(m_imageWidth, m_imageHeight);
}

CImageList& CMetroBarCtrl::Images(ImageState state)
{
    CNewImageList& list = state == ImageState::Hot        ? m_hotImages
                          : state == ImageState::Disabled ? m_disabledImages
                                                          : m_normalImages;
    const unsigned bit = 1u << static_cast<unsigned>(state);
    if (m_builtImages & bit) return list;
    // Marked before the attempt, so a strip that cannot be loaded is not tried again at every
    // paint. The list then stays without a handle, which PaintItem checks.
    m_builtImages |= bit;
    const bool light = ColorLuminance(m_colors.background) > kLightLuminance;
    const UINT strip = light ? ID_COMMAND_IMAGES_COLOR : ID_COMMAND_IMAGES_MONO;
    const int width = m_imageListSize.cx, height = m_imageListSize.cy;
    if (state != ImageState::Disabled) {
        list.CreateThemed(strip, state == ImageState::Hot ? m_colors.hot : m_colors.background, height);
        return list;
    }
    CNewBitmapX disabled;
    if (width > 0 && disabled.LoadThemed(strip, m_colors.background, m_colors.disabledText) &&
        disabled.Scale(m_colors.background, -1, height)) {
        // A scaled strip 600 wide with images 20 wide gives 30 images; the lower bound of 1 covers
        // a strip narrower than one image.
        const int count = std::max(1, static_cast<int>(disabled.GetSize().cx) / width);
        if (list.Create(width, height, ILC_COLOR24 | ILC_MASK, count, 1)) list.Add(&disabled, BITMAP_MASK_COLOR);
    }
    return list;
}

const MetroBarItem& CMetroBarCtrl::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount()) return DefaultItem();
    return *m_items[static_cast<size_t>(index)];
}

// The first match wins when a command appears twice. Separators carry command 0, so a search for 0
// finds the first of them.
int CMetroBarCtrl::FindItem(UINT command) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (static_cast<UINT>(m_items[static_cast<size_t>(i)]->command) == command) return i;
    return -1;
}

// The pointer is valid only until the list is cleared by SetItems or OnDestroy; code that runs a
// menu or another message loop must look the item up again.
MetroBarItem* CMetroBarCtrl::Item(UINT command)
{
    const int index = FindItem(command);
    return index < 0 ? nullptr : m_items[static_cast<size_t>(index)].get();
}

void CMetroBarCtrl::SetItems(const CUIntArray& commands, const CUIntArray& flags, const CUIntArray& noLabels)
{
    m_items.clear();
    m_hover = m_pressed = -1;
    m_openMenuCommand = 0;
    for (INT_PTR i = 0; i < commands.GetSize(); ++i) {
        // The flag arrays may be shorter than the commands: missing flags count as 0 and missing
        // label entries as "with label".
        const UINT flag = i < flags.GetSize() ? flags[i] : 0;
        const BOOL noLabel = i < noLabels.GetSize() && noLabels[i] == 1;
        AddItem(commands[i], flag, noLabel);
    }
    // The handlers run before the layout because they may change labels, and with them the widths.
    UpdateCmdUI(AfxGetMainWnd());
    m_size = RecalcLayout();
    if (m_hWnd) Invalidate(FALSE);
}

// Returns the new item's index, or -1 when memory runs out; SetItems then goes on without that
// item. Command 0 makes a separator, which has neither label nor image.
int CMetroBarCtrl::AddItem(UINT command, UINT flags, BOOL noLabel)
{
    try {
        auto item = std::make_unique<MetroBarItem>();
        item->kind = command != 0 ? 1 : 0;
        item->command = static_cast<int>(command);
        item->image = (command == 0 || (flags & METRO_ITEM_NO_IMAGE)) ? -1 : GetCommandImage(command);
        if (!noLabel && command != 0) item->label = LabelOf(command);
        item->alignment = static_cast<int>(flags & METRO_ITEM_ALIGN_MASK);
        item->pageDrawnImage = (flags & METRO_ITEM_PAGE_IMAGE) ? 1 : 0;
        item->dropArrow = (flags & METRO_ITEM_DROP_ARROW) ? 1 : 0;
        m_items.push_back(std::move(item));
        return GetItemCount() - 1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void CMetroBarCtrl::SetItemMenu(UINT command, UINT menu)
{
    if (MetroBarItem* item = Item(command)) item->menu = menu;
}

void CMetroBarCtrl::SetItemText(UINT command, const CString& text)
{
    MetroBarItem* item = Item(command);
    // Update handlers can set the same text again and again; leaving early spares a layout and a
    // repaint each time.
    if (!item || item->label == text) return;
    item->label = text;
    RecalcLayout();
    Repaint();
}

void CMetroBarCtrl::EnableItem(UINT command, BOOL enabled)
{
    const int index = FindItem(command);
    if (index < 0) return;
    MetroBarItem& item = *m_items[static_cast<size_t>(index)];
    const int value = enabled ? 1 : 0;
    if (item.enabled == value) return;
    item.enabled = value;
    // A disabled item gives up hover and press, so a release over it no longer matches the pressed
    // index and sends no command.
    if (!value) {
        if (m_hover == index) m_hover = -1;
        if (m_pressed == index) m_pressed = -1;
    }
    Repaint();
}

void CMetroBarCtrl::CheckItem(UINT command, BOOL checked)
{
    MetroBarItem* item = Item(command);
    const int value = checked ? 1 : 0;
    if (!item || item->checked == value) return;
    item->checked = value;
    Repaint();
}

void CMetroBarCtrl::RefreshItemImage(UINT command)
{
    MetroBarItem* item = Item(command);
    // An item with image -1 was made without one and must stay so.
    if (item && item->image >= 0) item->image = GetCommandImage(command);
}

void CMetroBarCtrl::UpdateCmdUI(CCmdTarget* target)
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int command = m_items[i]->command;
        // Separators and numbers outside 1 to 65534 are not commands that a handler could be asked
        // about.
        if (m_items[i]->kind != 1 || command < 1 || command > 0xFFFE) continue;
        CMetroUI update(static_cast<UINT>(command), this);
        update.m_nIndex = static_cast<UINT>(i);
        update.m_nIndexMax = static_cast<UINT>(m_items.size());
        update.m_pOther = this;
        // The strip's own handlers come first; the target is asked only when none of them took the
        // update.
        if (OnCmdMsg(update.m_nID, CN_UPDATE_COMMAND_UI, &update, nullptr)) continue;
        if (target) update.DoUpdate(target, FALSE);
    }
}

CSize CMetroBarCtrl::GetPreferredSize()
{
    static const int textHeight = m_metrics.tmHeight * 4 / 3;  // once per process, for every strip
    // With an image of 20 and a font height of 18, the text counts as 24 and the paddings are 3
    // and 4, which gives 24 + 2 * 7 = 38.
    return CSize(m_size.cx, std::max(m_imageHeight, textHeight) + 2 * (m_vPadding + m_innerVPadding));
}

// Works in two passes: first each item's width, then the rectangles, since the right-hand group
// can be placed only once its total width is known. The returned width covers only the items that
// are not aligned right.
CSize CMetroBarCtrl::RecalcLayout()
{
    ScreenDC screen;
    CFont* oldFont = screen.SelectObject(&m_font);
    for (auto& entry : m_items) {
        MetroBarItem& item = *entry;
        if (!item.visible) {
            item.width = 0;
        } else if (!item.IsCommand()) {
            item.width = m_metrics.tmAveCharWidth;
        } else {
            const bool label = m_showLabels && !item.label.IsEmpty();
            int width = label ? screen.GetTextExtent(item.label).cx : 0;
            if (item.HasImagePart()) width += m_imageWidth;
            if (item.HasImagePart() && label) width += m_imageLabelGap;
            // With a character width of 6 the paddings are 3 and 6: a label of 50 and an image of
            // 20 with a gap of 6 take 50 + 20 + 6 + 18 = 94.
            width += 2 * (m_hPadding + m_outerMargin);
            if (item.dropArrow) width += Scaled(kArrowWidth);
            item.width = width;
        }
    }
    screen.SelectObject(oldFont);

    // Once SetItems has stored a height, later layouts keep it.
    const int height = m_size.cy > 0 ? m_size.cy : GetPreferredSize().cy;
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    int left = 0, rightTotal = 0;
    for (auto& item : m_items)
        if (item->alignment == METRO_ITEM_ALIGN_RIGHT) rightTotal += item->width;
    // The right-hand items keep their list order: in a client 500 wide, items of 40 and 60 start
    // at 400 and 440.
    int right = client.Width() - rightTotal;
    for (auto& item : m_items) {
        int& x = item->alignment == METRO_ITEM_ALIGN_RIGHT ? right : left;
        item->rect = CRect(x, 0, x + item->width, height);
        x += item->width;
    }
    // The tips are bound to the items' rectangles, so each layout registers them again.
    RebuildTools();
    return CSize(left, height);
}

void CMetroBarCtrl::RebuildTools()
{
    const bool control = m_toolTip.m_hWnd != nullptr;
    if (control) {
        m_toolTip.Activate(FALSE);
        // The old tools are removed by their stored ids, so this must happen before the list is
        // cleared.
        for (const Tool& tool : m_tools) m_toolTip.DelTool(this, tool.id);
    }
    m_tools.clear();
    UINT next = 1;
    for (const auto& item : m_items) {
        CString text;
        if (!item->IsCommand() || !LoadText(text, static_cast<UINT>(item->command))) continue;
        const int lineBreak = text.Find('\n');
        CString tip = lineBreak < 0 ? text : text.Left(lineBreak);
        // A labelled item shows the text up to the first line break, an item without a label the
        // part after it: of "Open\nOpens a file" the first shows "Open", the second "Opens a
        // file". Without a line break an unlabelled item gets no tip.
        if (item->label.IsEmpty()) {
            tip = lineBreak < 0 ? CString() : text.Mid(lineBreak + 1);
            const int end = tip.Find('\n');
            if (end >= 0) tip = tip.Left(end);
        }
        if (tip.IsEmpty()) continue;
        m_tools.push_back(Tool{next++, item->rect, tip});
        if (control) m_toolTip.AddTool(this, tip, &item->rect, m_tools.back().id);
    }
    if (control) m_toolTip.Activate(TRUE);
}

BOOL CMetroBarCtrl::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees the strip's mouse messages only when they are relayed to it here.
    if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

int CMetroBarCtrl::HitTest(CPoint point) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        const MetroBarItem& item = *m_items[static_cast<size_t>(i)];
        if (!item.visible || !item.rect.PtInRect(point)) continue;
        // Separators and disabled items answer like empty space, so they can be neither hovered
        // nor pressed.
        return item.IsCommand() && item.enabled ? i : -1;
    }
    return -1;
}

void CMetroBarCtrl::Repaint()
{
    // Painting happens at once, so the pressed look is visible before a menu takes over the
    // message loop.
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CMetroBarCtrl::ReleaseStripCapture()
{
    // Capture held by another window is left alone.
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_captured = FALSE;
}

void CMetroBarCtrl::OnMouseMove(UINT, CPoint point)
{
    const int hit = HitTest(point);
    if (hit != m_hover) {
        m_hover = hit;
        Repaint();
    }
    if (hit >= 0) {
        // Capture is taken while hovering so that the strip also hears of the move that leaves it
        // and can drop the highlight. A capture already held is not taken over.
        if (!::GetCapture()) SetCapture();
        m_captured = ::GetCapture() == m_hWnd;
    } else if (m_pressed < 0) {
        ReleaseStripCapture();
    }
}

void CMetroBarCtrl::OnLButtonDown(UINT, CPoint point)
{
    const int hit = HitTest(point);
    if (hit < 0) return;
    const MetroBarItem& item = *m_items[static_cast<size_t>(hit)];
    // A plain item is only marked here, and its command waits for the release; sliding off before
    // letting go cancels it.
    if (!item.menu) {
        m_pressed = m_hover = hit;
        Repaint();
        SetCapture();
        m_captured = TRUE;
        return;
    }
    if (m_openMenuCommand != 0) return;  // the press that closed this strip's menu
    m_pressed = m_hover = -1;
    Repaint();
    RequestMenu(item);
}

// A second quick tap is a press of its own.
void CMetroBarCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    OnLButtonDown(flags, point);
}

void CMetroBarCtrl::RequestMenu(const MetroBarItem& item)
{
    const UINT command = static_cast<UINT>(item.command);
    CWnd* main = AfxGetMainWnd();
    // Only the command strip hands the request to the main window, as a toolbar's drop-down
    // notification; a strip with another id opens the menu itself.
    if (GetDlgCtrlID() != static_cast<int>(kCommandStripId)) {
        ShowItemMenu(command, main);
        return;
    }
    if (!main) return;
    NMTOOLBAR request{};
    request.hdr.hwndFrom = m_hWnd;
    request.hdr.idFrom = kCommandStripId;
    request.hdr.code = TBN_DROPDOWN;
    request.iItem = static_cast<int>(command);
    main->SendMessage(WM_NOTIFY, kCommandStripId, reinterpret_cast<LPARAM>(&request));
}

void CMetroBarCtrl::OnLButtonUp(UINT, CPoint point)
{
    // The release ends the blocking of the press that closed a menu, so the next press can open it
    // again.
    m_openMenuCommand = 0;
    const int hit = HitTest(point);
    if (hit >= 0 && hit == m_pressed) {
        const MetroBarItem& item = *m_items[static_cast<size_t>(hit)];
        if (item.command && !item.menu)
            if (CWnd* frame = GetTopLevelParent()) frame->PostMessage(WM_COMMAND, static_cast<WPARAM>(item.command), 0);
    }
    m_pressed = -1;
    m_hover = hit;
    Repaint();
    if (hit < 0) ReleaseStripCapture();
}

void CMetroBarCtrl::ShowItemMenu(UINT command, CWnd* owner)
{
    MetroBarItem* item = Item(command);
    if (!item || !item->menu || !m_hWnd) return;
    if (!owner) owner = AfxGetMainWnd();
    const UINT menuId = item->menu;
    m_openMenuCommand = command;
    // The item is drawn as selected for as long as its menu is open.
    item->checked = 1;
    Repaint();

    CRect area = item->rect;
    ClientToScreen(&area);
    const bool right = item->alignment == METRO_ITEM_ALIGN_RIGHT;
    const int x = right ? area.right : area.left;
    const int y = area.bottom;
    // The page receives a copy, because the item itself may be replaced while the menu is open.
    const MetroBarItem shown = *item;
    // The capture must be free before the menu opens, since the menu needs the mouse for itself.
    ReleaseStripCapture();
    if (menuId == METRO_PAGE_MENU) {
        if (MetroBarPageHooks* page = GetMetroBarPageHooks()) page->ShowBarMenu(x, y, owner, shown);
    } else if (owner) {
        CMetroMenu menu;
        CMenu* popup = menu.LoadMenu(menuId) ? menu.GetSubMenu(0) : nullptr;
        if (popup) {
            menu.PrepareItems(popup, FALSE);
            ActiveMetroMenuScope active(&menu);
            popup->TrackPopupMenu((right ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_LEFTBUTTON, x, y, owner);
        }
    }
    if (!m_hWnd) return;  // the strip went while its menu was open

    // The press that closed the menu over this item must not open it again before the release.
    item = Item(command);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // With the cursor elsewhere or the item gone there is no press to hold back, so the block ends
    // now; otherwise it lasts until OnLButtonUp.
    if (!item || !item->rect.PtInRect(cursor)) m_openMenuCommand = 0;
    if (item) item->checked = 0;
    Repaint();
}

BOOL CMetroBarCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the erasing as done: DrawItem covers the whole area from its buffer, and a separate
    // erase would flicker.
    return TRUE;
}

void CMetroBarCtrl::OnSize(UINT type, int cx, int cy)
{
    CButton::OnSize(type, cx, cy);
    // A new width moves the right-aligned items, and with them their hit areas and tips.
    RecalcLayout();
    Repaint();
}

void CMetroBarCtrl::OnDestroy()
{
    // The object can outlive its window, so the items go here along with the indexes that point
    // into them.
    m_items.clear();
    m_hover = m_pressed = -1;
    m_normalImages.DeleteImageList();
    m_hotImages.DeleteImageList();
    m_disabledImages.DeleteImageList();
    m_arrowImages.DeleteImageList();
    m_tools.clear();
    if (m_toolTip.m_hWnd) m_toolTip.DestroyWindow();
    CButton::OnDestroy();
}

void CMetroBarCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    // Everything is drawn into a buffer, background first, so the item boxes and transparent
    // images land on a finished ground.
    DrawItemBuffered(drawItem, [this](CDC& dc, const CRect& area) {
        if (GetUniOption(kOptionGradient))
            GradientFillRect(&dc, LightenByTenth(m_colors.background), m_colors.background, area.left, area.top,
                             area.right, area.bottom);
        else
            dc.FillSolidRect(&area, m_colors.background);
        CFont* oldFont = dc.SelectObject(&m_font);
        dc.SetBkMode(TRANSPARENT);
        for (int i = 0; i < GetItemCount(); ++i) PaintItem(dc, i);
        dc.SelectObject(oldFont);
    });
}

void CMetroBarCtrl::PaintItem(CDC& dc, int index)
{
    const MetroBarItem& item = *m_items[static_cast<size_t>(index)];
    if (!item.visible) return;
    const CRect& r = item.rect;
    if (!item.IsCommand()) {
        const int top = r.top + m_vPadding + 1, bottom = r.bottom - m_vPadding - 1;
        // A separator is a line one pixel wide in the middle of its item, left out when the
        // paddings use up the height.
        if (bottom > top) dc.FillSolidRect(r.left + r.Width() / 2, top, 1, bottom - top, m_colors.separator);
        return;
    }
    const bool selected = index == m_pressed || item.checked;
    // While one item is pressed, no other is highlighted.
    const bool hot = m_pressed < 0 && index == m_hover;
    const COLORREF fill = hot || selected ? m_colors.hot : m_colors.background;

    const CRect box(r.left + m_hPadding, r.top + m_vPadding, r.right - m_hPadding, r.bottom - m_vPadding);
    int shift = 0;
    // A selected item gets a filled box moved by one pixel, then an outline at the original place,
    // which gives it depth; its image and label move one pixel to the right with it.
    if (selected) {
        CRect moved = box;
        moved.OffsetRect(1, 1);
        RoundBox(dc, moved, &fill, m_colors.pressedOutline);
        RoundBox(dc, box, nullptr, m_colors.separator);
        shift = 1;
    } else if (hot) {
        RoundBox(dc, box, &m_colors.hot, m_colors.separator);
    }

    int x = r.left + m_hPadding + m_outerMargin + shift;
    dc.SetTextColor(item.enabled ? m_colors.text : m_colors.disabledText);
    if (item.HasImagePart()) {
        // Centres the image: in an item 38 high, an image of 20 starts 9 below the top. An image
        // higher than the item starts at its top edge.
        const int y = std::max<int>(r.top, r.top + (r.Height() - m_imageHeight) / 2);
        bool drawn = false;
        // The page may draw the image itself; when there is no page or it declines, the item's own
        // image is used.
        if (item.pageDrawnImage)
            if (MetroBarPageHooks* page = GetMetroBarPageHooks())
                drawn = page->DrawBarImage(&dc, CRect(x, y, x + m_imageWidth, y + m_imageHeight), fill, item);
        if (!drawn && item.image >= 0) {
            const ImageState state = hot || selected ? ImageState::Hot
                                     : item.enabled  ? ImageState::Normal
                                                     : ImageState::Disabled;
            CImageList& list = Images(state);
            if (list.GetSafeHandle()) {
                // The list is shared by hovered and selected items, so its background is set to
                // this item's fill before each drawing.
                list.SetBkColor(fill);
                list.Draw(&dc, item.image, CPoint(x, y), ILD_TRANSPARENT);
            }
        }
        x += m_imageWidth + m_imageLabelGap;
    }
    if (m_showLabels && !item.label.IsEmpty()) {
        CRect text(x, r.top, r.right, r.bottom);
        dc.DrawText(item.label, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (item.dropArrow && m_arrowImages.GetSafeHandle()) {
        // Measured from the right edge, so the arrow keeps its place however long the label is;
        // RecalcLayout has added its width to the item.
        const CPoint at(r.right - Scaled(kArrowImageSide) - m_hPadding - m_outerMargin,
                        r.top + m_vPadding + m_innerVPadding + Scaled(kArrowTop));
        m_arrowImages.Draw(&dc, 0, at, ILD_TRANSPARENT);
    }
}
