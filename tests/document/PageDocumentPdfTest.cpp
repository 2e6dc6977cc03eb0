// A page document written to PDF: by the own writer (checked with qpdf and poppler), through
// the run-time library (checked by the calls it receives), and saved as a file.
#include <gtest/gtest.h>

#include "tests/document/PdfTestSupport.h"
#include "tests/document/QuickPdfFakeLibrary.h"
#include "document/PageDocument.h"
#include "document/PdfWriter.h"
#include "platform/CodePage.h"
#include "platform/gui/WinGdi.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/platform/TempDir.h"

namespace {

// The defaults suit tests in which place and colour do not matter; the colour 0 is black.
PageItem& Add(PageDocument& document, int type, RECT rect = {100, 100, 1000, 200}, COLORREF color = 0)
{
    PageItem& item = *document.NewItem();
    item.type = type;
    item.rect = rect;
    item.color = color;
    return item;
}

void AddBreak(PageDocument& document)
{
    // A break is an ordinary item in the list. Its position among the others decides where the
    // page ends, and its rectangle stays empty.
    Add(document, PAGE_ITEM_PAGE_BREAK, RECT {});
}

PageItem& AddPdfPage(PageDocument& document, const std::string& file, int page)
{
    PageItem& item = Add(document, PAGE_ITEM_PDF_PAGE, RECT {0, 0, 2100, 2970});
    item.pdfFile = file.c_str();
    item.pdfPage = page;
    return item;
}

// The content operators of every page, as the own writer collected them.
std::string OwnContent(PageDocument& document, int landscape = 0)
{
    PdfWriter writer;
    // The last argument 0 asks for the own writer; the library tests further down pass 1.
    EXPECT_TRUE(document.RenderPdf(writer, landscape, 0));
    return pdftest::FlateStreams(writer.GetOutput());
}

// Writes a PDF of the given number of pages with the own writer.
void WriteOwnPdf(const std::string& path, int pages)
{
    PageDocument document;
    for (int i = 0; i < pages; ++i) {
        // The break goes between two pages, so a document of one page has none.
        if (i > 0)
            AddBreak(document);
        document.AddText(FormatString("Seite %d", i + 1), RECT {100, 100, 2000, 200}, 0);
    }
    // ASSERT_TRUE needs a function returning void. On failure it leaves only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(document.SaveAsPdf(0, path.c_str(), 0));
}

class PageDocumentPdf : public ::testing::Test {
protected:
    platform::TempDir folder;
    PageDocument document;
};

TEST_F(PageDocumentPdf, SavedDocumentHasItsTextsInOrderOnItsPages)
{
    const std::string picture = folder / "bild.png";
    pdftest::WriteSolidPicture(picture, "png", 8, 8, RGB(0, 128, 0));
    const int number = document.AddImage(picture.c_str())->number;

    // The umlauts become single bytes of this code page, so it has to be set before the text is
    // converted.
    platform::SetAnsiCodePage(platform::kCodePageWestern);
    document.AddText(platform::Utf8ToAnsi("Grüße aus dem Studio"), RECT {200, 200, 1900, 300}, 1);
    Add(document, PAGE_ITEM_LINE, RECT {200, 320, 1900, 320});
    Add(document, PAGE_ITEM_FRAMED_FILLED_RECT, RECT {200, 400, 600, 600}, RGB(255, 200, 0));
    Add(document, PAGE_ITEM_IMAGE, RECT {700, 400, 900, 600}).imageNumber = number;
    Add(document, PAGE_ITEM_ROUNDED_RECT, RECT {1000, 400, 1200, 600}, RGB(0, 0, 255));
    Add(document, PAGE_ITEM_ELLIPSE, RECT {1300, 400, 1500, 600});
    // The box is 250 wide, 25 mm, too narrow for the whole sentence, so DT_WORDBREAK has to
    // continue it on a second line.
    PageItem& wrapped = Add(document, PAGE_ITEM_TEXT, RECT {200, 700, 450, 1000});
    wrapped.text = "Zweite Zeile des Absatzes";
    wrapped.textFormat = DT_WORDBREAK;
    AddBreak(document);
    document.AddText("(Seite 2)", RECT {200, 200, 1900, 300}, 0);

    const std::string path = folder / "ausgabe.pdf";
    ASSERT_TRUE(document.SaveAsPdf(0, path.c_str(), 0));
    std::string report;
    EXPECT_TRUE(pdftest::QpdfCheck(path, &report)) << report;
    // The regular text measured with Helvetica's own widths: "des" still fits the first line.
    EXPECT_EQ(pdftest::PdfText(path), "Grüße aus dem Studio\nZweite Zeile des\nAbsatzes\n\f(Seite 2)\n\f");
    EXPECT_EQ(pdftest::PdfPageSize(path), "595 x 842 pts (A4)");
    EXPECT_EQ(pdftest::PdfPageCount(path), 2);

    const std::string landscape = folder / "quer.pdf";
    // The first argument turns the page: width and height change places.
    ASSERT_TRUE(document.SaveAsPdf(1, landscape.c_str(), 0));
    EXPECT_EQ(pdftest::PdfPageSize(landscape), "842 x 595 pts (A4)");
}

TEST_F(PageDocumentPdf, OutputFiltersAndTheNoColourDecideWhatIsExported)
{
    // The text may reach the PDF only with the two filters that include it.
    const struct {
        int filter;
        bool exported;
    } filters[] = {{PAGE_OUTPUT_ALL, true},
                   {PAGE_OUTPUT_PRINTER_ONLY, false},
                   {PAGE_OUTPUT_SCREEN_AND_PDF, true},
                   {PAGE_OUTPUT_SCREEN_AND_PRINTER, false}};
    for (const auto& f : filters) {
        document.Reset();
        document.m_outputFilter = f.filter;
        document.AddText("Text", RECT {100, 100, 1000, 200}, 0);
        EXPECT_EQ(OwnContent(document).find("(Text) Tj") != std::string::npos, f.exported) << f.filter;
    }

    document.Reset();
    for (int type : {PAGE_ITEM_LINE, PAGE_ITEM_RECT, PAGE_ITEM_ROUNDED_RECT})
        Add(document, type, RECT {100, 100, 1000, 200}, PAGE_NO_COLOR);
    // Outlines without a colour write no operator at all, not even one for the colour, so the
    // content is empty.
    EXPECT_EQ(OwnContent(document), "");
    Add(document, PAGE_ITEM_FILLED_RECT, RECT {100, 100, 1000, 200}, PAGE_NO_COLOR);  // fills are exported
    // The three outlines are still in the document, so the filled path found here can only come
    // from the item just added.
    EXPECT_NE(OwnContent(document).find(" re\r\nf\r\n"), std::string::npos);
}

TEST_F(PageDocumentPdf, ItemsAreMappedOntoThePdfPage)
{
    Add(document, PAGE_ITEM_RECT, RECT {0, 0, 2100, 2970});
    // PDF counts y from the bottom. 1000 x 595 / 2100 gives 283 and 100 gives 28, so the lower
    // edge is at 842 - 283 - 28 = 531. The fill is one point smaller on each side, 284, 532 and 26
    // wide, and leaves the border visible.
    Add(document, PAGE_ITEM_FRAMED_FILLED_RECT, RECT {1000, 1000, 1100, 1100}, RGB(255, 0, 0));
    // scale 595 / 2100; the page is 841 points high, centred in 842
    EXPECT_EQ(OwnContent(document), "0.00 0.00 0.00 RG\r\n0 1 595 841 re\r\nS\r\n"
                                    "0.00 0.00 0.00 RG\r\n283 531 28 28 re\r\nS\r\n"
                                    "1.00 0.00 0.00 rg\r\n284 532 26 26 re\r\nf\r\n0.00 0.00 0.00 rg\r\n");
}

TEST_F(PageDocumentPdf, BreaksInARowGiveNoEmptyPageInTheOwnWriter)
{
    document.AddText("eins", RECT {100, 100, 1000, 200}, 0);
    AddBreak(document);
    AddBreak(document);
    document.AddText("zwei", RECT {100, 100, 1000, 200}, 0);
    // A break after the last text adds no page either: three breaks and two texts give two pages.
    AddBreak(document);
    const std::string path = folder / "zwei.pdf";
    ASSERT_TRUE(document.SaveAsPdf(0, path.c_str(), 0));
    EXPECT_EQ(pdftest::PdfPageCount(path), 2);
}

TEST_F(PageDocumentPdf, ADocumentOfOnePdfFileIsSavedAsACopy)
{
    const std::string source = folder / "Vorlage.pdf";
    WriteOwnPdf(source, 2);
    AddPdfPage(document, source, 1);
    AddBreak(document);
    // The same name in capital letters still counts as the same file, and neither the page number
    // nor a caption prevents the copy.
    AddPdfPage(document, folder / "VORLAGE.PDF", 2).text = "Kopie";

    const std::string copy = folder / "kopie.pdf";
    ASSERT_TRUE(document.SaveAsPdf(0, copy.c_str(), 0));
    // Compared byte for byte, since a document rendered anew could show the same pages and still
    // differ.
    EXPECT_EQ(pdftest::ReadFile(copy), pdftest::ReadFile(source));

    // one text item anywhere makes it a rendered document
    document.AddText("Zusatz", RECT {100, 100, 1000, 200}, 0);
    ASSERT_TRUE(document.SaveAsPdf(0, copy.c_str(), 0));
    // The own writer does not carry over the pages of the PDF file, so the result is one page with
    // the added text.
    EXPECT_EQ(pdftest::PdfText(copy), "Zusatz\n\f");
}

TEST_F(PageDocumentPdf, NothingToExportIsNotSaved)
{
    platform::ScopedFakeUi ui;
    // An answer is ready in case the dialog is opened, so a file written by mistake would turn up
    // under this name.
    ui.dialogAnswer = (folder / "gewaehlt.pdf").c_str();
    const std::string path = folder / "leer.pdf";
    EXPECT_FALSE(document.SaveAsPdf(0, path.c_str(), 1));  // no items: no file to copy

    document.m_outputFilter = PAGE_OUTPUT_PRINTER_ONLY;
    document.AddText("nur gedruckt", RECT {100, 100, 1000, 200}, 0);
    AddBreak(document);
    Add(document, PAGE_ITEM_FILLED_ELLIPSE);
    EXPECT_FALSE(document.SaveAsPdf(0, path.c_str(), 1));
    // An empty read means that the file was not written; both the given and the chosen name are
    // looked at.
    EXPECT_EQ(pdftest::ReadFile(path), "");
    EXPECT_EQ(pdftest::ReadFile(folder / "gewaehlt.pdf"), "");
}

TEST_F(PageDocumentPdf, TheFileNameIsAskedForWhenWanted)
{
    platform::ScopedFakeUi ui;
    document.AddText("Hallo", RECT {100, 100, 1000, 200}, 0);
    ui.dialogAnswer = "";  // cancelled
    // Without a path the name has to be asked for even though the last argument is 0, and
    // cancelling the dialog makes the save fail.
    EXPECT_FALSE(document.SaveAsPdf(0, "", 0));

    const std::string chosen = folder / "gewaehlt.pdf";
    ui.dialogAnswer = chosen.c_str();
    // With 1 the dialog comes up although a path is given. The path is only a suggestion: the
    // answer gets the file, the suggestion stays unwritten.
    EXPECT_TRUE(document.SaveAsPdf(0, (folder / "vorschlag.pdf").c_str(), 1));
    EXPECT_EQ(pdftest::PdfText(chosen), "Hallo\n\f");
    EXPECT_EQ(pdftest::ReadFile(folder / "vorschlag.pdf"), "");
}

TEST_F(PageDocumentPdf, AnUnreadablePictureWritesNothing)
{
    platform::ScopedFakeUi ui;
    // No item shows this picture. Being in the document's list is enough to make the export fail,
    // with one message and no file.
    document.AddImage((folder / "fehlt.png").c_str());
    document.AddText("Hallo", RECT {100, 100, 1000, 200}, 0);
    const std::string path = folder / "out.pdf";
    EXPECT_FALSE(document.SaveAsPdf(0, path.c_str(), 0));
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(pdftest::ReadFile(path), "");
}

class PageDocumentLibraryPdf : public pdftest::QuickPdfFakeLibrary {
protected:
    platform::TempDir folder;
    PageDocument document;
};

TEST_F(PageDocumentLibraryPdf, TextsLinksQrCodesAndOutlines)
{
    document.AddText("Kapitel 2", RECT {100, 100, 1000, 200}, 0);
    // AddText puts its item at the end of the list, so the last item is the text that becomes the
    // link.
    PageItem& link = *document.Items().back();
    link.linkTargetPage = 2;
    link.textStyle = 1;
    PageItem& qr = Add(document, PAGE_ITEM_QR_CODE, RECT {0, 0, 210, 297});
    qr.text = "https://example.org";
    // Titles and pages are two lists that belong together entry by entry, so they are filled in
    // step.
    document.m_outlineTitles.Add("Anfang");
    document.m_outlinePages.Add(1);

    PdfWriter writer;
    ASSERT_TRUE(document.RenderPdf(writer, 0, 1));
    ASSERT_TRUE(writer.IsLibraryMode());
    const std::vector<std::string> calls = Calls();
    // Compares whole calls, so each argument has to match and not just the function's name.
    auto has = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(has("DPLSetTextUnderline(1, 1)"));
    EXPECT_TRUE(has("DPLDrawText(1, 28, 804, \"Kapitel 2\")"));
    // The side of 210 becomes 210 x 595 / 2100 = 59.5, cut to 59 points. The rectangle's top 0 is
    // 842, because y is counted from the bottom.
    EXPECT_TRUE(has("DPLDrawQRCode(1, 0, 842, 59, \"https://example.org\", 3, 0)"));
    EXPECT_TRUE(has("DPLNewOutline(1, 0, \"Anfang\", 1, 841)"));
    EXPECT_TRUE(has("DPLAddLinkToPage(1, 28, 804, 45, -7, 2, 841, 0)"));
}

TEST_F(PageDocumentLibraryPdf, PdfPagesAreAppendedWithTheirCaption)
{
    // The source has to be a file of the own writer, so the library is released while it is
    // written and loaded again afterwards.
    ReleaseQuickPdf();
    const std::string source = folder / "zwei.pdf";
    WriteOwnPdf(source, 2);
    ASSERT_TRUE(LoadQuickPdf(FAKE_QUICKPDF));
    // Empties the log, so that only the calls made by rendering are compared below.
    Calls();

    document.AddText("Deckblatt", RECT {100, 100, 1000, 200}, 0);
    AddBreak(document);  // removed: the PDF pages follow directly
    PageItem& first = AddPdfPage(document, source, 1);
    // The caption's box maps to 1832 x 595 / 2100 = 519 and 842 - 28 = 814. Its width 168 gives 47
    // points and its height 92 gives 26.
    first.text = "Anlage";
    first.color = RGB(255, 0, 0);
    AddBreak(document);
    // The first item has already appended the whole file, so this one causes no second merge. Its
    // page carries the first item's caption although it has none itself.
    AddPdfPage(document, source, 2);
    AddBreak(document);
    AddBreak(document);  // the library keeps empty pages

    PdfWriter writer;
    ASSERT_TRUE(document.RenderPdf(writer, 0, 1));
    std::vector<std::string> calls;
    // Keeps the calls that add, select or draw on pages, so the list shows their order without the
    // other settings in between.
    for (const std::string& call : Calls())
        if (call.rfind("DPLNewPage", 0) == 0 || call.rfind("DPLMergeDocument", 0) == 0 ||
            call.rfind("DPLSelectPage", 0) == 0 || call.rfind("DPLDrawBox", 0) == 0 ||
            call.rfind("DPLDrawText", 0) == 0)
            calls.push_back(call);
    // caption box in tenths of a millimetre: 1832 (2100 - 118 - 150), 100, 2000 and
    // 150 + trunc(12 x 3.5278) = 192, mapped to points
    EXPECT_EQ(calls, (std::vector<std::string> {
                         "DPLDrawText(1, 28, 804, \"Deckblatt\")",
                         "DPLMergeDocument(1, 2)",
                         "DPLSelectPage(1, 2)",
                         "DPLDrawBox(1, 519, 814, 47, 26, 1)",
                         "DPLDrawBox(1, 519, 814, 47, 26, 0)",
                         "DPLDrawText(1, 527, 796, \"Anlage\")",
                         "DPLSelectPage(1, 3)",
                         "DPLDrawBox(1, 519, 814, 47, 26, 1)",
                         "DPLDrawBox(1, 519, 814, 47, 26, 0)",
                         "DPLDrawText(1, 527, 796, \"Anlage\")",
                         "DPLNewPage(1)",
                         "DPLNewPage(1)",
                     }));
    // The cover page, two pages of the merged file and one for each of the two breaks at the end.
    EXPECT_EQ(GetQuickPdf().fn.DPLPageCount(1), 5);

    const std::string saved = folder / "mit Anlage.pdf";
    EXPECT_TRUE(writer.SaveToFile(saved.c_str()));
    EXPECT_EQ(pdftest::ReadFile(saved), "fake document of 5 pages\n");
}

} // namespace

