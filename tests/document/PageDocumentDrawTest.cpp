// A page document drawn on a device context: the framed page, each item type, pages and
// output filters, text, pictures, QR codes and PDF pages, against small expected pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/document/PdfTestSupport.h"
#include "tests/document/QuickPdfFakeLibrary.h"
#include "document/PageDocument.h"
#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/WinGdi.h"
#include "tests/platform/TempDir.h"

namespace {

constexpr COLORREF kDesk = RGB(50, 50, 50);
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kFrame = RGB(0, 0, 128);

// An A4 page drawn at a tenth of its size: one device pixel per millimetre, the page's top left
// at (10, 10), so that an item coordinate c lands on c / 10 + 10.
class PageDrawing : public ::testing::Test {
protected:
    PageDocument document;
    // The page of 210 x 297 pixels plus a margin of 10 on each side, so that drawing outside the
    // page can be seen.
    CBitmapDC canvas {nullptr, 230, 317};

    void SetUp() override
    {
        // The margin gets a colour that the page does not use by itself; a pixel still in it was
        // not painted.
        canvas.FillSolidRect(0, 0, 230, 317, kDesk);
        document.m_frameColor = kFrame;
    }
    // The document keeps the item. Callers set the remaining fields through the returned
    // reference, and what they leave alone stays as NewItem made it.
    PageItem& Add(int type, RECT rect, COLORREF color)
    {
        PageItem& item = *document.NewItem();
        item.type = type;
        item.rect = rect;
        item.color = color;
        return item;
    }
    // The target from 10, 10 to 220, 307 is exactly 210 x 297, so the page fills it and no
    // centring shifts the coordinates.
    void Draw(int page = 0) { EXPECT_EQ(document.DrawPage(&canvas, page, 5, 10, 10, 220, 307), 1); }
    COLORREF At(int x, int y) { return canvas.GetPixel(x, y); }
    // Pixels of the colour inside the rectangle (device pixels).
    int Count(COLORREF color, RECT area)
    {
        return CountIf([color](COLORREF c) { return c == color; }, area);
    }
    template <class Test>
    int CountIf(Test test, RECT area)
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += test(At(x, y));
        // The test's bool adds 0 or 1. The right and bottom edges of the area are not visited, as
        // is usual for a RECT.
        return n;
    }
    // Text is smoothed: its ink is every pixel that is not the white page.
    int Ink(RECT area)
    {
        return CountIf([](COLORREF c) { return c != kWhite; }, area);
    }
};

TEST_F(PageDrawing, AnEmptyPageIsItsFramedBackground)
{
    document.m_backgroundColor = RGB(250, 250, 200);
    Draw();
    EXPECT_EQ(At(10, 10), kFrame);
    // The frame is one pixel wide and lies inside the target: 219 and 306 are the last column and
    // row, since 220 and 307 are already outside.
    EXPECT_EQ(At(219, 306), kFrame);
    EXPECT_EQ(At(11, 11), RGB(250, 250, 200));
    EXPECT_EQ(At(218, 305), RGB(250, 250, 200));
    EXPECT_EQ(At(9, 9), kDesk);
    EXPECT_EQ(At(220, 307), kDesk);
}

TEST_F(PageDrawing, APageIsCentredInAWiderTarget)
{
    EXPECT_EQ(document.DrawPage(&canvas, 0, 5, 0, 10, 230, 307), 1);
    // 297 high at a tenth: 210 wide, centred in 230.
    EXPECT_EQ(At(9, 100), kDesk);
    EXPECT_EQ(At(10, 100), kFrame);
    EXPECT_EQ(At(219, 100), kFrame);
    EXPECT_EQ(At(220, 100), kDesk);
}

// One shape with the pixels that tell it from its neighbours, such as a corner that a rectangle
// paints and an ellipse leaves white.
struct ShapeCase {
    const char* name;
    int type;
    std::vector<std::pair<POINT, COLORREF>> expected;  // device pixels; 0x010101 stands for the item colour
};

