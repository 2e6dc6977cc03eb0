// A page document printed through a private CUPS scheduler: the sheets the printer keeps (read
// with poppler-utils), the page range and printer choice of the print dialog, and jobs that fail.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <functional>
#include <string>
#include <vector>

#include "document/PageDocument.h"
#include "tests/document/PdfTestSupport.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PrintScheduler.h"

using namespace guitest;

namespace {

// Control ids of the two page number fields in the print dialog. The script writes into them by
// these numbers, so they must agree with the dialog's own.
constexpr int kFrom = 1204;
constexpr int kTo = 1207;

// AddText takes the filter and the colour from the document, so both are set before the call.
// Afterwards they go back to fixed defaults, not to their former values; otherwise the next item
// would inherit them.
void AddLine(PageDocument& document, const char* text, int top, int filter = PAGE_OUTPUT_ALL, COLORREF color = 0)
{
    document.m_outputFilter = filter;
    document.m_currentColor = color;
    document.AddText(text, RECT {200, top, 1900, top + 100}, 0);
    document.m_outputFilter = PAGE_OUTPUT_ALL;
    document.m_currentColor = 0;
}

void AddBreak(PageDocument& document)
{
    document.NewItem()->type = PAGE_ITEM_PAGE_BREAK;
}

void TwoPages(PageDocument& document)
{
    AddLine(document, "Seite eins", 200);
    AddBreak(document);
    AddLine(document, "Seite zwei", 200);
}

// The second page holds only what a printer leaves out.
void ThreePagesTheSecondUnprinted(PageDocument& document)
{
    AddLine(document, "Seite eins", 200);
    AddLine(document, "nur auf Papier", 400, PAGE_OUTPUT_PRINTER_ONLY);
    AddBreak(document);
    // The text with PAGE_NO_COLOR and the one for screen and PDF are both missing from the
    // expected sheets, so page 2 yields no sheet at all.
    AddLine(document, "ohne Farbe", 200, PAGE_OUTPUT_ALL, PAGE_NO_COLOR);
    AddLine(document, "nur auf dem Schirm", 400, PAGE_OUTPUT_SCREEN_AND_PDF);
    AddBreak(document);
    AddLine(document, "Seite drei", 200);
}

// What the print dialog is to do; None: it must not open.
struct DialogChoice {
    // None is the default, so a plain {} in the case table states that Print gets by without the
    // dialog.
    enum Kind { None, AllPages, Range, Cancel } kind = None;
    int from = 0;
    int to = 0;
};

// One run of Print: what is printed, where to, how the dialog is answered and what must come out.
// The printed flag and the sheets are separate because a document without items returns TRUE and
// still leaves no sheet.
struct PrintCase {
    const char* what;
    std::function<void(PageDocument&)> fill;
    const char* printer;  // the document's printer name; "" for the dialog
    int landscape;
    DialogChoice dialog;
    BOOL printed;
    std::vector<std::string> sheets;  // the text of each sheet the printer got; none: no document
    const char* pageSize = "595.276 x 841.89 pts (A4)";
};

// Sheets count from 1. The same number as first and last page limits pdftotext to one sheet.
std::string SheetText(const std::string& pdf, int sheet)
{
    const std::string number = std::to_string(sheet);
    std::string text = pdftest::Run("pdftotext -raw -f " + number + " -l " + number + " -enc UTF-8 '" + pdf + "' -");
    // pdftotext ends a page with a line feed and a form feed, which would spoil the comparison
    // with the plain expected text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f'))
        text.pop_back();
    return text;
}

class PageDocumentPrint : public GuiTest {
protected:
    PrintScheduler cups;
    ProbeWnd owner;

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so without a scheduler neither the window is created nor
        // the test body run.
        if (!cups.Start())
            GTEST_SKIP() << cups.Problem();
        owner.CreateTop(RECT {0, 0, 800, 600});
    }
};

