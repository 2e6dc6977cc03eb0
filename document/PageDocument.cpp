/*
 * Keeps a document as one flat list of items in which page breaks separate the pages, so page
 * counts and starts are found by walking the list. New text takes over the font face, colour and
 * output filter current at that moment. FitToRect sets the scale and output rectangle that MapRect
 * then applies.
 */
#include "document/PageDocument.h"

#include <new>

#include "document/PageMeasureText.h"
#include "platform/gui/WinGdi.h"

PageDocument::PageDocument()
{
    Reset();
}

PageDocument::~PageDocument()
{
    // Reset leaves the PDF page source alone, so it is unloaded separately here.
    Reset();
    m_pdfPageSource.Unload();
}

void PageDocument::Reset()
{
    m_items.clear();
    m_images.clear();
    m_outlineTitles.RemoveAll();
    m_outlinePages.RemoveAll();
    m_frameColor = 0;
    m_backgroundColor = 0xFFFFFF;
    m_pageRect = RECT {0, 0, 2100, 2970};
    m_scale = 1.0;
    // With scale 1 and an empty output rectangle MapRect returns its input unchanged until
    // FitToRect is called.
    m_outputRect = RECT {};
    m_currentColor = 0;
    m_clipText = 0;
    m_multiPage = 0;
    m_printing = 0;
    m_fontFace = "Arial";
    m_outputFilter = PAGE_OUTPUT_ALL;
}

PageItem* PageDocument::NewItem()
{
    try {
        // Items are held by pointer, so the returned address stays valid while the list grows,
        // until Reset frees it.
        m_items.push_back(std::make_unique<PageItem>());
        return m_items.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void PageDocument::AddText(const CString& text, const RECT& rect, int bold)
{
    if (text.IsEmpty())
        return;
    PageItem* item = NewItem();
    if (!item)
        return;
    item->type = PAGE_ITEM_TEXT;
    item->text = text;
    // Removes every CR, while an LF stays in the text.
    item->text.Remove('\r');
    item->rect = rect;
    item->textFormat = DT_SINGLELINE | DT_NOPREFIX;
    item->fontFace = m_fontFace;
    item->color = m_currentColor;
    item->fontSize = 10;
    item->bold = bold;
    item->outputFilter = m_outputFilter;
}

PageImage* PageDocument::AddImage(const CString& path)
{
    try {
        auto image = std::make_unique<PageImage>();
        image->path = path;
        image->picture.Load(path);
        // The image is stored only after loading. Its number is not assigned here, though
        // FindImage searches by it.
        m_images.push_back(std::move(image));
        return m_images.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int PageDocument::GetPageCount() const
{
    // Starts at 1, so an empty document has one page.
    int pages = 1;
    for (const auto& item : m_items)
        if (item->type == PAGE_ITEM_PAGE_BREAK)
            ++pages;
    return pages;
}

int PageDocument::FindPageStart(int page) const
{
    if (page < 1)
        return 0;
    int breaks = 0;
    // Pages count from 0 here. With the items text, break, text, page 1 starts at index 2, and
    // page 2 gives 3, the end of the list.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->type == PAGE_ITEM_PAGE_BREAK && ++breaks == page)
            return int(i + 1);
    return int(m_items.size());
}

PageImage* PageDocument::FindImage(int number)
{
    for (const auto& image : m_images)
        if (image->number == number)
            return image.get();
    // An unknown number yields the default image, so the result is never null. Of several images
    // with the same number the first wins.
    return &m_defaultImage;
}

void PageDocument::FitToRect(int flags, int left, int top, int right, int bottom)
{
    const double pageWidth = m_pageRect.right - m_pageRect.left;
    const double pageHeight = m_pageRect.bottom - m_pageRect.top;
    const int width = right - left;
    const int height = bottom - top;
    const double h = height / pageHeight;
    const double w = width / pageWidth;
    // The smaller ratio is taken so that the whole page fits. A page of 2100 by 2970 in a square
    // of 1000 gets about 0.3367 from the height.
    m_scale = w < h ? w : h;
    m_outputRect = RECT {left, top, right, bottom};
    if (w < h) {
        const int f = int(pageHeight * m_scale);
        int y = top;
        if (flags & PAGE_FIT_BOTTOM)
            y = bottom - f;
        else if (flags & PAGE_FIT_VCENTER)
            y = top + (height - f) / 2;
        m_outputRect = RECT {left, y, right, y + f};
    } else if (w > h) {
        // In that example the page is 707 wide. Centred it starts at left + 146, and without a
        // flag it stays at the left edge.
        const int f = int(pageWidth * m_scale);
        int x = left;
        if (flags & PAGE_FIT_RIGHT)
            x = right - f;
        else if (flags & PAGE_FIT_CENTER)
            x = left + (right - f - left) / 2;
        m_outputRect = RECT {x, top, x + f, bottom};
    }
}

RECT PageDocument::MapRect(const RECT& r) const
{
    const int x = m_outputRect.left;
    const int y = m_outputRect.top;
    // With scale 0.5 and an output origin of 10, 10 a rectangle from 20 to 60 on both axes becomes
    // 20 to 40.
    return RECT {int(r.left * m_scale) + x, int(r.top * m_scale) + y, int(r.right * m_scale + x),
                 int(r.bottom * m_scale + y)};
}

void PageDocument::MakeCaptionItems(const PageItem& pdfPage, PageItem caption[3]) const
{
    const SIZE extent = PageMeasureText(m_fontFace, pdfPage.fontSize, pdfPage.text);
    const int lineHeight = pdfPage.fontSize + pdfPage.fontSize * 200 / 1000;
    // The box hangs from the upper right corner and grows to the left with the text. A text extent
    // of 400 on a page 2100 wide gives 1550 to 2000. Font size 10 gives a line height of 12, so
    // the bottom lies 192 below the page top.
    const RECT box {m_pageRect.right - extent.cx - 150, m_pageRect.top + 100, m_pageRect.right - 100,
                    m_pageRect.top + 150 + int(lineHeight * 3.5278)};
    for (int i = 0; i < 3; ++i) {
        caption[i].Reset();
        caption[i].rect = box;
    }
    // Background, frame and text follow in this order, so that drawing them in sequence leaves the
    // text on top.
    caption[0].type = PAGE_ITEM_FILLED_RECT;
    caption[0].color = 0xFFFFFF;
    caption[1].type = PAGE_ITEM_RECT;
    caption[1].color = pdfPage.color;
    caption[1].penWidth = pdfPage.penWidth;
    caption[2].type = PAGE_ITEM_TEXT;
    caption[2].text = pdfPage.text;
    caption[2].fontFace = pdfPage.fontFace;
    caption[2].fontSize = pdfPage.fontSize;
    caption[2].color = 0x141414;
    caption[2].textFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

PageDocument& GetPrintDocument(BOOL landscape)
{
    // Both documents live until the process ends and keep their items between calls, so a new
    // print job needs a Reset first.
    static PageDocument portrait;
    static PageDocument landscapeDocument;
    return landscape ? landscapeDocument : portrait;
}
