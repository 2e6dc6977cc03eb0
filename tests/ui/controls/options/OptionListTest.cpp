// The option list on the off-screen host: where its layout puts the entries (two columns, one
// column, equal row heights), the colours and images it draws on white and on other grounds, a
// list without entries, the link press and release with the command at the frame, and scrolling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "tests/ui/controls/options/OptionsFixture.h"
#include "ui/controls/options/COptionCtrl.h"
#include "ui/text/CNewHtmlCtrl.h"
#include "ui/theme/UniTables.h"

namespace {

using optionstest::BitmapInk;
using optionstest::kId;

// Fills option lists with entries, lets them take over a button of the pane, and checks layout,
// drawing, link clicks and scrolling. The order counts: flags and entries come first, then the
// subclassing, then host.Pump(), after which heights, link areas, the back buffer and the scroll
// range can be read. Link areas and the back buffer are in content coordinates, which differ from
// window coordinates by the scroll position. A link's command arrives at the frame, a plain button
// click at the pane.
constexpr int kWidth = 560, kHeight = 400;
constexpr COLORREF kWhite = 0xFFFFFF;
const char* const kLong = "Legt fest, wie lange ein Kunde nach dem Einchecken warten muss, bevor das Ger\xE4t "
                          "startet, und wie lange es danach noch l\xE4uft.";

class OptionListTest : public optionstest::OptionsTest {
protected:
    // The list takes over a button of the pane at (10, 10), with the scroll bar style.
    void Make(COptionCtrl& list, int width = kWidth, int height = kHeight)
    {
        Button(RECT{10, 10, 10 + width, 10 + height});
        ASSERT_TRUE(SubclassWithVScroll(list, kId, &pane));
        host.Pump();
    }
    // Judges by the left edge of the link against half of kWidth, 280, so it holds only for a list
    // made in the default width.
    static int Column(const COptionCtrl& list, int entry)  // 0 left, 1 right
    {
        return list.m_entries[static_cast<size_t>(entry)].linkArea.left > kWidth / 2 ? 1 : 0;
    }
    static const RECT& Link(const COptionCtrl& list, int entry) { return list.m_entries[static_cast<size_t>(entry)].linkArea; }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // The single-line height of the default face at the point size.
    static int LineHeight(int pointSize)
    {
        // The size is in tenths of a point, so 120 stands for 12 points.
        CXFont font;
        font.CreatePointFontForLanguage(pointSize, GetDefaultFontFace());
        CClientDC screen(nullptr);
        CFont* old = screen.SelectObject(&font);
        TEXTMETRIC tm{};
        screen.GetTextMetrics(&tm);
        // Puts the old font back before the local one is destroyed, since a font must not be
        // deleted while a DC has it selected.
        screen.SelectObject(old);
        return tm.tmHeight;
    }
};

TEST_F(OptionListTest, LayoutPutsTheEntriesInTheirColumns)
{
    struct Case {
        const char* name;
        bool singleColumn, equalRows;
    };
    const Case cases[] = {
        {"two columns: even entries left, odd ones right", false, false},
        {"two columns with equal row heights: a row takes its taller entry's height", false, true},
        {"one column: every entry under the one before", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COptionCtrl list;
        // Set before the entries and before Make(), whose pump brings the first layout.
        list.m_singleColumn = c.singleColumn;
        list.m_equalRowHeights = c.equalRows;
        // Entries 0 and 2 alike, so 2 must stand exactly one entry 0 lower; entry 1 short.
        ASSERT_EQ(list.AddEntry("Wartezeit", kLong, "Einstellen", -1, 33001), 0);
        ASSERT_EQ(list.AddEntry("Sprache", "Kurz.", "W\xE4hlen", -1, 33002), 1);
        ASSERT_EQ(list.AddEntry("Wartezeit", kLong, "Einstellen", -1, 33003), 2);
        Make(list);
        // The pointer stays good because no entry is added after this. Only three were added, yet
        // e[3] is read below: the checks count on the list holding a fourth entry without a title,
        // which fills the place beside entry 2.
        const OptionEntry* e = list.m_entries.data();
        if (c.equalRows) EXPECT_EQ(e[3].height, e[2].height) << "no title, not shown, but it keeps its row";
        else EXPECT_EQ(e[3].height, 0) << "no title, not shown";
        // Even the corner of its link area must not answer, as nothing is shown there.
        EXPECT_EQ(list.HitTestLink(Link(list, 3).left, Link(list, 3).top), -1);
        if (c.singleColumn) {
            for (int i : {0, 1, 2}) EXPECT_EQ(Column(list, i), 0) << i;
            // In one column both entries before it push entry 2 down; in two columns only entry 0
            // does, since entry 1 stands in the other column.
            EXPECT_EQ(Link(list, 2).top - Link(list, 0).top, e[0].height + e[1].height);
        } else {
            EXPECT_EQ(Column(list, 0), 0);
            EXPECT_EQ(Column(list, 1), 1);
            EXPECT_EQ(Column(list, 2), 0);
            EXPECT_EQ(Link(list, 2).top - Link(list, 0).top, e[0].height) << "entry 2 under entry 0";
            EXPECT_EQ(Link(list, 2).left, Link(list, 0).left);
        }
        if (c.equalRows) {
            // kLong needs more room than "Kurz.", so entry 1 gets this height only by taking over
            // that of its row neighbour.
            EXPECT_EQ(e[1].height, e[0].height);
        } else {
            EXPECT_LT(e[1].height, e[0].height);
        }
        // The entries have image index -1, yet the image column stays reserved, so texts line up
        // whether or not an entry has an image.
        EXPECT_GT(Link(list, 0).left, list.m_imageSize) << "the text stands right of the image column";
        EXPECT_GT(Link(list, 0).right, Link(list, 0).left);
        // The next round creates a button with the same id in the same pane, so this one has to be
        // gone by then.
        list.DestroyWindow();
        host.Pump();
    }
}

TEST_F(OptionListTest, TheWindowsFontServesUnlessTheFontsAreFixed)
{
    CXFont windowFont;  // 20 pixels high: far from the list's own 12 and 9 points
    LOGFONT lf{};
    // A negative height asks for the size of the characters; a positive one would include the
    // leading above them.
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, GetDefaultFontFace().GetString());
    windowFont.CreateFontIndirectForLanguage(&lf);
    int heights[3] = {};
    // Round 0 has no window font, round 1 has one, and round 2 has one but with m_fixedFonts set,
    // so it must come out like round 0.
    for (int i = 0; i < 3; ++i) {
        COptionCtrl list;
        list.m_fixedFonts = i == 2;
        list.AddEntry("Titel", "Beschreibung", "Weiter", -1, 1);
        // Make() is not used here because it pumps at once, and the window font has to be set
        // between the subclassing and the first layout.
        Button(RECT{10, 10, 10 + kWidth, 10 + kHeight});
        ASSERT_TRUE(SubclassWithVScroll(list, kId, &pane));
        if (i > 0) list.SetFont(&windowFont);
        host.Pump();
        // The entry's height depends on the line heights of its texts, so it serves as the measure
        // of which fonts were used.
        heights[i] = list.m_entries[0].height;
        list.DestroyWindow();
    }
    EXPECT_NE(heights[1], heights[0]) << "the window's font at 15 and 12 pixels";
    EXPECT_EQ(heights[2], heights[0]) << "fixed fonts: the point sizes as without a window font";
}

TEST_F(OptionListTest, WithoutEntriesOnlyTheBackgroundAndNoScrollBar)
{
    COptionCtrl list;
    list.m_background = 0x406080;
    Make(list, 200, 100);
    RECT window{}, client{};
    list.GetWindowRect(&window);
    list.GetClientRect(&client);
    EXPECT_EQ(client.right, window.right - window.left) << "no scroll bar takes room";
    EXPECT_EQ(list.m_maxScroll, 0);
    // A grid of 12 rows and 23 columns, 276 samples. ASSERT_EQ ends the test at the first wrong
    // pixel instead of reporting each.
    for (int y = 0; y < 100; y += 9)
        for (int x = 0; x < 200; x += 9) ASSERT_EQ(Pixel(list, x, y), 0x406080u) << x << ", " << y;
    // With no entries the hit test has nothing to look through and must still answer -1.
    EXPECT_EQ(list.HitTestLink(50, 50), -1);
}

TEST_F(OptionListTest, TextColoursOnWhiteAndOnAnotherGround)
{
    // The link colour on white comes from this entry of the colour table; a set value keeps the
    // expectation independent of the table's usual contents.
    SetUniColor(44, 0x993300);
    // The gap between the texts is half a title line: with a title 20 pixels high, the description
    // would begin at 20 + 10 = 30.
    const int titleHeight = LineHeight(120), spacing = titleHeight / 2;
    struct Case {
        COLORREF ground, title, description, link;
    };
    const Case cases[] = {
        {kWhite, RGB(0, 110, 18), RGB(60, 60, 60), 0x993300},
        {0x603010, kWhite, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        COptionCtrl list;
        list.m_background = c.ground;
        list.AddEntry("Titel", "Beschreibung", "Verkn\xFCpfung", -1, 1);
        Make(list);
        const RECT link = Link(list, 0);
        const int left = link.left;
        // The texts share the link's left edge, and the areas end at the middle of the list, so
        // the right column stays out of them.
        const RECT title{left, 0, kWidth / 2, titleHeight};
        const RECT description{left, titleHeight + spacing, kWidth / 2, link.top - spacing};
        for (const auto& [area, colour, name] : {std::tuple{title, c.title, "title"},
                                                 std::tuple{description, c.description, "description"},
                                                 std::tuple{link, c.link, "link"}}) {
            const uitest::Ink ink = BitmapInk(list.m_backBuffer, area, c.ground);
            EXPECT_GT(ink.count, 10) << name;
            // On white, smoothed edges only get lighter than the text colour, so the darkest pixel
            // is the colour itself. On the dark ground the strokes are the light part and the
            // darkest pixel says nothing about them.
            if (c.ground == kWhite) {
                EXPECT_TRUE(uitest::Near(ink.darkest, colour)) << name << ": " << std::hex << ink.darkest;
            } else {
                const int pixels = (area.right - area.left) * (area.bottom - area.top);
                // Counts the pixels that are not white; fewer than the whole area means that some
                // are pure white, which on this ground can only be strokes.
                EXPECT_LT(BitmapInk(list.m_backBuffer, area, kWhite).count, pixels) << name << ": strokes in white";
            }
        }
        list.DestroyWindow();
    }
}

TEST_F(OptionListTest, ImagesOnlyFromABitmapThatLoadsAndForIndicesFromZero)
{
    struct Case {
        const char* name;
        UINT bitmap;
        int image;
        bool drawn;
    };
    // 61999 stands for an id that has no bitmap; the negative index is paired with a bitmap that
    // does load, so only the index can keep the image away.
    const Case cases[] = {
        {"the strip on white, image 3", static_cast<UINT>(GetUniResourceId(13)), 3, true},
        {"a negative index draws none", static_cast<UINT>(GetUniResourceId(13)), -1, false},
        {"a bitmap that cannot be loaded leaves the images out", 61999, 3, false},
        {"no bitmap", 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COptionCtrl list;
        list.m_imageBitmapId = c.bitmap;
        list.AddEntry("Titel", "Beschreibung", "Weiter", c.image, 1);
        Make(list);
        const int size = list.m_imageSize;
        // The image list depends on the bitmap alone: it exists for index -1 too, where nothing is
        // drawn from it.
        EXPECT_EQ(list.m_imageList.GetSafeHandle() != nullptr, c.bitmap == static_cast<UINT>(GetUniResourceId(13)));
        if (list.m_imageList.GetSafeHandle()) EXPECT_EQ(list.m_imageList.GetImageSize(), CSize(size, size));
        // The area is 4 pixels higher than an image because the image starts 4 pixels down.
        const uitest::Ink ink = BitmapInk(list.m_backBuffer, RECT{0, 0, size, size + 4}, kWhite);
        EXPECT_EQ(ink.count > 0, c.drawn) << ink.count;
        if (c.drawn) EXPECT_GE(ink.bounds.top, 4) << "4 pixels below the entry's top";
        EXPECT_GT(BitmapInk(list.m_backBuffer, Link(list, 0), kWhite).count, 0) << "the texts stand in any case";
        list.DestroyWindow();
    }
}

TEST_F(OptionListTest, TheReleaseDecidesWhichLinksCommandGoesToTheFrame)
{
    COptionCtrl list;
    list.AddEntry("Eins", "Erste Option.", "Erste", -1, 33001);
    list.AddEntry("Zwei", "Zweite Option.", "Zweite", -1, 33002);
    list.AddEntry("Drei", "Ohne Befehl.", "Nichts", -1, 0);
    Make(list);
    const POINT first = Centre(Link(list, 0)), second = Centre(Link(list, 1)), none = Centre(Link(list, 2));
    // Five pixels above the lower edge, below the entries.
    const POINT blank{first.x, kHeight - 5};
    ASSERT_EQ(list.HitTestLink(first.x, first.y), 0);
    ASSERT_EQ(list.HitTestLink(second.x, second.y), 1);

    struct Case {
        const char* name;
        POINT press, release;
        std::vector<UINT> frameCommands;
        size_t paneCommands;  // the standard button's clicks at the pane
    };
    // The command is chosen by where the button is released, not by where it was pressed. Command
    // 0 means none: a press on such a link is left to the standard button, whose click then shows
    // up at the pane.
    const Case cases[] = {
        {"press and release on one link", first, first, {33001}, 0},
        {"released over another link: that link's command", first, second, {33002}, 0},
        {"released beside every link: nothing", second, blank, {}, 0},
        {"released over a link without a command: nothing", first, none, {}, 0},
        {"pressed on a link without a command: a button click", none, none, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.commands.clear();
        pane.commands.clear();
        host.MouseDown(OnScreen(list, c.press));
        host.MoveMouse(OnScreen(list, c.release));
        host.MouseUp(OnScreen(list, c.release));
        host.Pump();
        // Keeps the next case's press from counting as a double click.
        clock.Advance(1000);
        EXPECT_EQ(frame.commands, c.frameCommands);
        EXPECT_EQ(pane.commands.size(), c.paneCommands);
        EXPECT_EQ(::GetCapture(), nullptr);
        // Holds for each case, also when the release hits no link; a flag left set would spoil the
        // press that follows.
        EXPECT_FALSE(list.m_capturing);
    }

    const HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND);
    // The link without a command is used on purpose, as the hand does not depend on there being
    // one.
    host.MoveMouse(OnScreen(list, none));
    EXPECT_EQ(host.CursorShape(), hand) << "every link shows the hand";
    host.MoveMouse(OnScreen(list, blank));
    EXPECT_NE(host.CursorShape(), hand);
}

TEST_F(OptionListTest, ContentHigherThanTheWindowScrollsByPixelsAndPages)
{
    COptionCtrl list;
    list.m_singleColumn = true;
    // The link text is split after \xD6 because the f that follows is a hex digit and would be
    // read as part of the escape. Entry i sends command 33100 + i.
    for (int i = 0; i < 12; ++i) list.AddEntry(CString("Option ") + CString(std::to_string(i).c_str()), kLong, "\xD6" "ffnen", -1, 33100 + i);
    Make(list, 300, 200);
    CRect client;
    list.GetClientRect(&client);
    ASSERT_GT(list.m_contentHeight, client.Height());
    EXPECT_EQ(list.m_maxScroll, list.m_contentHeight - client.Height());
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    list.GetScrollInfo(SB_VERT, &info, SIF_RANGE | SIF_POS);
    EXPECT_EQ(info.nMax, list.m_maxScroll);
    EXPECT_LT(client.Width(), 300) << "the scroll bar takes its room";
    BITMAP bits{};
    list.m_backBuffer.GetBitmap(&bits);
    // The scroll bar narrows the client area, which changes how the texts wrap, so a buffer still
    // 300 pixels wide would mean that the layout was made before the bar appeared.
    EXPECT_EQ(bits.bmWidth, client.Width()) << "laid out again in the width the scroll bar leaves";

    struct Step {
        UINT code;
        int pos;
        int expected;
    };
    // Each step goes on from the position the last one left: 0 to 12, 13, 12, 0, then held at 0
    // and moved by the thumb. Pos counts only for the thumb codes. 60000 is cut to the maximum;
    // read as a signed 16-bit number it would be -5536 and end at the top instead.
    const Step steps[] = {
        {SB_PAGEDOWN, 0, 12}, {SB_LINEDOWN, 0, 13}, {SB_LINEUP, 0, 12},   {SB_PAGEUP, 0, 0},
        {SB_LINEUP, 0, 0},    {SB_THUMBTRACK, 40, 40}, {SB_THUMBPOSITION, 60000, list.m_maxScroll},
    };
    for (const Step& s : steps) {
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(s.code, s.pos), 0);
        EXPECT_EQ(list.m_scrollPos, s.expected) << s.code;
    }

    // The window shows the content from the scroll position, and a link is hit where it shows.
    const RECT link = Link(list, 6);
    // Puts the link's top 50 pixels below the window's top: with a link at 700 the position is
    // 650.
    const int scrolled = link.top - 50;
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, scrolled), 0);
    host.Pump();
    const POINT shown{(link.left + link.right) / 2, (link.top + link.bottom) / 2 - scrolled};
    ASSERT_GT(shown.y, 0);
    ASSERT_LT(shown.y, client.Height());
    // A bitmap's pixels can be read only through a memory DC it is selected into; it is selected
    // out again before the DC goes.
    CDC buffer;
    buffer.CreateCompatibleDC(nullptr);
    CBitmap* old = buffer.SelectObject(&list.m_backBuffer);
    int differing = 0, ink = 0;
    for (int x = link.left; x < link.right; ++x) {
        // Compares one row through the middle of the link: window row y must show buffer row y +
        // scrolled.
        differing += Pixel(list, x, shown.y) != buffer.GetPixel(x, shown.y + scrolled);
        // Guards the comparison, as an empty row would match an empty row and prove nothing.
        ink += Pixel(list, x, shown.y) != kWhite;
    }
    buffer.SelectObject(old);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(ink, 0) << "the link's line";
    Tap(list, shown);
    // 33100 + 6: the hit test has to add the scroll position, or the tap would be looked up among
    // the entries at the top of the content.
    EXPECT_EQ(frame.commands, std::vector<UINT>{33106});
}

} // namespace