TEST_F(PageDrawing, EachShapeIsDrawnWhereItsRectangleMapsTo)
{
    // Every shape in {1000, 1000, 1500, 1500}: device pixels 110 to 159.
    constexpr COLORREF kItem = PAGE_NO_COLOR;
    // The edge 1500 maps to 160 and is excluded, so 159 is painted and 160 stays white. In the
    // framed filled rectangle the 0 is its black border, one pixel wide, with the item colour
    // starting at 111.
    const std::vector<ShapeCase> cases = {
        {"line", PAGE_ITEM_LINE, {{{110, 110}, kItem}, {{159, 110}, kItem}, {{160, 110}, kWhite}, {{120, 111}, kWhite}}},
        {"rectangle", PAGE_ITEM_RECT, {{{110, 110}, kItem}, {{159, 159}, kItem}, {{135, 135}, kWhite}, {{160, 160}, kWhite}}},
        {"filled rectangle", PAGE_ITEM_FILLED_RECT, {{{110, 110}, kItem}, {{159, 159}, kItem}, {{160, 135}, kWhite}}},
        {"framed filled rectangle", PAGE_ITEM_FRAMED_FILLED_RECT,
         {{{110, 110}, 0}, {{159, 159}, 0}, {{111, 111}, kItem}, {{158, 158}, kItem}}},
        {"ellipse", PAGE_ITEM_ELLIPSE, {{{135, 110}, kItem}, {{110, 135}, kItem}, {{135, 135}, kWhite}, {{111, 111}, kWhite}}},
        {"filled ellipse", PAGE_ITEM_FILLED_ELLIPSE, {{{135, 135}, kItem}, {{111, 111}, kWhite}}},
        {"rounded rectangle", PAGE_ITEM_ROUNDED_RECT,
         {{{135, 110}, kItem}, {{110, 135}, kItem}, {{110, 110}, kWhite}, {{135, 135}, kWhite}}},
    };
    for (const ShapeCase& c : cases) {
        // All shapes are drawn in the same place, so the former one has to go. The canvas needs no
        // refill, because each Draw paints the page's background again.
        document.Reset();
        document.m_frameColor = kFrame;
        PageItem& item = Add(c.type, RECT {1000, 1000, 1500, 1500}, kRed);
        // With top and bottom equal the line is horizontal and covers row 110 alone, as the table
        // expects.
        if (c.type == PAGE_ITEM_LINE)
            item.rect.bottom = 1000;
        Draw();
        for (const auto& [point, color] : c.expected)
            EXPECT_EQ(At(point.x, point.y), color == kItem ? kRed : color) << c.name << " at " << point.x << "," << point.y;
    }
}

TEST_F(PageDrawing, APieFillsItsSectorAndIsOutlinedDarker)
{
    PageItem& pie = Add(PAGE_ITEM_PIE, RECT {1000, 1000, 1500, 1500}, RGB(100, 200, 100));
    pie.pieStart = POINT {1500, 1250};  // 0 degrees, then counter-clockwise to 90
    pie.pieEnd = POINT {1250, 1000};
    Draw();
    // The centre is at 135, 135 and the sector is the upper right quarter. This pixel is 10 to the
    // right and 10 up, inside it; the next one lies in the opposite quarter and stays paper.
    EXPECT_EQ(At(145, 125), RGB(100, 200, 100));
    EXPECT_EQ(At(125, 145), kWhite);
    EXPECT_EQ(At(135, 110), AdjustBrightness(RGB(100, 200, 100), -50));
}

