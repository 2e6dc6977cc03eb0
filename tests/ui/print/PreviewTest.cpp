// The print page's preview: the page fitted into the window or zoomed to its width, the scroll
// bar only while there is something to scroll, the scroll steps at both ends, the wheel in zoom
// only, and what the customer sees of the page; print-preview-zoomed.png in the build folder.
#include <string>

#include "platform/gui/host/Snapshot.h"
#include "tests/ui/print/PrintPageFixture.h"

using namespace printtest;

namespace {

class PreviewTest : public PrintPageTest {
protected:
    // The page zoomed, with a long page of lines in the portrait document.
    CNewDCPreview& ZoomedPreview()
    {
        FillPages(GetPrintDocument(FALSE), 2);
        GetPrintState().zoom = 1;
        CUniDruckenDlg& page = ShowPrintPage();
        return page.m_portraitPreview;
    }
    void Scroll(CNewDCPreview& preview, UINT code, int position = 0)
    {
        preview.SendMessage(WM_VSCROLL, MAKEWPARAM(code, position));
        host.Pump();
    }
    POINT CentreOf(CWnd& window)
    {
        CRect r;
        window.GetWindowRect(&r);
        return r.CenterPoint();
    }
};

TEST_F(PreviewTest, UnzoomedThePageFitsTheWindowWithoutAScrollBar)
{
    FillPages(GetPrintDocument(FALSE), 1);
    CUniDruckenDlg& page = ShowPrintPage();
    CNewDCPreview& preview = page.m_portraitPreview;
    CRect client;
    preview.GetClientRect(&client);
    EXPECT_EQ(preview.m_pageRect, client);
    EXPECT_FALSE(preview.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(preview.ScrollMaximum(), 0);

    // The page stands white in its grey frame in the middle, the panel's colour beside it.
    const POINT centre = CentreOf(preview);
    EXPECT_EQ(host.ScreenPixel(centre.x, centre.y + 40), 0xFFFFFFu);
    CRect window;
    preview.GetWindowRect(&window);
    EXPECT_EQ(host.ScreenPixel(window.left + 2, centre.y), preview.m_background);

    host.Wheel(centre, -120);
    host.Pump();
    EXPECT_EQ(preview.m_scrollPos, 0) << "the wheel does nothing unzoomed";
}

TEST_F(PreviewTest, ZoomedThePageTakesTheWidthAndScrolls)
{
    CNewDCPreview& preview = ZoomedPreview();
    CRect client;
    preview.GetClientRect(&client);
    EXPECT_TRUE(preview.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(preview.m_pageRect.Width(), client.Width()) << "measured after the scroll bar took its room";
    EXPECT_EQ(preview.m_pageRect.Height(), static_cast<int>(client.Width() * 2970.0 / 2100.0));
    const int end = preview.ScrollMaximum();
    ASSERT_EQ(end, preview.m_pageRect.Height() - client.Height());
    ASSERT_GT(end, 20);
    int low = 0;
    int high = 0;
    preview.GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(high, end);

    const struct {
        const char* what;
        int from;
        UINT code;
        int to;
    } steps[] = {
        {"a line up at the top", 0, SB_LINEUP, 0},
        {"a line down", 0, SB_LINEDOWN, 1},
        {"a line down at the end", end, SB_LINEDOWN, end},
        {"a page down 10 pixels before the end", end - 10, SB_PAGEDOWN, end},
        {"a page down less than a page before the end", end - 4, SB_PAGEDOWN, end},
        {"a page down at the end", end, SB_PAGEDOWN, end},
        {"a page up", 15, SB_PAGEUP, 5},
        {"a page up near the top", 4, SB_PAGEUP, 0},
        {"the thumb dragged", 0, SB_THUMBTRACK, 77},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Scroll(preview, SB_THUMBPOSITION, step.from);
        ASSERT_EQ(preview.m_scrollPos, step.from);
        Scroll(preview, step.code, 77);
        EXPECT_EQ(preview.m_scrollPos, step.to);
        EXPECT_EQ(preview.GetScrollPos(SB_VERT), step.to);
    }
}

TEST_F(PreviewTest, OneWheelNotchMoves24PixelsInZoom)
{
    CNewDCPreview& preview = ZoomedPreview();
    const POINT centre = CentreOf(preview);
    for (const auto& [delta, position] : {std::pair{-120, 24}, std::pair{-120, 48}, std::pair{120, 24}, std::pair{240, 0},
                                          std::pair{120, 0}}) {
        host.Wheel(centre, delta);
        host.Pump();
        EXPECT_EQ(preview.m_scrollPos, position) << delta;
        EXPECT_EQ(preview.GetScrollPos(SB_VERT), position);
    }
}

TEST_F(PreviewTest, ScrolledThePageMovesUpInTheWindow)
{
    CNewDCPreview& preview = ZoomedPreview();
    CRect window;
    preview.GetWindowRect(&window);
    // The page's frame line runs along the top of the window until it scrolls away.
    const COLORREF frameLine = host.ScreenPixel(window.left + 40, window.top);
    EXPECT_EQ(frameLine, 0xA0A0A0u);
    Scroll(preview, SB_THUMBPOSITION, 30);
    EXPECT_EQ(host.ScreenPixel(window.left + 40, window.top), 0xFFFFFFu);
    EXPECT_TRUE(platform::gui::WriteWindowPng(frame->m_hWnd, std::string(VEK_BINARY_DIR) + "/print-preview-zoomed.png"));
}

TEST_F(PreviewTest, LandscapeShowsTheLandscapeDocumentAndTheWheelStays)
{
    FillPages(GetPrintDocument(FALSE), 1);
    FillPages(GetPrintDocument(TRUE), 1, "Quer");
    GetPrintDocument(TRUE).m_pageRect = RECT{0, 0, 2970, 2100};
    CUniDruckenDlg& page = ShowPrintPage();
    Command(kLandscape);
    CNewDCPreview& preview = page.m_landscapePreview;
    EXPECT_EQ(preview.m_document, &GetPrintDocument(TRUE));
    EXPECT_FALSE(preview.GetStyle() & WS_VSCROLL);
    host.Wheel(CentreOf(preview), -120);
    host.Pump();
    EXPECT_EQ(preview.m_scrollPos, 0);
}

} // namespace
