// The status bar from template 328 on the off-screen host: hidden when made, the markup text in
// white on the bar colour, vertically centred with its margin, and translated when the language
// is not German.
#include <gtest/gtest.h>

#include "foundation/gui/DpiScaling.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/host/Snapshot.h"
#include "terminal/pages/StatusDlgBar.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// The control ID given to each bar made here; the first test reads it back with GetDlgCtrlID.
constexpr UINT kBarId = 32802;
constexpr COLORREF kBar = RGB(70, 10, 10);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class StatusDlgBarTest : public uitest::UiTest {
protected:
    // The bar goes before the frame it was created in. The handle checks let a test end without
    // either window: the translation test never creates the fixture's bar.
    ~StatusDlgBarTest() override
    {
        if (bar.m_hWnd) bar.DestroyWindow();
        if (frame.m_hWnd) frame.DestroyWindow();
    }
    // The frame is made for every test as the bar's parent. Its height of 600 is the figure ShowAt
    // counts from.
    StatusDlgBarTest() { frame.CreateTop(RECT{0, 0, 800, 600}); }
    void Create()
    {
        // A failed assertion leaves this helper, not the test that called it.
        ASSERT_TRUE(bar.Create(&frame, StatusDlgBar::kTemplateId, CBRS_ALIGN_BOTTOM, kBarId));
    }
    void ShowAt(int width, int height)
    {
        // The bar stands on the frame's lower edge: a height of 40 puts its top at 560. The redraw
        // and the pump come before a test reads pixels.
        bar.SetWindowPos(nullptr, 0, 600 - height, width, height, SWP_NOZORDER | SWP_SHOWWINDOW);
        bar.m_text.RedrawWindow();
        host.Pump();
    }
    CString Text()
    {
        CString text;
        bar.m_text.GetWindowText(text);
        return text;
    }
    // Counted from the corner of the text control, not of the bar, so a test without that control
    // has to read the bar's own window.
    COLORREF Pixel(int x, int y) const { return platform::gui::WindowPixel(bar.m_text.m_hWnd, x, y); }
    // White pixels in the rows top..bottom (exclusive) across the bar.
    int WhiteIn(int left, int right, int top, int bottom) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += Pixel(x, y) == kWhite;
        return count;
    }

    guitest::ProbeWnd frame;
    StatusDlgBar bar;
};

TEST_F(StatusDlgBarTest, MadeHiddenWithTheMarkupControlSetUp)
{
    Create();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetDlgCtrlID(), int(kBarId));
    EXPECT_EQ(bar.GetBarStyle(), CBRS_ALIGN_BOTTOM);
    ASSERT_NE(bar.m_text.m_hWnd, nullptr);
    EXPECT_EQ(bar.m_text.GetDlgCtrlID(), int(StatusDlgBar::kTextControlId));
    // The markup as it was set, tag included, not the text as drawn.
    EXPECT_EQ(Text(), "<h1>Keine Verbindung zum Clouddrive");
    EXPECT_EQ(bar.m_text.m_background, kBar);
    EXPECT_EQ(bar.m_text.m_textColor, kWhite);
    EXPECT_EQ(bar.m_text.m_linkColor, kWhite);
    EXPECT_TRUE(bar.m_text.m_vCenter);
    EXPECT_EQ(bar.m_text.m_margin, 40);
    EXPECT_EQ(bar.m_text.m_textSize, UnscaleForDpi(110, 100));
    EXPECT_NE(bar.m_text.m_font.lfFaceName[0], '\0') << "the default dialog face";
}

TEST_F(StatusDlgBarTest, WhiteTextCentredOnTheBarColourWithItsMargin)
{
    Create();
    ShowAt(800, 40);
    CRect client;
    bar.m_text.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 800) << "the control fills the bar";
    EXPECT_EQ(client.Height(), 40);
    platform::gui::WriteWindowPng(bar.m_hWnd, std::string(VEK_BINARY_DIR) + "/status-bar.png");

    EXPECT_EQ(Pixel(2, 2), kBar);
    // The last pixel of an 800 x 40 control, so the colour reaches the far corner.
    EXPECT_EQ(Pixel(799, 39), kBar);
    EXPECT_EQ(WhiteIn(0, 40, 0, 40), 0) << "nothing inside the left margin";
    EXPECT_GT(WhiteIn(40, 800, 0, 40), 20) << "the text in white";
    // The 40 rows are split in the middle, 0..19 and 20..39. Together with the empty rows 0..3 and
    // 36..39 checked below, the ink must lie within rows 4..35 and cross the centre.
    const int upper = WhiteIn(40, 800, 0, 20), lower = WhiteIn(40, 800, 20, 40);
    EXPECT_GT(upper, 0);
    EXPECT_GT(lower, 0) << "centred: ink on both halves";
    EXPECT_EQ(WhiteIn(40, 800, 0, 4) + WhiteIn(40, 800, 36, 40), 0) << "no ink at the edges";
}

TEST_F(StatusDlgBarTest, TheTextIsTranslatedInEveryLanguageShipped)
{
    for (int language = 1; language <= 4; ++language) {
        // Language and table are set before the bar is made, because the text is read right after
        // its creation.
        SetCurrentLanguage(language);
        ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
        // A new bar for each language, so no text from the one before can be read.
        StatusDlgBar translated;
        ASSERT_TRUE(translated.Create(&frame, StatusDlgBar::kTemplateId, CBRS_ALIGN_BOTTOM, kBarId));
        CString text;
        translated.m_text.GetWindowText(text);
        EXPECT_NE(text, "<h1>Keine Verbindung zum Clouddrive") << "language " << language;
        EXPECT_EQ(text.Left(4), "<h1>") << "the tag stays";
        translated.DestroyWindow();
    }
    // Language and table outlive the fixture; later tests expect the German texts.
    SetCurrentLanguage(0);
    GetTranslationTable().Clear();
}

TEST_F(StatusDlgBarTest, WithoutItsControlTheBarFillsItselfWithItsColour)
{
    Create();
    bar.m_text.DestroyWindow();
    // ShowAt would redraw the text control, which is gone here, so the bar is placed directly.
    bar.SetWindowPos(nullptr, 0, 560, 800, 40, SWP_NOZORDER | SWP_SHOWWINDOW);
    // The erase flag matters: the colour under test is the bar's own background.
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    host.Pump();
    EXPECT_EQ(platform::gui::WindowPixel(bar.m_hWnd, 10, 10), kBar);
}

} // namespace
