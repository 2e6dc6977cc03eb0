// The printer DC against a private CUPS scheduler: the page it reports, the PDF and job settings
// the printer receives, and jobs that end without a sheet or fail.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CodePage.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/WinPrint.h"
#include "platform/gui/gdi/CupsPrinter.h"
#include "tests/support/PrintScheduler.h"

namespace {

// The output of a checking tool (poppler-utils) run on our own temporary files.
std::string Output(const std::vector<std::string>& argv)
{
    std::string command;
    // Single quotes keep a path or option with a space in one piece when the shell splits the
    // command.
    for (const std::string& arg : argv)
        command += "'" + arg + "' ";
    std::string output;
    // The tool's error messages are read together with its normal output, so a tool that is
    // missing or fails shows its message in the failed comparison. When no pipe can be opened the
    // result is empty, which matches none of the expected texts either.
    if (FILE* pipe = popen((command + "2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

std::string PageText(const std::string& pdf, int page)
{
    // Pages count from 1. The same number as first and last page limits the extraction to that one
    // page, and the final "-" sends the text to the pipe instead of a file.
    const std::string number = std::to_string(page);
    std::string text = Output({"pdftotext", "-f", number, "-l", number, "-enc", "UTF-8", pdf, "-"});
    // pdftotext closes a page with line ends and a form feed. They are taken off so that the
    // result can be compared with the plain string that was drawn.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f'))
        text.pop_back();
    return text;
}

DEVMODEA Mode(bool landscape, int copies = 1)
{
    DEVMODEA mode;
    // The flags name the two members set below as the ones that count.
    mode.dmFields = DM_ORIENTATION | DM_COPIES;
    mode.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode.dmCopies = static_cast<short>(copies);
    return mode;
}

class PrinterDc : public ::testing::Test {
protected:
    // A member of the fixture, so each test has a scheduler of its own: the newest job and the
    // kept documents can only come from the test that asks for them.
    PrintScheduler cups;

    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so no test works against a
        // scheduler that did not start.
        if (!cups.Start())
            GTEST_SKIP() << cups.Problem();
    }
};

TEST_F(PrinterDc, ReportsTheDestinationsMediaAt300DotsPerInch)
{
    // The sizes follow from the paper at 300 dots per inch. A4 is 210 x 297 mm: 210 / 25.4 * 300 =
    // 2480.3 and 297 / 25.4 * 300 = 3507.9, rounded to 2480 and 3508. Letter is 8.5 x 11 inches,
    // exactly 2550 x 3300.
    struct Case {
        const char* queue;
        bool landscape;
        int width, height;
    } cases[] = {
        {"Ablage", false, 2480, 3508},  // A4
        {"Ablage", true, 3508, 2480},   // turned: the longer side across
        {"Brief", false, 2550, 3300},   // US Letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.queue) + (c.landscape ? " landscape" : " portrait"));
        const DEVMODEA mode = Mode(c.landscape);
        HDC dc = CreateDCA("WINSPOOL", c.queue, nullptr, &mode);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.width);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.height);
        // With no offset the origin of the drawing is the corner of the paper, so the full
        // physical size can be drawn on.
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 0);
        DeleteDC(dc);
    }
    // A name the scheduler does not know gives no DC at all, so a caller learns of it before
    // starting a document.
    EXPECT_EQ(CreateDCA("WINSPOOL", "Unbekannt", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCA("WINSPOOL", "", nullptr, nullptr), nullptr) << "an empty name is no printer, not the default";
}

TEST_F(PrinterDc, SendsItsSheetsAsOnePdfWithTheJobsSettings)
{
    // Text reaches the DC as bytes of the ANSI code page, so the page is fixed before the greeting
    // is converted.
    platform::SetAnsiCodePage(platform::kCodePageWestern);
    const DEVMODEA mode = Mode(true, 2);
    HDC dc = CreateDCA("WINSPOOL", "Ablage", nullptr, &mode);
    ASSERT_NE(dc, nullptr);
    DOCINFOA info;
    info.lpszDocName = "Quittung";
    ASSERT_GT(StartDocA(dc, &info), 0);
    // The length passed to TextOut counts converted bytes: 20 here, as ü and ß take one byte each,
    // where the UTF-8 literal has 22. The PDF is later read back as UTF-8 and compared with the
    // same literal, which checks the way there and back.
    const std::string greeting = platform::Utf8ToAnsi("Grüße aus dem Studio");
    ASSERT_GT(StartPage(dc), 0);
    TextOut(dc, 300, 300, greeting.c_str(), static_cast<int>(greeting.size()));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    TextOut(dc, 300, 300, "Seite zwei", 10);
    // A frame 100 dots inside the turned A4 sheet of 3508 x 2480: 3508 - 100 = 3408 and 2480 - 100
    // = 2380.
    Rectangle(dc, 100, 100, 3408, 2380);
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    // The scheduler works on the job in its own process, so its state and documents are read only
    // once it has come to rest.
    ASSERT_TRUE(cups.WaitUntilIdle());
    EXPECT_EQ(cups.NewestJobState("Ablage"), IPP_JSTATE_COMPLETED);
    const auto kept = cups.KeptDocuments();
    // Two sheets and two copies still make one document: the copies travel as a job setting and
    // are not repeated in the PDF. The assertion also guards the access to the first element.
    ASSERT_EQ(kept.size(), 1u);
    const std::string pdf = kept[0];
    const std::string report = Output({"pdfinfo", pdf});
    EXPECT_NE(report.find("Pages:           2"), std::string::npos) << report;
    // The page size is that of the paper, not of the rounded dots: 297 mm is 841.89 points, while
    // 3508 dots would give 3508 * 72 / 300 = 841.92.
    EXPECT_NE(report.find("Page size:       841.89 x 595.276 pts (A4)"), std::string::npos) << report;
    EXPECT_NE(report.find("Title:           Quittung"), std::string::npos) << report;
    EXPECT_EQ(PageText(pdf, 1), "Grüße aus dem Studio") << "converted from the font's character set";
    EXPECT_EQ(PageText(pdf, 2), "Seite zwei");
    EXPECT_EQ(cups.NewestJobAttribute("Ablage", "job-name"), "Quittung");
    EXPECT_EQ(cups.NewestJobAttribute("Ablage", "copies"), "2");
    EXPECT_EQ(cups.NewestJobAttribute("Ablage", "orientation-requested"), "landscape");
}

TEST_F(PrinterDc, AJobWithoutASheetIsCancelledAndCountsAsDone)
{
    // Neither a driver name nor a DEVMODE is needed to open the printer.
    HDC dc = CreateDCA(nullptr, "Ablage", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_GT(StartDocA(dc, nullptr), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    ASSERT_TRUE(cups.WaitUntilIdle());
    // A cancelled job is found, so StartDoc had already created one at the scheduler. EndDoc
    // reports success all the same, because nothing was lost.
    EXPECT_EQ(cups.NewestJobState("Ablage"), IPP_JSTATE_CANCELED);
    EXPECT_TRUE(cups.KeptDocuments().empty());
}

TEST_F(PrinterDc, ADocumentEndsWithoutBeingSentWhenTheJobFailsOrTheDcGoes)
{
    // Opening the DC does not ask whether the queue takes jobs. The refusal first shows in
    // StartDoc, where the job is created.
    HDC refusing = CreateDCA("WINSPOOL", "Gesperrt", nullptr, nullptr);
    ASSERT_NE(refusing, nullptr) << "a queue that refuses jobs is still a printer";
    EXPECT_EQ(StartDocA(refusing, nullptr), SP_ERROR);
    // The failed StartDoc must leave no document open, or the caller could go on drawing sheets
    // that never print.
    EXPECT_EQ(StartPage(refusing), SP_ERROR) << "no sheet outside a document";
    DeleteDC(refusing);

    HDC vanishing = CreateDCA("WINSPOOL", "Brief", nullptr, nullptr);
    ASSERT_NE(vanishing, nullptr);
    // The queue goes after the DC was opened, so StartDoc has to report the failure itself and
    // cannot rely on the earlier lookup.
    ASSERT_TRUE(cups.RemoveQueue("Brief"));
    EXPECT_EQ(StartDocA(vanishing, nullptr), SP_ERROR);
    DeleteDC(vanishing);

    HDC dropped = CreateDCA("WINSPOOL", "Ablage", nullptr, nullptr);
    ASSERT_NE(dropped, nullptr);
    ASSERT_GT(StartDocA(dropped, nullptr), 0);
    ASSERT_GT(StartPage(dropped), 0);
    TextOut(dropped, 300, 300, "verworfen", 9);
    // Neither EndPage nor EndDoc was called. Deleting the DC has to cancel the job it opened, or
    // an unfinished job would stay in the queue.
    DeleteDC(dropped);  // during the document
    ASSERT_TRUE(cups.WaitUntilIdle());
    EXPECT_EQ(cups.NewestJobState("Ablage"), IPP_JSTATE_CANCELED);
    EXPECT_TRUE(cups.KeptDocuments().empty());
}

// libcups is loaded on the first print: a system without it has no printer, and nothing crashes.
// The library is chosen once a process, so the test runs in a process of its own.
TEST(PrinterDcWithoutLibcups, HasNoPrinterAndSendsNoJob)
{
    // In this style the child process runs the test program again from the start, so no earlier
    // test can have loaded libcups in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::gui::SetCupsLibrary("libcups-missing.so.2");
            PrintScheduler cups;
            if (!cups.Start()) {  // nothing to compare with here
                // The child can only report through its exit code, so a missing scheduler counts
                // as a pass here and not as a skip.
                std::fprintf(stderr, "no scheduler: %s\n", cups.Problem().c_str());
                std::exit(0);
            }
            platform::gui::CupsPrinter printer;
            const bool nothing = platform::gui::ListPrinterDestinations().empty() &&
                                 CreateDCA("WINSPOOL", "Ablage", nullptr, nullptr) == nullptr &&
                                 !printer.Open("Ablage") && !printer.CreateJob("Quittung", false, 1) &&
                                 !printer.SendDocument("%PDF-1.4", "Quittung");
            const bool noJob = cups.WaitUntilIdle() && cups.KeptDocuments().empty();
            if (!nothing || !noJob) std::fprintf(stderr, "printer found %d, job kept %d\n", !nothing, !noJob);
            std::exit(nothing && noJob ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PrinterDcWithAFullSpool, ADocumentTheSchedulerRefusesFailsAndItsJobIsCancelled)
{
    // Started here and not by the fixture, because this scheduler needs its limit passed to Start.
    PrintScheduler cups;
    if (!cups.Start(2000))
        GTEST_SKIP() << cups.Problem();
    HDC dc = CreateDCA("WINSPOOL", "Ablage", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    // The job itself is accepted and every sheet succeeds. The refusal comes back from EndDoc, so
    // a caller must check that result to know whether anything was printed.
    ASSERT_GT(StartDocA(dc, nullptr), 0);
    for (int sheet = 0; sheet < 3; ++sheet) {  // well beyond the limit with its font
        ASSERT_GT(StartPage(dc), 0);
        TextOut(dc, 300, 300, "Eine Seite, die nicht angenommen wird", 37);
        ASSERT_GT(EndPage(dc), 0);
    }
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
    ASSERT_TRUE(cups.WaitUntilIdle());
    // A job whose document was refused must not be left waiting for one, so the failed EndDoc also
    // cancels it.
    EXPECT_EQ(cups.NewestJobState("Ablage"), IPP_JSTATE_CANCELED);
    EXPECT_TRUE(cups.KeptDocuments().empty());
}

} // namespace