TEST_F(PageDocumentPrint, SheetsFollowThePagesThePrinterAndTheDialogsChoice)
{
    const std::vector<PrintCase> cases = {
        {"a page break with text on both sides", TwoPages, "Ablage", 0, {}, TRUE, {"Seite eins", "Seite zwei"}},
        {"the range 2 to 2", TwoPages, "", 0, {DialogChoice::Range, 2, 2}, TRUE, {"Seite zwei"}},
        {"all pages chosen in the dialog", TwoPages, "", 0, {DialogChoice::AllPages}, TRUE, {"Seite eins", "Seite zwei"}},
        {"a page of unprinted items", ThreePagesTheSecondUnprinted, "Ablage", 0, {}, TRUE,
         {"Seite eins\nnur auf Papier", "Seite drei"}},
        {"a range counts the page without a sheet", ThreePagesTheSecondUnprinted, "", 0, {DialogChoice::Range, 3, 3},
         TRUE, {"Seite drei"}},
        {"landscape", TwoPages, "Ablage", 1, {}, TRUE, {"Seite eins", "Seite zwei"}, "841.89 x 595.276 pts (A4)"},
        {"the printer's own media", TwoPages, "Brief", 0, {}, TRUE, {"Seite eins", "Seite zwei"},
         "612 x 792 pts (letter)"},
        {"an unknown printer opens the dialog", TwoPages, "Unbekannt", 0, {DialogChoice::AllPages}, TRUE,
         {"Seite eins", "Seite zwei"}},
        {"the dialog cancelled", TwoPages, "Unbekannt", 0, {DialogChoice::Cancel}, FALSE, {}},
        {"a document without items", [](PageDocument&) {}, "Ablage", 0, {}, TRUE, {}},
        {"a printer that refuses the job", TwoPages, "Gesperrt", 0, {}, FALSE, {}},
    };
    // All cases share one scheduler, so the kept documents add up from case to case and the order
    // of the table matters for the check after the loop.
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        PageDocument document;
        c.fill(document);
        document.m_printerName = c.printer;
        // Counted after the fill: a single break gives 2 pages and sets the flag, while the
        // document without items counts as 1 page and leaves it off.
        document.m_multiPage = document.GetPageCount() > 1;

        int dialogs = 0;
        // The script must stand ready before Print, which waits for the modal dialog. A dialog
        // that opens against expectation is answered too, and then shows up in the count instead
        // of blocking the test.
        ModalScript script(owner, {[&](HWND dialog) {
            ++dialogs;
            if (c.dialog.kind == DialogChoice::Range) {
                SetDlgItemInt(dialog, kFrom, static_cast<UINT>(c.dialog.from), FALSE);
                SetDlgItemInt(dialog, kTo, static_cast<UINT>(c.dialog.to), FALSE);
            }
            // For AllPages nothing is entered, so Return accepts the dialog as it opened.
            TapKey(c.dialog.kind == DialogChoice::Cancel ? VK_ESCAPE : VK_RETURN);
        }});
        const size_t keptBefore = cups.KeptDocuments().size();
        EXPECT_EQ(document.Print(c.landscape, &owner, 0, 0), c.printed);
        EXPECT_EQ(document.m_printing, 0) << "the printing flag is cleared";
        EXPECT_EQ(dialogs, c.dialog.kind == DialogChoice::None ? 0 : 1);

        // The scheduler works on a job after Print has handed it over, so the kept documents are
        // read only once it is idle.
        ASSERT_TRUE(cups.WaitUntilIdle());
        const auto kept = cups.KeptDocuments();
        if (c.sheets.empty()) {
            EXPECT_EQ(kept.size(), keptBefore) << "nothing was sent";
            continue;
        }
        // Exactly one new document, which also makes sure that back() below is this case's
        // document and not an earlier one.
        ASSERT_EQ(kept.size(), keptBefore + 1);
        const std::string& pdf = kept.back();
        ASSERT_EQ(pdftest::PdfPageCount(pdf), static_cast<int>(c.sheets.size()));
        for (size_t i = 0; i < c.sheets.size(); ++i)
            EXPECT_EQ(SheetText(pdf, static_cast<int>(i) + 1), c.sheets[i]) << "sheet " << i + 1;
        EXPECT_EQ(pdftest::PdfPageSize(pdf), c.pageSize);
    }
    // The case after the empty document goes to another printer, so the newest job of this one is
    // still the empty document's.
    EXPECT_EQ(cups.NewestJobState("Ablage"), IPP_JSTATE_CANCELED) << "the empty document's job";
}

// A grey level of a rendering of the printed sheet, as pdftoppm draws it at 10 dots per inch.
class SheetRaster {
public:
    explicit SheetRaster(const std::string& pdf)
    {
        const std::string pgm = pdftest::Run("pdftoppm -r 10 -gray -f 1 -l 1 '" + pdf + "'");
        int consumed = 0;
        // The %n is not counted in the result of sscanf, hence 2 for width and height; a positive
        // count proves that the 255 was matched as well. One more byte, the white space that ends
        // the header, is skipped before the pixels.
        if (sscanf(pgm.c_str(), "P5 %d %d 255%n", &m_width, &m_height, &consumed) == 2 && consumed > 0)
            m_pixels = pgm.substr(static_cast<size_t>(consumed) + 1);
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // At a fraction of the sheet's width and height.
    int At(double x, double y) const
    {
        // Rows lie one after another, one byte per pixel. In a raster of 83 by 117, the point 0.6,
        // 0.6 is column 49 of row 70, index 70 * 83 + 49 = 5859.
        const size_t at = static_cast<size_t>(int(y * m_height) * m_width + int(x * m_width));
        return at < m_pixels.size() ? static_cast<unsigned char>(m_pixels[at]) : -1;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::string m_pixels;
};

TEST_F(PageDocumentPrint, AGivenSizeInMillimetresIsWhereThePageGoes)
{
    PageDocument document;
    PageItem& page = *document.NewItem();
    page.type = PAGE_ITEM_FILLED_RECT;
    // The whole page in tenths of a millimetre, filled with black, so that the dark area on the
    // sheet shows exactly where the page went.
    page.rect = RECT {0, 0, 2100, 2970};
    page.color = 0;
    document.m_printerName = "Ablage";
    // A5 on the A4 sheet: the page at a quarter of its area, from the top left corner.
    ASSERT_TRUE(document.Print(0, &owner, 148, 210));
    ASSERT_TRUE(cups.WaitUntilIdle());
    ASSERT_EQ(cups.KeptDocuments().size(), 1u);
    const SheetRaster sheet(cups.KeptDocuments()[0]);
    ASSERT_GT(sheet.Width(), 0);
    // A5 ends at about 0.705 of the width and 0.707 of the height, so the points at 0.6 and 0.8
    // keep clear of the edge. The limits 64 and 192 leave room for greys from the rendering.
    EXPECT_LT(sheet.At(0.1, 0.1), 64);
    EXPECT_LT(sheet.At(0.6, 0.6), 64) << "inside A5: 148/210 of the width, 210/297 of the height";
    EXPECT_GT(sheet.At(0.8, 0.4), 192) << "right of A5";
    EXPECT_GT(sheet.At(0.4, 0.8), 192) << "below A5";
}

} // namespace
