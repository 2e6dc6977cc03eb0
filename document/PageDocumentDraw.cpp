// A page document on a device context: one item, and one page in a rectangle.
#include <algorithm>

#include "document/PageDocument.h"
#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/WinGdi.h"

namespace {

// Lines of the colour that means "no colour" are drawn in this grey on a device context.
constexpr COLORREF kNoColorPen = 0xE0E0E0;
// Text colour for captions, a near black.
constexpr COLORREF kCaptionText = 0x141414;
constexpr int kRoundedCorner = 10;  // device units
constexpr int kQrModule = 10;       // device units per module in the picture that is stretched

// Selects a GDI object for the lifetime of the object.
template <class Object>
class Selected {
public:
    // Relies on SelectObject returning the object it replaces. Declare the GDI object before its
    // Selected: destruction runs in reverse, so the old object is back in the DC before the new
    // one is deleted, and GDI does not delete an object that is still selected.
    Selected(CDC* dc, Object* object) : m_dc(dc), m_previous(dc->SelectObject(object)) {}
    ~Selected() { m_dc->SelectObject(m_previous); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    CDC* m_dc;
    Object* m_previous;
};

// Truncates the scaled offset before adding the origin: at scale 0.3 and left 20, x 105 gives
// 31.5, cut to 31, so 51.
POINT MapPoint(double scale, const RECT& output, int x, int y)
{
    return POINT {int(x * scale) + output.left, int(y * scale) + output.top};
}

} // namespace

void PageDocument::DrawItem(CDC* dc, const PageItem& item)
{
    if (!dc)
        return;
    const RECT r = MapRect(item.rect);
    // While printing pen widths are device units; on a screen one tenth of a millimetre on
    // the device (0, a one-pixel pen, at the usual preview scales).
    const int x = m_outputRect.left;
    const int y = m_outputRect.top;
    const int penWidth = m_printing ? std::max(1, item.penWidth)
                                    : std::min(int(x + m_scale) - x, int(y + m_scale) - y);
    // One pen serves the line and outline cases below; cases that need another outline select
    // their own over it and put this one back before leaving.
    CPen pen(item.penStyle, penWidth, item.color == PAGE_NO_COLOR ? kNoColorPen : item.color);
    Selected<CPen> itemPen(dc, &pen);

    switch (item.type) {
    case PAGE_ITEM_LINE:
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.right, r.bottom);
        break;
    case PAGE_ITEM_RECT:
    case PAGE_ITEM_ELLIPSE:
    case PAGE_ITEM_ROUNDED_RECT: {
        // The hollow brush leaves the inside of the outline unpainted, so items drawn earlier stay
        // visible through it.
        CGdiObject* previous = dc->SelectStockObject(HOLLOW_BRUSH);
        if (item.type == PAGE_ITEM_RECT)
            dc->Rectangle(&r);
        else if (item.type == PAGE_ITEM_ELLIPSE)
            dc->Ellipse(&r);
        else
            dc->RoundRect(&r, CPoint(kRoundedCorner, kRoundedCorner));
        dc->SelectObject(previous);
        break;
    }
    case PAGE_ITEM_FILLED_RECT: {
        CBrush brush(item.color);
        dc->FillRect(&r, &brush);
        break;
    }
    case PAGE_ITEM_FRAMED_FILLED_RECT: {
        CGdiObject* previous = dc->SelectStockObject(BLACK_PEN);
        dc->Rectangle(&r);
        dc->SelectObject(previous);
        CRect inside(r);
        // The fill is shrunk by one device unit on each side because FillRect would otherwise
        // paint over the black border just drawn.
        inside.DeflateRect(1, 1);
        CBrush brush(item.color);
        dc->FillRect(&inside, &brush);
        break;
    }
    case PAGE_ITEM_TEXT:
        DrawText(dc, item, r);
        break;
    case PAGE_ITEM_IMAGE:
        DrawImage(dc, item, r);
        break;
    case PAGE_ITEM_PDF_PAGE:
        DrawPdfPage(dc, item, r);
        break;
    case PAGE_ITEM_FILLED_ELLIPSE: {
        CBrush brush(item.color);
        Selected<CBrush> itemBrush(dc, &brush);
        // Without a pen the ellipse has no outline. The stock pen is swapped back before itemBrush
        // and itemPen restore theirs.
        CGdiObject* previous = dc->SelectStockObject(NULL_PEN);
        dc->Ellipse(&r);
        dc->SelectObject(previous);
        break;
    }
    case PAGE_ITEM_QR_CODE:
        DrawQrCode(dc, item, r);
        break;
    case PAGE_ITEM_PIE: {
        CPen outline(PS_SOLID, 1, AdjustBrightness(item.color, -50));
        Selected<CPen> piePen(dc, &outline);
        CBrush brush(item.color);
        Selected<CBrush> pieBrush(dc, &brush);
        // Start and end are page coordinates like the rectangle, so they get the same scale and
        // origin. GDI uses them only as directions from the centre and by default draws
        // counterclockwise from start to end.
        const POINT start = MapPoint(m_scale, m_outputRect, item.pieStart.x, item.pieStart.y);
        const POINT end = MapPoint(m_scale, m_outputRect, item.pieEnd.x, item.pieEnd.y);
        dc->Pie(&r, start, end);
        break;
    }
    default:  // nothing, and page breaks
        break;
    }
}

