/*
 * Draws list entries as an image column followed by text, with one entry optionally marked, and
 * releases the images with the window. SetImageBitmap turns a bitmap strip into the image list and
 * sets the row height. DrawItem passes an entry through the shared drawing helper to PaintEntry,
 * which picks the image by the low byte of the item data. Without an image list the column stays
 * blank and the text is still drawn.
 */
#include "ui/controls/CBitmapList.h"

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/DpiScaling.h"
#include "ui/controls/OwnerDrawnEntry.h"
#include "ui/theme/UniTables.h"

BEGIN_MESSAGE_MAP(CBitmapList, CListBox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kDisabledText = 0x808080;
constexpr unsigned kSelectionBackground = 51;  // colour-table entries
constexpr unsigned kSelectionText = 52;
constexpr LONG kBold = 700;

int Scaled(int pixels)
{
    return ScaleSizeForDpi(pixels, pixels).cx;
}

} // namespace

CBitmapList::CBitmapList() : m_itemHeight(Scaled(20)) {}

void CBitmapList::SetImageBitmap(UINT bitmapId)
{
    CNewBitmapX strip;
    if (!strip.LoadBitmap(bitmapId)) return;
    const int size = Scaled(16);
    BITMAP info{};
    strip.GetBitmap(&info);
    const UINT depth = info.bmBitsPixel >= 24 || info.bmPlanes == 3 ? ILC_COLOR24 : ILC_COLOR4;
    strip.ScaleOnWhite(-1, size);
    // Create needs an empty image list object, so the earlier list is deleted first.
    m_imageList.DeleteImageList();
    if (!m_imageList.Create(size, size, depth | ILC_MASK, 4, 4)) return;
    m_imageList.Add(&strip, BITMAP_MASK_COLOR);
    // A fixed-height list asks for its item height while it is being created, before a subclassing
    // owner attaches this object, so MeasureItem would come too late and the height is set
    // directly.
    if (m_hWnd) SetItemHeight(0, static_cast<UINT>(m_itemHeight));
}

void CBitmapList::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    if (item) item->itemHeight = static_cast<UINT>(m_itemHeight);
}

void CBitmapList::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawOwnerDrawnEntry(item, Scaled(19), [this](CDC& dc, const DRAWITEMSTRUCT& entry) { PaintEntry(dc, entry); });
}

void CBitmapList::PaintEntry(CDC& dc, const DRAWITEMSTRUCT& item)
{
    CRect rect = item.rcItem;
    dc.FillSolidRect(rect.left, rect.top, Scaled(18), rect.Height(), GetSysColor(COLOR_WINDOW));
    if (m_imageList.GetSafeHandle())
        m_imageList.Draw(&dc, static_cast<int>(item.itemData & 0xFF),
                         CPoint(rect.left, rect.top + (rect.Height() - Scaled(16)) / 2), ILD_TRANSPARENT);
    rect.left += Scaled(20);

    COLORREF textColor = (item.itemState & ODS_DISABLED) ? kDisabledText : GetSysColor(COLOR_WINDOWTEXT);
    COLORREF background = GetSysColor(COLOR_WINDOW);
    if (item.itemState & ODS_SELECTED) {
        textColor = GetUniColor(kSelectionText);
        background = GetUniColor(kSelectionBackground);
    }

    CString text;
    GetText(static_cast<int>(item.itemID), text);
    CFont* font = GetFont();
    if (!font) font = dc.GetCurrentFont();
    // This font has to outlive its selection: RestoreDC below takes it out of the DC before the
    // destructor deletes it.
    CFont bold;
    if (static_cast<int>(item.itemID) == m_marked) {
        text += "*";
        LOGFONT face{};
        if (font && font->GetLogFont(&face)) {
            face.lfWeight = kBold;
            if (bold.CreateFontIndirect(&face)) font = &bold;
        }
    }

    const int saved = dc.SaveDC();
    dc.FillSolidRect(&rect, background);
    if (font) dc.SelectObject(font);
    dc.SetTextColor(textColor);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.RestoreDC(saved);
}

void CBitmapList::OnDestroy()
{
    m_imageList.DeleteImageList();
    CListBox::OnDestroy();
}

void CBitmapList::PostNcDestroy()
{
    // With m_autoDelete set the object must come from new, and nothing may touch it after this
    // line.
    if (m_autoDelete) delete this;
}
