// The page document's items, pages and the mapping of a page onto a target rectangle.
#include "document/PageDocument.h"

#include <gtest/gtest.h>

#include "platform/gui/WinGdi.h"

namespace {

// Exact in all four sides, so a rounding difference of a single unit counts as a failure.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Serves the failure messages and also, in the MapRect test, the comparison itself.
std::string Describe(const RECT& r)
{
    return FormatString("{%d, %d, %d, %d}", r.left, r.top, r.right, r.bottom).str();
}

void AddBreak(PageDocument& document)
{
    document.NewItem()->type = PAGE_ITEM_PAGE_BREAK;
}

// Breaks are items in the same list as the texts, so page starts are item indexes and a page
// begins just behind its break.
TEST(PageDocument, PagesAreSeparatedByBreaks)
{
    PageDocument document;
    EXPECT_EQ(document.GetPageCount(), 1);
    EXPECT_EQ(document.FindPageStart(0), 0);
    EXPECT_EQ(document.FindPageStart(1), 0);  // no break yet: the item count

    document.AddText("eins", RECT {0, 0, 100, 50}, 0);
    AddBreak(document);
    document.AddText("zwei", RECT {0, 0, 100, 50}, 0);
    AddBreak(document);
    document.AddText("drei", RECT {0, 0, 100, 50}, 0);
    EXPECT_EQ(document.GetPageCount(), 3);
    // The items are text 0, break 1, text 2, break 3, text 4. Page 1 therefore starts at 2 and
    // page 2 at 4; a negative page is taken as the first, and a page past the last gives the item
    // count, 5.
    const int starts[][2] = {{-1, 0}, {0, 0}, {1, 2}, {2, 4}, {3, 5}, {7, 5}};
    for (const auto& [page, start] : starts)
        EXPECT_EQ(document.FindPageStart(page), start) << "page " << page;

    // The titles and the page width are changed first, so that Reset has something to undo besides
    // the items.
    document.m_outlineTitles.Add("Kapitel");
    document.m_pageRect.right = 2970;
    document.Reset();
    EXPECT_TRUE(document.Items().empty());
    EXPECT_EQ(document.m_outlineTitles.GetSize(), 0);
    EXPECT_EQ(document.m_pageRect.right, 2100);
    EXPECT_EQ(document.GetPageCount(), 1);
}

TEST(PageDocument, AddTextTakesTheDocumentsSettings)
{
    PageDocument document;
    // An empty text leaves no item behind, so callers get no entry for it in the list.
    document.AddText("", RECT {0, 0, 10, 10}, 1);
    EXPECT_TRUE(document.Items().empty());

    // The item has to carry the values that the document holds at the moment of AddText.
    document.m_fontFace = "Verdana";
    document.m_currentColor = RGB(1, 2, 3);
    document.m_outputFilter = PAGE_OUTPUT_SCREEN_AND_PDF;
    document.AddText("Zeile\r\nzwei", RECT {10, 20, 30, 40}, 1);
    ASSERT_EQ(document.Items().size(), 1u);
    const PageItem& item = *document.Items()[0];
    EXPECT_EQ(item.type, PAGE_ITEM_TEXT);
    // CR LF is stored as a single LF.
    EXPECT_EQ(item.text, "Zeile\nzwei");
    EXPECT_TRUE(SameRect(item.rect, RECT {10, 20, 30, 40}));
    EXPECT_EQ(item.textFormat, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(item.fontFace, "Verdana");
    EXPECT_EQ(item.color, RGB(1, 2, 3));
    // The size was not set here, so 10 is the document's default; the 1 passed to AddText arrives
    // as bold.
    EXPECT_EQ(item.fontSize, 10);
    EXPECT_EQ(item.bold, 1);
    EXPECT_EQ(item.linkTargetPage, -1);
    EXPECT_EQ(item.outputFilter, PAGE_OUTPUT_SCREEN_AND_PDF);
}

TEST(PageDocument, ImagesAreFoundByTheirNumber)
{
    PageDocument document;
    // The files do not exist, yet both calls return an image with its own rising number, so adding
    // an image does not depend on its file.
    PageImage* first = document.AddImage("/nonexistent/a.png");
    PageImage* second = document.AddImage("/nonexistent/b.png");
    EXPECT_GT(second->number, first->number);
    EXPECT_GT(first->number, document.m_defaultImage.number);
    EXPECT_EQ(document.FindImage(second->number), second);
    // An unknown number gives the default image instead of null, so the result can be used without
    // a check.
    EXPECT_EQ(document.FindImage(second->number + 100), &document.m_defaultImage);
    EXPECT_TRUE(document.FindImage(0)->picture.IsNull());
}

// The page of 2100 by 2970 keeps its proportions, so the narrower side of the target sets the
// scale and the flags only decide where the remaining space goes.
TEST(PageDocument, FitToRectPlacesThePageByTheFlags)
{
    struct Case {
        int flags;
        RECT target;
        RECT output;
    };
    // In a target of 1000 by 297 the height gives the scale 0.1 and a width of 210. That leaves
    // 790: half of it, 395, is the left edge when centred, all of it when aligned right. In 210 by
    // 1000 half of 703 is cut to 351. Right wins over centre and bottom over vertical centre. In
    // the last case 595 * 2970 / 2100 = 841.5 becomes 841.
    const Case cases[] = {
        {0, {0, 0, 210, 297}, {0, 0, 210, 297}},  // exactly proportional: the whole target
        {5, {10, 10, 220, 307}, {10, 10, 220, 307}},
        {0, {0, 0, 1000, 297}, {0, 0, 210, 297}},  // the height limits
        {PAGE_FIT_CENTER, {0, 0, 1000, 297}, {395, 0, 605, 297}},
        {PAGE_FIT_RIGHT | PAGE_FIT_CENTER, {0, 0, 1000, 297}, {790, 0, 1000, 297}},
        {PAGE_FIT_VCENTER, {0, 0, 1000, 297}, {0, 0, 210, 297}},
        {0, {0, 0, 210, 1000}, {0, 0, 210, 297}},  // the width limits
        {PAGE_FIT_VCENTER, {0, 0, 210, 1000}, {0, 351, 210, 648}},
        {PAGE_FIT_BOTTOM | PAGE_FIT_VCENTER, {0, 0, 210, 1000}, {0, 703, 210, 1000}},
        {5, {0, 0, 595, 842}, {0, 0, 595, 841}},  // a PDF page in points
    };
    // One document serves all cases, so each FitToRect must fully replace the output rectangle of
    // the one before.
    PageDocument document;
    for (const Case& c : cases) {
        document.FitToRect(c.flags, c.target.left, c.target.top, c.target.right, c.target.bottom);
        EXPECT_TRUE(SameRect(document.GetOutputRect(), c.output))
            << "flags " << c.flags << " target " << Describe(c.target) << ": " << Describe(document.GetOutputRect());
    }
}

TEST(PageDocument, MapRectScalesAndMovesIntoTheOutputRect)
{
    PageDocument document;
    document.FitToRect(PAGE_FIT_CENTER, 0, 0, 1000, 297);
    EXPECT_DOUBLE_EQ(document.GetScale(), 0.1);
    // The left edge is 105 * 0.1 + 395 = 405.5 and becomes 405, the top 20.5 becomes 20 and the
    // right 500.5 becomes 500: the fraction is dropped.
    EXPECT_EQ(Describe(document.MapRect(RECT {105, 205, 1055, 2970})), "{405, 20, 500, 297}");
}

// The argument picks one of two lasting documents, and repeated calls return the same object. The
// landscape one keeps the upright page size too, so its page rectangle does not tell the two
// apart.
TEST(PageDocument, ThePrintDocumentsAreTwoPortraitDocuments)
{
    PageDocument& portrait = GetPrintDocument(FALSE);
    PageDocument& landscape = GetPrintDocument(TRUE);
    EXPECT_NE(&portrait, &landscape);
    EXPECT_EQ(&GetPrintDocument(FALSE), &portrait);
    EXPECT_EQ(landscape.m_pageRect.right, 2100);
    EXPECT_EQ(landscape.m_pageRect.bottom, 2970);
}

} // namespace