void PageDocument::DrawText(CDC* dc, const PageItem& item, const RECT& r)
{
    CFont font;
    // Points become tenths of a millimetre (254 per inch, 72 points per inch) and then device
    // units: 10 points at scale 0.5 give 17.6, cut to 17. The negative height passed to CreateFont
    // asks for character height rather than cell height, and the escapement is multiplied because
    // GDI counts tenths of a degree.
    const int height = int(item.fontSize * 254.0 / 72 * m_scale);
    if (!font.CreateFont(-height, 0, item.escapement * 10, 0, item.bold ? FW_BOLD : FW_NORMAL, 0,
                         item.textStyle == 1, item.textStyle == 3, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, item.fontFace))
        return;
    Selected<CFont> itemFont(dc, &font);
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF color = dc->SetTextColor(item.color);
    // A copy, because the Windows DrawText takes a writable rectangle and changes it for formats
    // such as DT_CALCRECT.
    RECT box = r;
    dc->DrawText(item.text, &box, item.textFormat | DT_NOPREFIX);
    dc->SetTextColor(color);
    dc->SetBkMode(mode);
}

void PageDocument::DrawImage(CDC* dc, const PageItem& item, const RECT& r)
{
    if (item.imageNumber < 1)
        return;
    // An unknown number yields the default record, whose missing picture ends the method at the
    // null check.
    CBitmap* bitmap = FindImage(item.imageNumber)->GetBitmap();
    if (!bitmap)
        return;
    BITMAP info;
    bitmap->GetBitmap(&info);
    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap* previous = source.SelectObject(bitmap);
    // HALFTONE averages source pixels, which keeps a picture readable when it is shrunk to a
    // preview.
    const int mode = dc->SetStretchBltMode(HALFTONE);
    dc->StretchBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &source, 0, 0, info.bmWidth, info.bmHeight,
                   item.rasterOperation);
    dc->SetStretchBltMode(mode);
    // The record owns the bitmap and uses it again, and a bitmap can be selected into only one DC
    // at a time, so it must leave the source DC here.
    source.SelectObject(previous);
}

