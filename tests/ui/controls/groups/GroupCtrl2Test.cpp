// The group button bar on the off-screen host: the rows a menu gives (groups numbered 1 to 7 and
// then 7, what is skipped, translated texts), the panels and rows in their groups' colours, the
// hover, the command update through CGroupBtCmdUI with a disabled button neither highlighted nor
// clickable, the click that posts the command, the compact rows and the shrinking of long texts,
// and the image lists of both looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/InkProbe.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/groups/CGroupBtCmdUI.h"
#include "ui/controls/groups/CGroupCtrl2.h"
#include "ui/theme/CommandImageMap.h"

namespace {

constexpr UINT kId = 1401;
constexpr UINT kTwoGroups = 61420;   // "Kunden": 33101, "<b>Suchen" 33102; "Geräte": "<red>Sperren" 33103
constexpr UINT kNineGroups = 61421;  // one button each, 33201 .. 33209
constexpr UINT kEmptyHeader = 61422; // "Leer" without commands; "Kasse": 33301, 33302
constexpr UINT kLongMenu = 61423;
constexpr COLORREF kGround = 0xF0F0F0;

class GroupCtrl2Test : public uitest::UiTest {
protected:
    GroupCtrl2Test() { parent.CreateTop(RECT{0, 0, 320, 460}); }
    ~GroupCtrl2Test() override { ResetCommandImagesForTests(); }

    void Make(UINT menu, int width = 200)
    {
        ASSERT_TRUE(uitest::TakeOverOwnerDrawnButton(bar, parent, kId, RECT{10, 10, 10 + width, 400}));
        bar.m_background = kGround;
        bar.LoadGroupMenu(menu, &parent);
        Pump();
    }
    void Pump()
    {
        for (int i = 0; i < 3; ++i) host.Pump();
    }
    COLORREF Pixel(int x, int y) const { return platform::gui::WindowPixel(bar.m_hWnd, x, y); }
    CRect Row(int index) { return bar.GetItem(index)->rect; }
    // A point of a row in screen coordinates, right of its text.
    POINT OnRow(int index)
    {
        POINT p{Row(index).right - 6, Row(index).CenterPoint().y};
        bar.ClientToScreen(&p);
        return p;
    }
    std::vector<WPARAM> PostedCommands() const
    {
        std::vector<WPARAM> posted;
        for (const auto& c : parent.commands)
            if (c.lParam == 0) posted.push_back(c.wParam);
        return posted;
    }
    // The darkest pixel in part of the control (the colour of text where a stroke covers a pixel).
    COLORREF DarkestIn(const CRect& area) const
    {
        COLORREF darkest = 0xFFFFFF;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (ColorLuminance(Pixel(x, y)) < ColorLuminance(darkest)) darkest = Pixel(x, y);
        return darkest;
    }

    uitest::CommandRecorder parent;
    CGroupCtrl2 bar;
};

TEST_F(GroupCtrl2Test, EveryPopupIsAHeaderOverItsCommands)
{
    SetCommandImage(33101, 7);
    SetCommandImage(33102, 8);
    SetCommandImage(33103, 9);
    Make(kTwoGroups);
    struct Row {
        const char* text;
        int command, image, group;
    };
    const Row expected[] = {
        {"Kunden", 0, -1, -1},
        {"Neuer Kunde", 33101, 7, 1},     // the separator, command 0 and the nested pop-up make no row
        {"<b>Suchen", 33102, 8, 1},
        {"Ger\xE4te", 0, -1, -1},          // the top-level command "Oben" makes none either
        {"<red>Sperren", 33103, 9, 2},
    };
    ASSERT_EQ(bar.GetItemCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < bar.GetItemCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar.GetItem(i)->text, CString(expected[i].text));
        EXPECT_EQ(bar.GetItem(i)->command, expected[i].command);
        EXPECT_EQ(bar.GetItem(i)->image, expected[i].image);
        EXPECT_EQ(bar.GetItem(i)->group, expected[i].group);
        EXPECT_EQ(bar.GetItem(i)->enabled, 1);
    }
    const int content = 2 + 2 * bar.m_headerHeight + 3 * bar.m_buttonHeight + 5;
    EXPECT_EQ(bar.GetContentHeight(), content);
    CRect window;
    bar.GetWindowRect(&window);
    parent.ScreenToClient(&window);
    EXPECT_EQ(window, CRect(10, 10, 210, 10 + content)) << "its place and width kept, its content's height taken";