TEST_F(PageDrawing, LinesOfNoColourAreGreyAndPrintingPenWidthsAreDeviceUnits)
{
    // A line without a colour is still drawn on a device context, in light grey, whereas the PDF
    // export leaves it out.
    Add(PAGE_ITEM_LINE, RECT {1000, 1000, 1500, 1000}, PAGE_NO_COLOR).penWidth = 3;
    Draw();
    EXPECT_EQ(At(120, 110), RGB(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(At(120, 111), kWhite);  // one pixel on a screen

    document.m_printing = 1;
    Draw();
    // The strip is one pixel wide and crosses the line, so the count is the thickness of the pen:
    // 3 when printing.
    EXPECT_EQ(Count(RGB(0xE0, 0xE0, 0xE0), RECT {120, 100, 121, 120}), 3);
}

TEST_F(PageDrawing, OnlyThePagesItemsAreDrawnAndPrinterOnlyItemsAreLeftOut)
{
    const int filters[] = {PAGE_OUTPUT_ALL, PAGE_OUTPUT_PRINTER_ONLY, PAGE_OUTPUT_SCREEN_AND_PDF, PAGE_OUTPUT_SCREEN_AND_PRINTER};
    // Square i covers the columns from 20 + 30 * i to 39 + 30 * i, so x = 25, 55, 85 and 115 probe
    // the four filters in their order.
    for (int i = 0; i < 4; ++i)
        Add(PAGE_ITEM_FILLED_RECT, RECT {100 + 300 * i, 100, 300 + 300 * i, 300}, kRed).outputFilter = filters[i];
    // Everything added after the break belongs to page 1, pages being counted from 0 here. The
    // blue square sits below the first red one, so each page has a spot that is blank on the
    // other.
    document.NewItem()->type = PAGE_ITEM_PAGE_BREAK;
    Add(PAGE_ITEM_FILLED_RECT, RECT {100, 1000, 300, 1200}, kBlue);

    Draw(0);
    EXPECT_EQ(At(25, 25), kRed);
    EXPECT_EQ(At(55, 25), kWhite);
    EXPECT_EQ(At(85, 25), kRed);
    EXPECT_EQ(At(115, 25), kRed);
    EXPECT_EQ(At(25, 115), kWhite);

    Draw(1);
    EXPECT_EQ(At(25, 25), kWhite);
    EXPECT_EQ(At(25, 115), kBlue);

    // Clears the pages drawn before, so that the white counted next was painted by this Draw.
    canvas.FillSolidRect(0, 0, 230, 317, kDesk);
    Draw(2);  // beyond the last page: the framed page alone
    // The inside of the frame runs from 11 to 218 and from 11 to 305, which is 208 x 295 pixels,
    // and not one of them may be covered by an item.
    EXPECT_EQ(Count(kWhite, RECT {11, 11, 219, 306}), 208 * 295);
}

TEST_F(PageDrawing, ItemsAreClippedToThePage)
{
    Add(PAGE_ITEM_FILLED_RECT, RECT {-500, -500, 500, 500}, kRed);
    Draw();
    // The square maps to -40 up to 60 and so covers this pixel, but the pixel lies left of and
    // above the page.
    EXPECT_EQ(At(5, 5), kDesk);
    EXPECT_EQ(At(15, 15), kRed);
}

TEST_F(PageDrawing, TextIsDrawnInItsColourInsideItsRectangle)
{
    PageItem& text = Add(PAGE_ITEM_TEXT, RECT {1000, 1000, 2000, 1300}, kRed);
    text.text = "HHHH";
    text.fontSize = 20;
    text.textFormat = DT_SINGLELINE;
    Draw();
    const int ink = Ink(RECT {110, 110, 210, 140});
    EXPECT_GT(ink, 20);
    // The whole page holds no more ink than the text's rectangle, so nothing was drawn outside it.
    EXPECT_EQ(Ink(RECT {11, 11, 219, 306}), ink);
    // Red smoothed onto white keeps its red channel whole.
    EXPECT_EQ(CountIf([](COLORREF c) { return c != kWhite && (GetRValue(c) != 255 || GetGValue(c) != GetBValue(c)); },
                      RECT {110, 110, 210, 140}),
              0);
}

TEST_F(PageDrawing, BoldUnderlineAndSizeShowInTheInk)
{
    // Draws the word with the given style and returns the number of inked pixels and the lowest
    // row with ink. The columns from 11 to 218 leave out the page's frame, which would count as
    // ink too.
    auto ink = [this](int size, int bold, int style) {
        document.Reset();
        PageItem& text = Add(PAGE_ITEM_TEXT, RECT {100, 1000, 2000, 1500}, kRed);
        text.text = "Wasserbett";
        text.fontSize = size;
        text.bold = bold;
        text.textStyle = style;
        text.textFormat = DT_SINGLELINE;
        canvas.FillSolidRect(0, 0, 230, 317, kDesk);
        Draw();
        int count = 0, lowest = 0;
        for (int y = 100; y < 160; ++y)
            for (int x = 11; x < 219; ++x)
                if (At(x, y) != kWhite) {
                    ++count;
                    // Rows are visited from the top down, so the last one stored is the lowest.
                    lowest = y;
                }
        return std::pair<int, int>(count, lowest);
    };
    const auto normal = ink(30, 0, 0);
    EXPECT_GT(ink(30, 1, 0).first, normal.first);
    // Twice the size in both directions would be about four times the ink; asking for more than
    // double leaves room for smoothing.
    EXPECT_GT(ink(60, 0, 0).first, 2 * normal.first);
    const auto underlined = ink(30, 0, 1);
    EXPECT_GT(underlined.first, normal.first);
    // The word has no letters reaching below the baseline, so the underline ends at the same row
    // or lower.
    EXPECT_GE(underlined.second, normal.second);
    EXPECT_GT(ink(30, 0, 3).first, normal.first);  // struck out
}

TEST_F(PageDrawing, PicturesAreStretchedIntoTheirRectangle)
{
    platform::TempDir folder;
    const std::string bmp = folder / "vier.bmp";
    pdftest::WritePaletteBmp(bmp, 2, 2, {kRed, kBlue, RGB(0, 255, 0), 0}, {0, 1, 2, 3});
    const std::string clear = folder / "klar.png";
    // The picture is red but fully transparent, so red would show on the page if its transparency
    // were ignored.
    pdftest::WriteSolidPicture(clear, "png", 4, 4, kRed, 0);
    const int four = document.AddImage(bmp.c_str())->number;
    const int transparent = document.AddImage(clear.c_str())->number;

    // The picture covers the pixels 110 to 149, 20 for each quarter. The probes sit one pixel in
    // from the corners, far from the smooth transitions in the middle.
    Add(PAGE_ITEM_IMAGE, RECT {1000, 1000, 1400, 1400}, 0).imageNumber = four;
    Add(PAGE_ITEM_IMAGE, RECT {100, 100, 500, 500}, 0).imageNumber = transparent;
    // Neither number 0 nor a number missing from the list may draw anything or stop the other
    // items.
    Add(PAGE_ITEM_IMAGE, RECT {1500, 100, 1900, 500}, 0).imageNumber = 0;
    Add(PAGE_ITEM_IMAGE, RECT {1500, 1500, 1900, 1900}, 0).imageNumber = four + 100;  // not in the list
    // A page that is not white tells the white paper under a transparent picture from a place
    // where nothing was drawn.
    document.m_backgroundColor = kDesk;
    Draw();
    // Rows of the picture from the top: red, blue / green, black; smooth between the quarters.
    EXPECT_EQ(At(111, 111), kRed);
    EXPECT_EQ(At(148, 111), kBlue);
    EXPECT_EQ(At(111, 148), RGB(0, 255, 0));
    EXPECT_EQ(At(148, 148), 0u);
    EXPECT_EQ(At(30, 30), kWhite);  // transparent on white paper
    EXPECT_EQ(At(180, 30), kDesk);
    EXPECT_EQ(At(180, 180), kDesk);
}

TEST_F(PageDrawing, QrModulesAreFilledSquares)
{
    PageItem& qr = Add(PAGE_ITEM_QR_CODE, RECT {1000, 1000, 1200, 1200}, kBlue);
    // The first entry is the number of modules per side, the others are the indexes of the dark
    // modules, counted row by row. With 2 per side each module is 10 pixels wide, from 110 and
    // from 120.
    qr.modules.Add(2);
    qr.modules.Add(0);  // top left
    qr.modules.Add(3);  // bottom right
    // A side length without any dark module still gives the white square, seen at 25, 25.
    PageItem& blank = Add(PAGE_ITEM_QR_CODE, RECT {100, 100, 300, 300}, kBlue);
    blank.modules.Add(3);
    Add(PAGE_ITEM_QR_CODE, RECT {1500, 100, 1700, 300}, kBlue);  // no modules: nothing
    document.m_backgroundColor = kDesk;
    Draw();
    EXPECT_EQ(At(114, 114), kBlue);
    EXPECT_EQ(At(125, 114), kWhite);
    EXPECT_EQ(At(114, 125), kWhite);
    EXPECT_EQ(At(125, 125), kBlue);
    EXPECT_EQ(At(25, 25), kWhite);
    EXPECT_EQ(At(165, 25), kDesk);
}

// A file the fake library counts two pages in.
std::string TwoPageFile(const platform::TempDir& folder)
{
    const std::string path = folder / "Anlage.pdf";
    pdftest::WriteFile(path, "%PDF-1.4\n/Type /Pages\n/Type /Page\n/Type /Page\n");
    return path;
}

class PdfPageDrawing : public pdftest::QuickPdfFakeLibrary {
protected:
    platform::TempDir folder;
    PageDocument document;
    CBitmapDC canvas {nullptr, 230, 317};

    void SetUp() override
    {
        // Google Test calls only the most derived SetUp, so the base fixture's has to be called
        // from here.
        QuickPdfFakeLibrary::SetUp();
        canvas.FillSolidRect(0, 0, 230, 317, kDesk);
    }
    // The page number counts from 1, and the rectangle is the whole A4 page in tenths of a
    // millimetre.
    PageItem& AddPdfPage(const std::string& file, int page)
    {
        PageItem& item = *document.NewItem();
        item.type = PAGE_ITEM_PDF_PAGE;
        item.rect = RECT {0, 0, 2100, 2970};
        item.pdfFile = file.c_str();
        item.pdfPage = page;
        return item;
    }
    COLORREF At(int x, int y) { return canvas.GetPixel(x, y); }
    // Compares the beginning only, so a test can leave out trailing arguments it cannot know, such
    // as a device context handle.
    bool Called(const std::vector<std::string>& calls, const std::string& prefix)
    {
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

TEST_F(PdfPageDrawing, ThePageIsRenderedIntoItsRectangleKeepingItsShape)
{
    AddPdfPage(TwoPageFile(folder), 1);
    document.DrawPage(&canvas, 0, 5, 10, 10, 220, 307);
    // Kept in a variable because reading the calls empties the log.
    const std::vector<std::string> calls = Calls();
    // 595 x 842 points into 210 x 297 pixels: 209 wide, at 209 x 72 / 595 dpi.
    EXPECT_TRUE(Called(calls, "DPLRenderPageToDC(1, 25.29")) << ::testing::PrintToString(calls);
    EXPECT_TRUE(Called(calls, "DPLRemoveDocument(1, ")) << "unloaded after the page";
    EXPECT_EQ(At(100, 100), RGB(230, 230, 230));
    // At 25.29 dpi, 7 pixels from the page's corner are about 20 points, inside the square; the 2
    // pixels of the next probe are about 6 points, still before it.
    EXPECT_EQ(At(17, 17), 0u);  // the page's black square, 10 points in
    EXPECT_EQ(At(12, 12), RGB(230, 230, 230));
}

TEST_F(PdfPageDrawing, APageBeyondTheFileDrawsOnlyItsCaption)
{
    PageItem& item = AddPdfPage(TwoPageFile(folder), 3);
    item.text = "Anlage";
    item.color = kRed;
    document.DrawPage(&canvas, 0, 5, 10, 10, 220, 307);
    const std::vector<std::string> calls = Calls();
    EXPECT_FALSE(Called(calls, "DPLRenderPageToDC"));
    // The file was opened before the page number proved too high, so it has to be unloaded on this
    // path as well.
    EXPECT_TRUE(Called(calls, "DPLRemoveDocument(1, "));
    EXPECT_EQ(At(100, 100), kWhite);
    // The caption's box at the top right, from 10 mm below the page's top and to 10 mm from its
    // right edge, framed in the item colour and white inside.
    EXPECT_EQ(At(200, 20), kRed);
    // The box ends at 2100 - 100 = 2000, which maps to 210 and is excluded, so 209 is its last
    // column.
    EXPECT_EQ(At(209, 25), kRed);
    EXPECT_EQ(At(200, 19), kWhite);
    EXPECT_EQ(At(200, 21), kWhite);
    EXPECT_EQ(At(210, 25), kWhite);
}

TEST_F(PdfPageDrawing, WithoutTheLibraryOnlyTheCaptionIsDrawn)
{
    ReleaseQuickPdf();
    PageItem& item = AddPdfPage(TwoPageFile(folder), 1);
    item.text = "Anlage";
    item.color = kRed;
    document.DrawPage(&canvas, 0, 5, 10, 10, 220, 307);
    // White and not the grey of a rendered page: without the library the PDF page itself is
    // skipped.
    EXPECT_EQ(At(100, 100), kWhite);
    EXPECT_EQ(At(200, 20), kRed);
}

} // namespace