void PageDocument::DrawPdfPage(CDC* dc, const PageItem& item, const RECT& r)
{
    if (item.pdfFile.IsEmpty())
        return;
    // The source stays loaded between items, so consecutive pages of one file load it once;
    // another path, compared without case, replaces it.
    if (!m_pdfPageSource.IsLoaded() || m_pdfPageSource.path.CompareNoCase(item.pdfFile) != 0) {
        m_pdfPageSource.Unload();
        m_pdfPageSource.Load(item.pdfFile);
    }
    if (m_pdfPageSource.IsLoaded()) {
        const int pages = m_pdfPageSource.GetPageCount();
        const SIZE page = m_pdfPageSource.GetFirstPageSize();
        int width = r.right - r.left;
        int height = r.bottom - r.top;
        // The first page's size sets the aspect for whichever page is shown. A 595 x 842 page in a
        // 400 x 400 rectangle compares 1.49 with 2.11, so the height stays 400 and the width
        // becomes 282. The check also keeps zero sizes out of the divisions.
        if (page.cx > 0 && page.cy > 0 && width > 0 && height > 0) {
            // The page's aspect kept inside the rectangle, from its top left.
            if (double(page.cx) / width >= double(page.cy) / height)
                height = int(page.cy / (double(page.cx) / width));
            else
                width = int(page.cx / (double(page.cy) / height));
            // Resolution at which the page fills the fitted width, with the page size in points:
            // 282 * 72 / 595 is about 34 dpi.
            const double dpi = width * 72.0 / page.cx;
            if (item.pdfPage <= pages) {
                CBitmapDC picture(dc, width, height);
                picture.FillSolidRect(0, 0, width, height, 0xFFFFFF);
                RenderPdfPage(&picture, item.pdfPage, dpi);
                picture.DrawTo(dc, r.left, r.top);
            }
        }
        // The last page of the file releases the source; DrawPage releases one that is still
        // loaded after its items.
        if (item.pdfPage >= pages)
            m_pdfPageSource.Unload();
    }
    if (item.text.IsEmpty())
        return;
    PageItem caption[3];
    MakeCaptionItems(item, caption);
    for (const PageItem& part : caption)
        DrawItem(dc, part);
}

// The first entry is the number of modules per side, the others are row-by-row indexes of dark
// modules. With 21 modules the picture is 210 units wide, and index 45 is column 3, row 2, filled
// at (30, 20).
void PageDocument::DrawQrCode(CDC* dc, const PageItem& item, const RECT& r)
{
    const int count = item.modules.GetSize();
    const int modules = count > 0 ? item.modules[0] : 0;
    if (modules < 1)
        return;
    const int side = kQrModule * modules;
    CBitmapDC picture(dc, side, side);
    picture.FillSolidRect(0, 0, side, side, 0xFFFFFF);
    for (int i = 1; i < count; ++i) {
        const int module = item.modules[i];
        if (module < 0)
            continue;
        picture.FillSolidRect((module % modules) * kQrModule, (module / modules) * kQrModule, kQrModule, kQrModule,
                              item.color);
    }
    // Drawing at a fixed module size and stretching once keeps all modules equal; mapping each one
    // separately would round them to different widths.
    picture.StretchTo(dc, r.left, r.top, r.right, r.bottom);
}

int PageDocument::DrawPage(CDC* dc, int page, int flags, int left, int top, int right, int bottom)
{
    // Comes before the null check, so a call without a DC still updates the scale and output
    // rectangle.
    FitToRect(flags, left, top, right, bottom);
    if (!dc)
        return 1;
    // RestoreDC at the end undoes the clip region set below.
    const int saved = dc->SaveDC();
    const int first = FindPageStart(page);
    // The page runs up to the start of the next one; a page break within the range draws nothing.
    const int end = FindPageStart(page + 1);

    CPen frame(PS_SOLID, 1, m_frameColor);
    CBrush background(m_backgroundColor);
    {
        Selected<CPen> framePen(dc, &frame);
        Selected<CBrush> backgroundBrush(dc, &background);
        dc->Rectangle(&m_outputRect);
    }
    CRgn clip;
    clip.CreateRectRgnIndirect(&m_outputRect);
    // Keeps items that reach beyond the page from painting around it. Windows copies the region,
    // so the DC does not depend on clip afterwards.
    dc->SelectClipRgn(&clip);

    for (int i = first; i < end; ++i) {
        const PageItem& item = *m_items[size_t(i)];
        if (item.outputFilter != PAGE_OUTPUT_PRINTER_ONLY)
            DrawItem(dc, item);
    }
    if (m_pdfPageSource.IsLoaded())
        m_pdfPageSource.Unload();

    {
        // The frame is drawn again because items may have covered it, this time hollow so that
        // they remain visible.
        Selected<CPen> framePen(dc, &frame);
        CGdiObject* previous = dc->SelectStockObject(HOLLOW_BRUSH);
        dc->Rectangle(&m_outputRect);
        dc->SelectObject(previous);
    }
    dc->RestoreDC(saved);
    return 1;
}