    // Loading again replaces the rows.
    bar.LoadGroupMenu(kEmptyHeader, &parent);
    EXPECT_EQ(bar.GetItemCount(), 4);
}

TEST_F(GroupCtrl2Test, NinePopupsGiveGroupsOneToSevenAndThenSevenAgain)
{
    Make(kNineGroups);
    std::vector<int> groups;
    for (int i = 0; i < bar.GetItemCount(); ++i)
        if (!bar.GetItem(i)->IsHeader()) groups.push_back(bar.GetItem(i)->group);
    EXPECT_EQ(groups, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 7, 7}));
}

TEST_F(GroupCtrl2Test, TextsAreTranslatedUnlessTheLanguageIsGerman)
{
    uitest::ScopedEnglish english({"Kunden\tCustomers", "Neuer Kunde\tNew customer"});
    Make(kTwoGroups);
    EXPECT_EQ(bar.GetItem(0)->text, CString("Customers"));
    EXPECT_EQ(bar.GetItem(1)->text, CString("New customer"));
    EXPECT_EQ(bar.GetItem(2)->text, CString("<b>Suchen")) << "a text without translation stays";
}

TEST_F(GroupCtrl2Test, PanelsAndRowsAreDrawnInTheirGroupsColours)
{
    Make(kEmptyHeader);
    const int h = bar.m_headerHeight;
    EXPECT_EQ(Row(0), CRect(5, 0, 195, h));
    EXPECT_EQ(Row(2), CRect(5, 2 * h, 195, 2 * h + bar.m_buttonHeight));

    // A header without commands: a thin panel on the ground with the header-less outline.
    EXPECT_EQ(Pixel(100, h - 3), 0xDCDCDCu);
    EXPECT_EQ(Pixel(100, h - 1), kGround);
    EXPECT_EQ(Pixel(100, h + 2), 0xDCDCDCu);
    // "Kasse", group 2 (the empty header had group 1): outline and fill, the rows on the fill, the
    // ground below the panel.
    const int panelBottom = 2 * h + 3 + 2 * bar.m_buttonHeight;
    EXPECT_EQ(Pixel(100, 2 * h - 3), 0xCCFFC2u);
    EXPECT_EQ(Pixel(0, 2 * h + 14), 0xCCFFC2u) << "across the full width";
    EXPECT_EQ(Pixel(2, 2 * h + 14), 0xF4FFEAu);
    EXPECT_EQ(Pixel(Row(2).right - 6, Row(2).CenterPoint().y), 0xF4FFEAu);
    EXPECT_EQ(Pixel(100, panelBottom - 1), 0xCCFFC2u);
    EXPECT_EQ(Pixel(100, panelBottom + 1), kGround);

    // Header text in colour 67 at the bottom right; "<red>" text in red.
    const CRect header = Row(1);
    EXPECT_TRUE(uitest::Near(DarkestIn(CRect(header.right - 60, header.top, header.right, header.bottom)),
                             GetUniColor(67), 40));
    EXPECT_EQ(DarkestIn(CRect(header.left, header.top + 4, header.right, header.top + h / 3)), kGround)
        << "nothing in the header's upper part";

    bar.LoadGroupMenu(kTwoGroups, &parent);
    Pump();
    const CRect red = Row(4);
    EXPECT_TRUE(uitest::Near(DarkestIn(CRect(red.left + 33, red.top, red.right, red.bottom)), 0x000ACD, 40));
}

TEST_F(GroupCtrl2Test, TheButtonUnderTheCursorTakesItsGroupsHoverFillAndKeepsItOutside)
{
    Make(kNineGroups);
    bar.m_headerHeight = 20;  // all nine groups on the screen
    bar.LoadGroupMenu(kNineGroups, &parent);
    Pump();
    struct Case {
        int row;          // header and button alternate: the button of group g is row 2g - 1
        COLORREF hover;
    };
    const Case cases[] = {
        {1, 0xFFE0D6},  // group 1
        {11, 0xE4C2AB}, // group 6: the common hover colour
        {13, 0x6496F5}, // group 7
        {17, 0x6496F5}, // the ninth group is group 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        host.MoveMouse(OnRow(c.row));
        host.Pump();
        EXPECT_EQ(bar.GetHoverIndex(), c.row);
        EXPECT_EQ(Pixel(Row(c.row).right - 6, Row(c.row).CenterPoint().y), c.hover);
    }
    EXPECT_EQ(Pixel(Row(1).right - 6, Row(1).CenterPoint().y), 0xFFF4EAu) << "the row left behind is plain again";

    // Over a header no button is hovered; off the control the hover stays.
    host.MoveMouse(OnRow(0));
    host.Pump();
    EXPECT_EQ(bar.GetHoverIndex(), -1);
    host.MoveMouse(OnRow(3));
    host.Pump();
    host.MoveMouse(POINT{300, 440});
    host.Pump();
    EXPECT_EQ(bar.GetHoverIndex(), 3);
    EXPECT_EQ(Pixel(Row(3).right - 6, Row(3).CenterPoint().y), 0xE0FFD6u);
}