namespace {

TEST_F(PageDocumentLibraryPdf, PdfPageSourceOpensAFileInTheLibrary)
{
    ReleaseQuickPdf();
    const std::string source = folder / "quelle.pdf";
    WriteOwnPdf(source, 1);
    ASSERT_TRUE(LoadQuickPdf(FAKE_QUICKPDF));
    Calls();
    {
        // The inner block ends the document's life before the log is read for the last time, which
        // makes the unloading visible.
        PageDocument owner;
        PdfPageSource& pdf = owner.m_pdfPageSource;
        EXPECT_FALSE(pdf.Load((folder / "fehlt.pdf").c_str()));
        // After a failed Load there is no page to measure, and the width is 0.
        EXPECT_EQ(pdf.GetFirstPageSize().cx, 0);
        ASSERT_TRUE(pdf.Load(source.c_str()));
        EXPECT_EQ(pdf.path, CString(source.c_str()));
        const SIZE size = pdf.GetFirstPageSize();
        EXPECT_EQ(size.cx, 595);
        EXPECT_EQ(size.cy, 842);
        // Drops the calls for loading and measuring, so that only those of the destructor remain
        // to be compared.
        Calls();
    }  // the document unloads its source
    // A single call, for the one file that was opened; the failed Load left nothing to unload.
    EXPECT_EQ(Calls(), (std::vector<std::string> {"DPLRemoveDocument(1, 1)"}));
}

} // namespace
