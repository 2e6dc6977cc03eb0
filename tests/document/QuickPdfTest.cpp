// Loading the run-time PDF library, and the writer driving it.
#include "document/QuickPdf.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/document/PdfTestSupport.h"
#include "tests/platform/TempDir.h"
#include "tests/document/QuickPdfFakeLibrary.h"
#include "document/PdfWriter.h"
#include "foundation/system/Folders.h"
#include "platform/CodePage.h"
#include "platform/gui/WinGdi.h"

namespace {

using CallList = std::vector<std::string>;

// The binding is shared by the whole process, so these tests depend on the state the one before
// leaves behind and release the library after loading it.
TEST(QuickPdfBinding, WithoutAUsableLibraryTheOwnWriterServes)
{
    // no library in the program folder
    EXPECT_FALSE(GetQuickPdf().IsUsable());
    // The mode is chosen in BeginDocument, which is why the same writer is begun again after the
    // failed loads below.
    PdfWriter writer;
    writer.BeginDocument(595, 842);
    EXPECT_FALSE(writer.IsLibraryMode());

    EXPECT_FALSE(LoadQuickPdf("/nonexistent/QuickPDF.so"));
    EXPECT_EQ(GetQuickPdf().missing, 1);

    // a library lacking one function is treated as absent
    EXPECT_FALSE(LoadQuickPdf(FAKE_QUICKPDF_INCOMPLETE));
    // Nothing of the half-resolved library stays behind: neither the module nor an instance.
    EXPECT_EQ(GetQuickPdf().module, nullptr);
    EXPECT_EQ(GetQuickPdf().instanceId, 0);
    writer.BeginDocument(595, 842);
    EXPECT_FALSE(writer.IsLibraryMode());
}

// The instance number is what DPLCreateLibrary of the fake returns, 1.
TEST(QuickPdfBinding, ACompleteLibraryIsLoadedWithOneInstance)
{
    ASSERT_TRUE(LoadQuickPdf(FAKE_QUICKPDF));
    const QuickPdf& pdf = GetQuickPdf();
    EXPECT_TRUE(pdf.IsUsable());
    EXPECT_EQ(pdf.instanceId, 1);
    // DPLDrawText is the function the incomplete build leaves out, so it tells the two libraries
    // apart.
    EXPECT_NE(pdf.fn.DPLDrawText, nullptr);
    EXPECT_NE(pdf.fn.DPLSetTextUnderline, nullptr);
    // After the release the binding looks unusable again, since the program folder holds no
    // library to load.
    ReleaseQuickPdf();
    EXPECT_FALSE(GetQuickPdf().IsUsable());
}

TEST(QuickPdfBinding, TheLibraryIsTakenFromTheProgramFolderAndAFailedLoadIsNotRepeated)
{
    platform::TempDir folder;
    SetProgramFolder(folder.Path().c_str());
    const std::string library = folder / kQuickPdfFileName;
    // Asking is enough to make the binding look into the program folder. A file that is not there
    // does not count as a failed load, so the copy made next is found without a release in
    // between.
    EXPECT_FALSE(GetQuickPdf().IsUsable());

    std::filesystem::copy_file(FAKE_QUICKPDF, library);  // a file that appears is taken
    EXPECT_TRUE(GetQuickPdf().IsUsable());
    PdfWriter writer;
    writer.BeginDocument(595, 842);
    EXPECT_TRUE(writer.IsLibraryMode());
    // The release makes the binding look again; otherwise the incomplete library copied next would
    // not be tried.
    ReleaseQuickPdf();

    // Now the file exists but cannot be used. That failure is remembered, so putting a complete
    // library in its place changes nothing for the next question.
    std::filesystem::remove(library);
    std::filesystem::copy_file(FAKE_QUICKPDF_INCOMPLETE, library);
    EXPECT_FALSE(GetQuickPdf().IsUsable());
    std::filesystem::remove(library);
    std::filesystem::copy_file(FAKE_QUICKPDF, library);
    EXPECT_FALSE(GetQuickPdf().IsUsable()) << "a failed load is not repeated at every use";

    // Binding and program folder outlive the test, so both are put back before the temporary
    // folder goes away.
    ReleaseQuickPdf();
    SetProgramFolder("");
}

TEST(QuickPdfBinding, OnlyAnAbsolutePathIsLoaded)
{
    // A program folder given relative to the working folder: a library found there is not taken.
    platform::TempDir folder;
    // The library lies in the working folder, so a load by the relative path "." would succeed if
    // it were tried.
    std::filesystem::copy_file(FAKE_QUICKPDF, folder / kQuickPdfFileName);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    SetProgramFolder(".");
    EXPECT_FALSE(GetQuickPdf().IsUsable());
    SetProgramFolder("");
    // The working folder belongs to the whole process; it is restored before the temporary folder
    // is removed.
    std::filesystem::current_path(before);

    ASSERT_TRUE(SetProgramFolderFromExecutable());
    // /proc/self/exe is the Linux link to the running program, which gives the expected folder
    // without using the code under test.
    EXPECT_EQ(std::string(GetProgramPath(kQuickPdfFileName)),
              std::filesystem::read_symlink("/proc/self/exe").parent_path() / kQuickPdfFileName)
        << "the program folder is the running program's own";
    SetProgramFolder("");
}

// The base class loads the fake library before each test and releases it afterwards. The tests
// drive the writer and compare the logged calls, with their order and arguments, so an additional
// call fails a test as well as a missing one.
class PdfWriterLibraryMode : public pdftest::QuickPdfFakeLibrary {
protected:
    // Starts a document and throws away the calls this made, so that the lists in the tests begin
    // with their own first operation. A failed ASSERT here leaves this helper but not the test
    // that called it.
    void Begin(int width = 595, int height = 842)
    {
        writer.BeginDocument(width, height);
        ASSERT_TRUE(writer.IsLibraryMode());
        Calls();
    }
    PdfWriter writer;
};

TEST_F(PdfWriterLibraryMode, BeginDocumentSetsThePageAndTheStandardFonts)
{
    // 842 x 595 is passed on by the name of the paper size. 400 x 300 has no such name and goes
    // out as numbers, in the second call after the new document.
    writer.BeginDocument(842, 595);
    EXPECT_EQ(Calls(), (CallList {"DPLNewDocument(1)", "DPLSetPageSize(1, \"A4 Landscape\")",
                               "DPLSetMeasurementUnits(1, 0)", "DPLSetOrigin(1, 0)", "DPLAddStandardFont(1, 4)",
                               "DPLAddStandardFont(1, 5)"}));
    writer.BeginDocument(400, 300);
    EXPECT_EQ(Calls()[1], "DPLSetPageDimensions(1, 400, 300)");
}

TEST_F(PdfWriterLibraryMode, ShapesAndColours)
{
    Begin();
    // 128 / 255 is rounded to hundredths as in the own mode; the log prints 0.50 as 0.5.
    writer.SetFillColor(0x808080);
    writer.SetStrokeColor(RGB(255, 0, 0));
    // Style 2 switches the dashes on for this line and off again after it, so that the boxes
    // further down are not dashed. Style 0 sends 0, 0 before and after as well.
    writer.DrawLine(2, 10, 20, 30, 900);
    writer.DrawLine(0, 10, 20, 30, 40);
    writer.DrawRect(10, 20, 110, 70);
    writer.DrawRoundedRect(10, 20, 110, 70);
    // Here a box is given by its upper left corner and size, 842 - 20 = 822 with 100 x 50, not by
    // the lower left corner as in the own mode. The last argument is 0 for the outline and 1 for
    // the filled box.
    writer.FillRect(RGB(0, 0, 255), 10, 20, 110, 70);
    EXPECT_EQ(Calls(), (CallList {
                           "DPLSetTextColor(1, 0.5, 0.5, 0.5)",
                           "DPLSetLineColor(1, 1, 0, 0)",
                           "DPLSetLineWidth(1, 1)",
                           "DPLSetLineDash(1, 2, 2)",
                           "DPLDrawLine(1, 10, 822, 30, 0)",
                           "DPLSetLineDash(1, 0, 0)",
                           "DPLSetLineWidth(1, 1)",
                           "DPLSetLineDash(1, 0, 0)",
                           "DPLDrawLine(1, 10, 822, 30, 802)",
                           "DPLSetLineDash(1, 0, 0)",
                           "DPLDrawBox(1, 10, 822, 100, 50, 0)",
                           "DPLDrawRoundedBox(1, 10, 822, 100, 50, 5, 0)",
                           "DPLSetFillColor(1, 0, 0, 1)",
                           "DPLDrawBox(1, 10, 822, 100, 50, 1)",
                       }));
}

TEST_F(PdfWriterLibraryMode, FontsAreRegisteredOnceAndSelectedByName)
{
    Begin();
    // Helvetica and Arial cause no call, as BeginDocument has added both weights already. The
    // second Verdana, in small letters, causes none either: names are compared without regard to
    // case.
    EXPECT_TRUE(writer.RegisterFont("Helvetica", 1));  // the standard "Arial [bold]" is there
    EXPECT_TRUE(writer.RegisterFont("arial", 0));
    EXPECT_TRUE(writer.RegisterFont("Times New Roman", 0));
    EXPECT_TRUE(writer.RegisterFont("Courier", 0));
    EXPECT_TRUE(writer.RegisterFont("Verdana", 1));
    EXPECT_TRUE(writer.RegisterFont("verdana", 1));
    EXPECT_EQ(Calls(), (CallList {"DPLCompressFonts(1, 1)", "DPLAddStandardFont(1, 8)", "DPLCompressFonts(1, 1)",
                               "DPLAddStandardFont(1, 0)", "DPLCompressFonts(1, 1)",
                               "DPLAddTrueTypeFont(1, \"Verdana [bold]\", 1)"}));

    struct Case {
        const char* face;
        int bold;
        const char* selected;
    };
    // The fake numbers standard fonts 100 plus their own number, so 4 and 5 from BeginDocument are
    // 104 and 105. The first TrueType font gets 200, which holds as long as none was added earlier
    // in the same loaded library.
    const Case cases[] = {
        {"Verdana", 1, "DPLSelectFont(1, 200)"},
        {"Courier New", 1, "DPLSelectFont(1, 100)"},  // no bold Courier: the regular one
        {"times new roman", 0, "DPLSelectFont(1, 108)"},
        {"Tahoma", 1, "DPLSelectFont(1, 105)"},  // unknown: the standard bold font
        {"Tahoma", 0, "DPLSelectFont(1, 104)"},
    };
    for (const Case& c : cases) {
        writer.SelectFontByName(c.face, c.bold, 12);
        EXPECT_EQ(Calls(), (CallList {c.selected, "DPLSetTextSize(1, 12)"})) << c.face;
    }
}

TEST_F(PdfWriterLibraryMode, TextLinksAreAddedWhenTheFileIsWritten)
{
    Begin();
    // The writer takes text in the ANSI code page and hands it on as UTF-16; the log shows it as
    // UTF-8, so the umlauts must survive both conversions.
    writer.DrawText(platform::Utf8ToAnsi("Größe"), 100, 700, 500, 0, -1);
    EXPECT_EQ(Calls(), (CallList {"DPLGetTextWidth(1, \"Größe\")", "DPLDrawText(1, 100, 700, \"Größe\")"}));

    // The text is measured before it is drawn, so only the last call is looked at.
    writer.DrawText("Kapitel", 100, 680, 120, 0, 3);  // a link is shortened to its box: 4 x 5
    EXPECT_EQ(Calls().back(), "DPLDrawText(1, 100, 680, \"Kapi\")");
    writer.BreakPage();
    // The link waits until here because its page has to be selected first. 20 is the width of the
    // shortened text, 7 the text height the fake reports, 3 the target page and 841 the page
    // height less 1.
    EXPECT_TRUE(writer.WritePdf());
    EXPECT_EQ(Calls(), (CallList {"DPLNewPage(1)", "DPLSelectedPage(1)", "DPLSelectPage(1, 1)", "DPLPageHeight(1)",
                               "DPLAddLinkToPage(1, 100, 680, 20, -7, 3, 841, 0)"}));
}

TEST_F(PdfWriterLibraryMode, ImagesQrCodesLinksOutlinesAndSaving)
{
    platform::TempDir folder;
    const std::string picture = folder / "bild.png";
    // The picture has to exist: the fake opens the file and returns 0 when it cannot.
    pdftest::WriteSolidPicture(picture, "png", 2, 2, 0);
    Begin();
    EXPECT_EQ(writer.AddImageFile(picture.c_str()), 1);
    writer.DrawImage(1, 10, 20, 100, 50);
    writer.DrawQrCode(50, "abc", 10, 20);
    writer.AddWebLink("https://example.org", 1, 2, 3, 4);
    CStringArray titles;
    titles.Add("Eins");
    titles.Add("Zwei");
    CDWordArray pages;
    // There are two titles but just one page number; the second entry goes out with page 0.
    pages.Add(2);
    writer.AddOutline(titles, pages);
    EXPECT_EQ(Calls(), (CallList {
                           "DPLAddImageFromFile(1, \"" + picture + "\", 0)",
                           "DPLSelectImage(1, 1)",
                           "DPLDrawImage(1, 10, 822, 100, 50)",
                           "DPLSetFillColor(1, 0, 0, 0)",
                           "DPLDrawQRCode(1, 10, 822, 50, \"abc\", 3, 0)",
                           "DPLAddLinkToWeb(1, 1, 840, 3, 4, \"https://example.org\", 0)",
                           "DPLPageHeight(1)",
                           "DPLNewOutline(1, 0, \"Eins\", 2, 841)",
                           "DPLPageHeight(1)",
                           "DPLNewOutline(1, 0, \"Zwei\", 0, 841)",
                       }));

    const std::string target = folder / "out.pdf";
    // No links are waiting, so WritePdf makes no call. Saving then removes the document from the
    // library, which is why a second save fails.
    EXPECT_TRUE(writer.WritePdf());
    EXPECT_TRUE(writer.SaveToFile(target.c_str()));
    EXPECT_EQ(Calls(), (CallList {"DPLSaveToFile(1, \"" + target + "\")", "DPLSelectedDocument(1)",
                               "DPLRemoveDocument(1, 1)"}));
    EXPECT_FALSE(writer.SaveToFile(target.c_str()));  // the document is gone
}

TEST_F(PdfWriterLibraryMode, AppendPdfFileMergesIntoTheSelectedDocument)
{
    platform::TempDir folder;
    PdfWriter own;
    // Without the library this writer uses its own mode and produces a real two-page file, whose
    // page objects the fake can count. The log stays readable meanwhile, since the fixture holds a
    // handle of its own.
    ReleaseQuickPdf();
    own.BeginDocument(595, 842);
    own.DrawRect(0, 0, 10, 10);
    own.BreakPage();
    own.DrawRect(0, 0, 10, 10);
    own.FinishPage();
    ASSERT_TRUE(own.WritePdf());
    const std::string source = folder / "zwei Seiten.pdf";
    ASSERT_TRUE(own.SaveToFile(source.c_str()));
    ASSERT_TRUE(LoadQuickPdf(FAKE_QUICKPDF));

    Begin();
    // Loading selects the loaded document, number 2. The writer therefore asks for the current
    // number beforehand, selects it again and then merges document 2 into it.
    EXPECT_TRUE(writer.AppendPdfFile(source.c_str()));
    EXPECT_EQ(Calls(), (CallList {"DPLSelectedDocument(1)", "DPLLoadFromFile(1, \"" + source + "\", \"\")",
                               "DPLSelectedDocument(1)", "DPLSelectDocument(1, 1)", "DPLMergeDocument(1, 2)"}));
    // One page of its own and two merged ones.
    EXPECT_EQ(GetQuickPdf().fn.DPLPageCount(1), 3);
    EXPECT_FALSE(writer.AppendPdfFile((folder / "fehlt.pdf").c_str()));
}

} // namespace