class UpdateHandlers : public CWnd {
public:
    BOOL bookingEnabled = FALSE;
    std::vector<UINT> asked;

protected:
    void OnUpdateBooking(CCmdUI* update)
    {
        asked.push_back(update->m_nID);
        update->Enable(bookingEnabled);
    }
    void OnUpdateCancel(CCmdUI* update)
    {
        asked.push_back(update->m_nID);
        update->SetCheck(1);
        update->SetRadio(TRUE);
        update->SetText("anders");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdateHandlers, CWnd)
    ON_UPDATE_COMMAND_UI(33301, &UpdateHandlers::OnUpdateBooking)
    ON_UPDATE_COMMAND_UI(33302, &UpdateHandlers::OnUpdateCancel)
END_MESSAGE_MAP()

TEST_F(GroupCtrl2Test, ADisabledButtonIsNeitherHighlightedNorClickable)
{
    Make(kEmptyHeader);
    UpdateHandlers handlers;
    bar.m_commandUpdate = FALSE;
    bar.UpdateCmdUI(&handlers);
    EXPECT_TRUE(handlers.asked.empty()) << "command update switched off";
    bar.m_commandUpdate = TRUE;
    bar.UpdateCmdUI(&handlers);
    EXPECT_EQ(handlers.asked, (std::vector<UINT>{33301, 33302}));
    EXPECT_EQ(bar.GetItem(2)->enabled, 0);
    EXPECT_EQ(bar.GetItem(3)->enabled, 1) << "check, radio and text leave it as it is";
    EXPECT_EQ(bar.GetItem(3)->text, CString("Stornieren"));
    const CRect text(Row(2).left + 33, Row(2).top, Row(2).right, Row(2).bottom);
    EXPECT_TRUE(uitest::Near(DarkestIn(text), 0xA0A0A0, 24)) << "repainted at once in the disabled colour";

    host.MoveMouse(OnRow(2));
    host.Pump();
    EXPECT_EQ(Pixel(Row(2).right - 6, Row(2).CenterPoint().y), 0xF4FFEAu) << "no hover fill";
    host.MouseDown(OnRow(2));
    host.Pump();
    host.MouseUp(OnRow(2));
    host.Pump();
    EXPECT_TRUE(PostedCommands().empty());

    host.MoveMouse(OnRow(3));
    host.MouseDown(OnRow(3));
    host.Pump();
    EXPECT_EQ(PostedCommands(), (std::vector<WPARAM>{33302})) << "posted on the button going down";
    host.MouseUp(OnRow(3));
    host.Pump();
    EXPECT_EQ(PostedCommands(), (std::vector<WPARAM>{33302}));

    // Enabled again: hovered and clickable.
    handlers.bookingEnabled = TRUE;
    bar.UpdateCmdUI(&handlers);
    host.MoveMouse(OnRow(2));
    host.MouseDown(OnRow(2));
    host.MouseUp(OnRow(2));
    host.Pump();
    EXPECT_EQ(Pixel(Row(2).right - 6, Row(2).CenterPoint().y), 0xE0FFD6u);
    EXPECT_EQ(PostedCommands(), (std::vector<WPARAM>{33302, 33301}));
}

TEST_F(GroupCtrl2Test, CompactRowsAreSmallerButTheContentHeightIsNot)
{
    Make(kEmptyHeader);
    const int content = bar.GetContentHeight();
    bar.m_compact = TRUE;
    bar.Invalidate();
    Pump();
    EXPECT_EQ(bar.GetContentHeight(), content);
    EXPECT_EQ(Row(1).Height(), bar.m_compactHeaderHeight);
    EXPECT_EQ(Row(1).Height(), 30);
    EXPECT_EQ(Row(2).Height(), bar.m_compactButtonHeight);
    EXPECT_EQ(Row(2).Height(), 20);
    EXPECT_EQ(Pixel(2, Row(2).CenterPoint().y), 0xF4FFEAu) << "the panel follows the compact rows";
    EXPECT_EQ(Pixel(100, Row(3).bottom + 2), 0xCCFFC2u);
}

// A button's text has the row less 36 pixels; the bar is made so wide that the long text fits
// there at 8 points but not at 9.
TEST_F(GroupCtrl2Test, ALongTextShrinksByOnePointButNeverBelowEight)
{
    const CString longText = "Umsatz nach Gruppen";
    auto width = [&](int size) {
        CClientDC dc(nullptr);
        CXFont font;
        font.CreatePointFontForLanguage(size, GetDefaultFontFace(), &dc);
        CFont* old = dc.SelectObject(&font);
        const int cx = dc.GetTextExtent(longText).cx;
        dc.SelectObject(old);
        return cx;
    };
    const int at8 = width(80), at9 = width(90);
    ASSERT_GE(at9 - at8, 6);
    const int room = (at8 + at9) / 2;
    Make(kLongMenu, room + 36 + 10);
    constexpr int kLong = 12;
    ASSERT_EQ(bar.GetItem(kLong)->text, longText);
    ASSERT_EQ(Row(kLong).Width() - 36, room);

    struct Case {
        int row;
        BOOL compact;
        int size;
    };
    const Case cases[] = {
        {kLong, FALSE, 80},  // 9 points less one
        {2, FALSE, 90},      // "Suchen" fits
        {kLong, TRUE, 80},   // compact: 8 points, never less
        {9, FALSE, 100},     // the header "Auswertung" at 10 points fits
        {0, TRUE, 90},       // a compact header: 9 points
    };
    CClientDC dc(&bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        bar.m_compact = c.compact;
        EXPECT_EQ(bar.TextPointSize(dc, c.row), c.size);
    }

    // Drawn whole at the smaller size, not cut at 9 points.
    bar.m_compact = FALSE;
    bar.Invalidate();
    Pump();
    const CRect row = Row(kLong);
    const COLORREF fill = Pixel(row.right - 2, row.CenterPoint().y);
    int right = 0;
    for (int y = row.top + 1; y < row.bottom - 1; ++y)
        for (int x = row.left + 33; x < row.right; ++x)
            if (Pixel(x, y) != fill) right = std::max(right, x + 1 - (row.left + 33));
    EXPECT_LE(right, at8 + 1);
    EXPECT_GE(right, at8 - 4);
}

TEST_F(GroupCtrl2Test, TheImageListsFollowTheLook)
{
    struct Case {
        const char* name;
        int style;
        int smallEntry;  // resource-id entry 6
        int normalSide;  // 0: no list
        int smallSide;
    };
    const Case cases[] = {
        {"touch", UNI_STYLE_TOUCH, 24605, 18, 16},
        {"classic", UNI_STYLE_CLASSIC, 24605, 18, 16},
        {"classic without the 16-pixel strip", UNI_STYLE_CLASSIC, 0, 18, 0},
        {"touch without the 16-pixel strip", UNI_STYLE_TOUCH, 0, 18, 0},
    };
    SetCommandImage(33301, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUniOption(UNI_OPTION_STYLE, c.style);
        SetUniResourceId(6, c.smallEntry);
        CGroupCtrl2 control;
        ASSERT_TRUE(uitest::TakeOverOwnerDrawnButton(control, parent, kId + 1, RECT{220, 10, 320, 200}));
        control.LoadGroupMenu(kEmptyHeader, &parent);
        Pump();
        EXPECT_EQ(control.m_images.GetImageSize().cy, c.normalSide);
        EXPECT_EQ(control.m_smallImages.GetImageSize().cy, c.smallSide);
        // The image of 33301 left in its row, something other than the fill.
        const CRect row = control.GetItem(2)->rect;
        int ink = 0;
        for (int y = row.top + 4; y < row.top + 4 + 18; ++y)
            for (int x = row.left + 5; x < row.left + 5 + 18; ++x)
                if (platform::gui::WindowPixel(control.m_hWnd, x, y) != 0xF4FFEA) ++ink;
        EXPECT_GT(ink, 10);
        control.DestroyWindow();
    }
}

} // namespace
