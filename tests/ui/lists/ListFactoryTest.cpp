// The markup list as the control factory makes it from a dialog template (61170: a column strip,
// then a list view): the list object, its style and images, the strip joined to it and kept in
// step with a divider drag and a horizontal scroll; the list class by list style, also for an
// owner-data list view (61171). And the lists as staff see them on a settings page in the touch
// look at a small screen size, written to markup-list-sample.png, extended-list-sample.png and
// owner-data-list-sample.png in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "foundation/gui/ListFontSettings.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/TestDialog.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/lists/CColumnWnd.h"
#include "ui/lists/CNewListCtrl3.h"
#include "ui/lists/CNewListCtrl5.h"
#include "ui/lists/CNewListCtrl6.h"
#include "ui/lists/ListRowHeight.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/ParentBackground.h"
#include "ui/theme/UniTables.h"

namespace {

using uitest::TestDialog;

constexpr UINT kListDialog = 61170, kOwnerDataDialog = 61171;
// Both templates use the same ids, so one test body can look up the strip and the list in either
// dialog.
constexpr int kStripId = 3101, kListId = 3102;

// Installs the control factory for the length of each test, so that dialogs created in it get
// their control objects from the factory, and takes it out again so that later tests do not
// inherit it. The static helpers fetch those objects, read widths in a form that can be compared,
// and build and photograph the sample pages.
class ListFactoryTest : public uitest::UiTest {
protected:
    ListFactoryTest() { InstallControlFactory(); }
    ~ListFactoryTest() override { SetControlFactory(nullptr); }

    template <class Control>
    static Control* Object(const TestDialog& dialog, int id)
    {
        // Looks up just an object already attached to the window, without making a temporary
        // wrapper. Null therefore means that the control has no object or one of another class; a
        // class derived from Control is accepted.
        return dynamic_cast<Control*>(CWnd::FromHandlePermanent(dialog.Item(id)));
    }
    static std::vector<int> StripWidths(const CColumnWnd& strip, int count)
    {
        // The range is copied without a check, so count must not exceed the size of m_widths.
        return std::vector<int>(strip.m_widths.begin(), strip.m_widths.begin() + count);
    }
    static std::vector<int> ListWidths(CListCtrl& list, int count)
    {
        std::vector<int> widths;
        for (int i = 0; i < count; ++i) widths.push_back(list.GetColumnWidth(i));
        return widths;
    }

    // The sample pages' list: the factory's list with check boxes and three columns, the first
    // taking the spare width, captioned on its strip.
    template <class List>
    static List* SampleList(const TestDialog& dialog)
    {
        auto* list = Object<List>(dialog, kListId);
        auto* strip = Object<CColumnWnd>(dialog, kStripId);
        // A fatal assertion cannot be used in a function that returns a value, so null is handed
        // back for the caller to assert on.
        if (!list || !strip) return nullptr;
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES);
        // The count is passed on to the strip as well, so the captions below have columns to go
        // to.
        list->SetColumnCount(3);
        // These are inputs to the fitting, not the widths on screen; ShowSample sends the message
        // that fits the columns, so widths are compared after it.
        list->m_baseWidths = {150, 70, 110};
        list->m_stretchColumn = 0;
        // \xE4 is the single byte for ä. A hex escape takes in every hex digit behind it, so a
        // following letter from a to f would need the string to be split.
        strip->SetColumnText(0, "<b>Ger\xE4t");
        strip->SetColumnText(1, "Minuten");
        strip->SetColumnText(2, "Auslastung");
        return list;
    }
    // The list's columns fitted, the dialog shown and written to the build folder.
    void ShowSample(TestDialog& dialog, CListCtrl& list, const char* name)
    {
        // Sent before the dialog is shown, so the first painting already has the fitted widths.
        // Pump then handles the waiting paint messages before the picture is taken.
        list.SendMessage(WM_LIST_REFIT, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
        dialog.ShowWindow(SW_SHOW);
        host.Pump();
        EXPECT_TRUE(platform::gui::WriteWindowPng(dialog.m_hWnd, std::string(VEK_BINARY_DIR) + "/" + name));
    }
    // Whether the colour shows anywhere on the list's window.
    static bool Shows(const CWnd& list, COLORREF color)
    {
        // The whole window is searched, frame included, as WindowPixel counts from the window's
        // corner. The comparison is exact, so a shade blended at the edge of a letter does not
        // count as the colour.
        RECT window{};
        ::GetWindowRect(list.m_hWnd, &window);
        for (int y = 0; y < window.bottom - window.top; ++y)
            for (int x = 0; x < window.right - window.left; ++x)
                if (platform::gui::WindowPixel(list.m_hWnd, x, y) == color) return true;
        return false;
    }
};

TEST_F(ListFactoryTest, AListViewBecomesAMarkupListWithTheStripBeforeItInStep)
{
    TestDialog dialog(kListDialog);
    // Set before Create, because the factory makes the list while the dialog is being created and
    // the list takes the flag over from it.
    dialog.m_pageFlag = TRUE;
    ASSERT_TRUE(dialog.Create(kListDialog));
    dialog.ShowWindow(SW_SHOW);
    host.Pump();

    auto* list = Object<CNewListCtrl3>(dialog, kListId);
    auto* strip = Object<CColumnWnd>(dialog, kStripId);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(list->m_autoDelete);
    EXPECT_TRUE(list->m_pageFlag) << "the dialog's page flag";
    EXPECT_TRUE(list->GetStyle() & LVS_SHOWSELALWAYS);
    EXPECT_EQ(list->GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES),
              LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    ASSERT_NE(list->m_smallImages.GetSafeHandle(), nullptr) << "the theme's list images";
    // Compared by address: the control has to hand back the list's own member, not another object
    // around the same handle.
    EXPECT_EQ(list->GetImageList(LVSIL_SMALL), &list->m_smallImages);
    EXPECT_EQ(dialog.m_listControlId, kListId);
    EXPECT_EQ(list->m_columnWnd, strip);
    // A rectangle's bottom is the first pixel row outside it, so equal values put the strip
    // directly under the list, with neither gap nor overlap.
    const RECT view = dialog.ItemRect(kListId), under = dialog.ItemRect(kStripId);
    EXPECT_EQ(under.top, view.bottom) << "the strip waited for the list and moved under it";
    EXPECT_EQ(under.left, view.left);
    EXPECT_EQ(under.right, view.right);

    list->SetColumnCount(3);
    EXPECT_EQ(strip->m_columnCount, 3);
    // The columns take 750 pixels, and still 710 after the drag. They have to be wider than the
    // list, or the scrolling below would have nowhere to go and the position would stay 0.
    for (int i = 0; i < 3; ++i) list->SetColumnWidth(i, 250);
    for (int row = 0; row < 3; ++row) list->InsertItem(row, "Zeile");
    host.Pump();

    CHeaderCtrl* header = list->GetHeaderCtrl();
    RECT first{};
    header->GetItemRect(0, &first);
    // The divider is at the right edge of the first header item. The item's rectangle is in the
    // header's client coordinates while the mouse works in screen coordinates, hence the
    // conversion.
    POINT divider{first.right, (first.top + first.bottom) / 2};
    header->ClientToScreen(&divider);
    // Pressed, moved and released as a user would do it: 40 pixels to the left makes the first
    // column 250 - 40 = 210, and the other two keep 250.
    host.MouseDown(divider);
    host.MoveMouse(POINT{divider.x - 40, divider.y});
    host.MouseUp(POINT{divider.x - 40, divider.y});
    EXPECT_EQ(ListWidths(*list, 3), (std::vector<int>{210, 250, 250}));
    EXPECT_EQ(StripWidths(*strip, 3), ListWidths(*list, 3)) << "the divider drag's widths";
    EXPECT_TRUE(list->m_userSized);

    // SB_LINEDOWN has the same value as SB_LINERIGHT, so each message is one step to the right.
    // The distance is left open; what counts is that the list moved and the strip has the same
    // offset.
    list->SendMessage(WM_HSCROLL, SB_LINEDOWN);
    list->SendMessage(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_GT(list->GetScrollPos(SB_HORZ), 0);
    EXPECT_EQ(strip->m_scrollOffset, list->GetScrollPos(SB_HORZ)) << "the strip scrolls with the list";
    dialog.DestroyWindow();  // both objects go with their windows
}

TEST_F(ListFactoryTest, TheListStyleChoosesTheListClassAndTheStripJoinsItAlways)
{
    enum Made { markup, extended, ownerData };
    struct Case {
        int style;
        UINT dialog;
        Made made;
    };
    // The class depends on both the style and the template. Style 2 gives the owner-data class on
    // the owner-data template and the extended class on the ordinary one, while style 1 gives the
    // extended class on either.
    const Case cases[] = {
        {0, kListDialog, markup},
        {1, kListDialog, extended},
        {2, kListDialog, extended},
        {1, kOwnerDataDialog, extended},
        {2, kOwnerDataDialog, ownerData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", dialog " << c.dialog);
        // Option 1 is the list style. It has to be set before the dialog is created, since the
        // factory chooses the class at that moment.
        SetUniOption(1, c.style);
        TestDialog dialog(c.dialog);
        dialog.m_pageFlag = TRUE;
        ASSERT_TRUE(dialog.Create(c.dialog));
        auto* strip = Object<CColumnWnd>(dialog, kStripId);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(dialog.ItemRect(kStripId).top, dialog.ItemRect(kListId).bottom) << "the strip under its list";
        auto* list = Object<CNewListCtrl3>(dialog, kListId);
        switch (c.made) {
        case ownerData: {
            auto* owner = Object<CNewListCtrl6>(dialog, kListId);
            ASSERT_NE(owner, nullptr);
            EXPECT_TRUE(owner->m_autoDelete);
            EXPECT_TRUE(owner->m_pageFlag);
            EXPECT_EQ(owner->m_columnWnd, strip);
            EXPECT_FALSE(owner->GetStyle() & WS_BORDER);
            EXPECT_TRUE(owner->GetExtendedStyle() & LVS_EX_GRIDLINES);
            owner->SetColumnCount(3);
            EXPECT_EQ(strip->m_columnCount, 3);
            strip->SetColumnText(0, "Name");
            // Goes from three columns back to one without a caption, so both the count and the
            // text "Name" have to change on the strip too.
            owner->ResetColumns();
            EXPECT_EQ(strip->m_columnCount, 1) << "the strip kept in step";
            EXPECT_EQ(strip->GetColumnText(0), "");
            break;
        }
        case markup:
            ASSERT_NE(list, nullptr);
            // The extended class derives from the markup class, so the lookup as CNewListCtrl3
            // succeeds for both. Only this failing cast tells that the plain markup list was made.
            EXPECT_EQ(dynamic_cast<CNewListCtrl5*>(list), nullptr);
            break;
        case extended:
            ASSERT_NE(dynamic_cast<CNewListCtrl5*>(list), nullptr);
            break;
        }
        // For the markup and extended cases the assertions above have already ruled out null. The
        // owner-data case has made its own checks and may come here without a CNewListCtrl3.
        if (list) {
            EXPECT_TRUE(list->m_autoDelete);
            EXPECT_TRUE(list->m_pageFlag);
            EXPECT_EQ(list->m_columnWnd, strip);
            EXPECT_TRUE(list->GetExtendedStyle() & LVS_EX_FULLROWSELECT);
            EXPECT_EQ(list->GetImageList(LVSIL_SMALL), &list->m_smallImages);
        }
        EXPECT_EQ(dialog.m_listControlId, kListId);
        dialog.DestroyWindow();
    }
}

TEST_F(ListFactoryTest, AMarkupListInTheTouchLookAtASmallScreen)
{
    // The theme and the style are set before the dialog is created, so the list is made and
    // painted in this look from the start.
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    TestDialog dialog(kListDialog);
    ASSERT_TRUE(dialog.Create(kListDialog));
    auto* list = SampleList<CNewListCtrl3>(dialog);
    ASSERT_NE(list, nullptr);
    auto* strip = Object<CColumnWnd>(dialog, kStripId);
    struct Row {
        const char* cells[3];
        int image;
    };
    // The percentages run from -35 to 150, so that both bar colours looked for below turn up.
    const Row rows[] = {
        {{"<group>Sonnenb\xE4nke", "", ""}, 9},
        {{"<tab>Sonnenbank 1", "<b>12", "<proz>80"}, 3},
        {{"<tab>Sonnenbank 2", "<red>0", "<proz>-35"}, 3},
        {{"<line>", "", ""}, -1},
        {{"<subgroup>Getr\xE4nke", "", ""}, -1},
        {{"Zapfhahn", "<green>5", "<proz>1"}, 4},
        {{"<b>Kabine 3", "<blue>20", "<proz>150"}, 5},
    };
    int index = 0;
    for (const Row& r : rows) {
        // InsertItem takes the first cell only. The others are subitems of a row that must already
        // exist, so their texts follow one by one.
        list->InsertItem(LVIF_TEXT | LVIF_IMAGE, index, r.cells[0], 0, 0, r.image, 0);
        for (int c = 1; c < 3; ++c) list->SetItemText(index, c, r.cells[c]);
        ++index;
    }
    list->SetCheck(1, TRUE);
    list->SetCheck(5, TRUE);
    // The selection and the drop mark go on different rows, 2 and 5, so neither can paint over the
    // colour the other is checked by.
    list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(5, LVIS_DROPHILITED, LVIS_DROPHILITED);
    ShowSample(dialog, *list, "markup-list-sample.png");

    // Shows searches the whole list, so these checks tell that a colour was painted, not in which
    // row or cell.
    EXPECT_TRUE(Shows(*list, list->m_groupColor)) << "the group band";
    EXPECT_TRUE(Shows(*list, CNewListCtrl3::kPositiveBar));
    EXPECT_TRUE(Shows(*list, CNewListCtrl3::kNegativeBar));
    EXPECT_TRUE(Shows(*list, list->m_selectionColor)) << "the selected row";
    EXPECT_TRUE(Shows(*list, CNewListCtrl3::kDropLine)) << "the drop target";
    CRect client;
    list->GetClientRect(&client);
    int sum = 0;
    for (int i = 0; i < 3; ++i) sum += list->GetColumnWidth(i);
    // The base widths alone add up to 150 + 70 + 110 = 330, which would match only a client area
    // 349 pixels wide. At another width the check needs the fitting to have changed them.
    EXPECT_EQ(sum, client.Width() - 17 - 2) << "the columns fill the list, the stretch column taking the rest";
    EXPECT_EQ(StripWidths(*strip, 3), ListWidths(*list, 3));
}

TEST_F(ListFactoryTest, AnExtendedListInTheTouchLookAtTheTerminalsListFont)
{
    // Keeps the shared list fonts and puts them back in the destructor, so they are restored even
    // when a failed assertion leaves the test early. The member initialisers run before the
    // constructor's body, so the old settings are saved before both fonts are overwritten.
    struct TerminalListFonts {
        ListFontSetting item = ItemListFont(), ownerData = OwnerDataListFont();
        TerminalListFonts() { ItemListFont() = OwnerDataListFont() = ListFontSetting{100, 9}; }
        ~TerminalListFonts()
        {
            ItemListFont() = item;
            OwnerDataListFont() = ownerData;
        }
    } fonts;
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    // Style 2 on the ordinary template gives the extended class, which SampleList needs for its
    // lookup as CNewListCtrl5.
    SetUniOption(1, 2);
    TestDialog dialog(kListDialog);
    ASSERT_TRUE(dialog.Create(kListDialog));
    auto* list = SampleList<CNewListCtrl5>(dialog);
    ASSERT_NE(list, nullptr);
    // Set before the rows get their check states, because one of them is 2, a third state beside 0
    // and 1.
    list->m_threeState = TRUE;
    // A COLORREF holds blue in its high byte: 0xF4EEE6 is red E6, green EE and blue F4, a light
    // bluish tone.
    list->m_columnBackgrounds[1] = 0xF4EEE6;
    list->m_columnTextColors[1] = 0x6E3C14;
    struct Row {
        const char* cells[3];
        int image;
        int check;
    };
    const Row rows[] = {
        {{"<b>Sonnenb\xE4nke", "", ""}, 9, 0},
        {{"<tab>Sonnenbank 1", "<b>12", "<proz>80"}, 3, 1},
        {{"<tab>Sonnenbank 2", "<red>0", "<proz>-35"}, 3, 2},
        {{"<tab><strike>Kabine 3", "<gray>20", "<proz>0"}, 5, 0},
        {{"<green>Zapfhahn", "<blue>5", "<proz>250"}, 4, 1},
    };
    int index = 0;
    for (const Row& r : rows) {
        list->InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, index, r.cells[0], 0, 0, r.image, 100 + index);
        for (int c = 1; c < 3; ++c) list->SetItemText(index, c, r.cells[c]);
        list->SetCheckState(index, r.check);
        ++index;
    }
    list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(4, LVIS_DROPHILITED, LVIS_DROPHILITED);
    ShowSample(dialog, *list, "extended-list-sample.png");

    CRect row;
    list->GetItemRect(0, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.Height(), CalcListRowHeight()) << "the dialog measures the rows";
    EXPECT_TRUE(Shows(*list, CNewListCtrl5::kPositiveBar));
    EXPECT_TRUE(Shows(*list, CNewListCtrl5::kNegativeBar));
    EXPECT_TRUE(Shows(*list, 0xF4EEE6)) << "the column's background";
    RECT window{};
    ::GetWindowRect(list->m_hWnd, &window);
    CRect second;
    // Row 2 is the selected row and column 1 has a background of its own, so this cell shows which
    // of the two colours wins.
    list->GetSubItemRect(2, 1, LVIR_BOUNDS, second);
    // One pixel in from the left and two down lies close to the cell's corner, so a fill that
    // began further right would be noticed. The point then goes by way of the screen, because the
    // cell's rectangle counts from the client area and WindowPixel from the window's corner.
    POINT inside{second.left + 1, second.top + 2};
    list->ClientToScreen(&inside);
    EXPECT_EQ(platform::gui::WindowPixel(list->m_hWnd, inside.x - window.left, inside.y - window.top),
              list->m_selectionColor)
        << "the selection fills a later column from its left edge";
    dialog.DestroyWindow();
}

TEST_F(ListFactoryTest, AnOwnerDataListInTheTouchLookAtTheTerminalsListFont)
{
    // Has to be a copy, because OwnerDataListFont gives access to the setting itself, which the
    // next line overwrites.
    const ListFontSetting saved = OwnerDataListFont();
    OwnerDataListFont() = ListFontSetting{100, 9};
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    // The owner-data class needs both this style and the owner-data template; with style 1 the
    // same template gives the extended list.
    SetUniOption(1, 2);
    TestDialog dialog(kOwnerDataDialog);
    ASSERT_TRUE(dialog.Create(kOwnerDataDialog));
    auto* list = Object<CNewListCtrl6>(dialog, kListId);
    auto* strip = Object<CColumnWnd>(dialog, kStripId);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(strip, nullptr);
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES);
    list->m_hasCheckBoxes = TRUE;
    list->m_threeState = TRUE;
    list->m_textTags = TRUE;
    list->m_ratingColumn = 1;
    list->m_imageColumn = 2;
    list->m_strikeColumn = 0;
    list->SetColumnCount(3);
    list->SetColumnCaption(0, "Ger\xE4t");
    strip->SetColumnText(0, "<b>Ger\xE4t");
    strip->SetColumnText(1, "Bewertung");
    strip->SetColumnText(2, "Zustand");
    list->m_columnBackgrounds[2] = 0xF4EEE6;
    struct Row {
        const char* cells[3];
        int image, second;
        DWORD flags;
        COLORREF color;
    };
    // The flags combine single bits with two shifted numbers. The third row is struck out, with 3
    // in the colour field and 2 in the check field. The last member is a full colour, kept apart
    // from the flags.
    const Row rows[] = {
        {{"Sonnenbank 1", "3", "frei"}, 3, 4, kRowBold | (1u << kRowCheckShift), 0},
        {{"Sonnenbank 2", "2<green>gut", "belegt"}, 3, 5, kRowIndented, 0},
        {{"Kabine 3", "1", "<red>gesperrt"}, 5, 6, kRowStruckOut | (3u << kRowColorShift) | (2u << kRowCheckShift), 0},
        {{"Zapfhahn", "3", "frei"}, 4, 4, 0, 0x9FD8F6},
        {{"Getr\xE4nke", "0", "leer"}, 9, 0, 9u << kRowColorShift, 0},
    };
    for (const Row& r : rows) {
        const int at = list->AddRow(r.cells[0], r.image, 0);
        // The columns, images and colours are indexed by stored row, while SetRowFlags and
        // SelectRow take the list's own row. Nothing is sorted here, so both run from 0 to 4, but
        // the translation keeps the loop right for a sorted list too.
        const int stored = list->m_rows.GetStoredRow(at);
        // An owner-data list view keeps no cell texts itself, so they are written into the list's
        // row store instead of going through SetItemText.
        for (int c = 1; c < 3; ++c) list->m_rows.m_columns.GetAt(c)->SetAt(stored, r.cells[c]);
        list->m_rows.m_secondImages.SetAt(stored, static_cast<uint32_t>(r.second));
        list->m_rows.m_rowColors.SetAt(stored, r.color);
        list->SetRowFlags(at, r.flags);
    }
    list->SetColumnWidths(nullptr);
    list->SelectRow(1);
    // Row 3 is also the row with its own colour, so the drop mark must leave some of that colour
    // visible for the check below.
    list->SetItemState(3, LVIS_DROPHILITED, LVIS_DROPHILITED);
    ShowSample(dialog, *list, "owner-data-list-sample.png");

    CRect row;
    list->GetItemRect(0, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.Height(), CalcListRowHeight()) << "the dialog measures the rows";
    EXPECT_TRUE(Shows(*list, 0x9FD8F6)) << "the row's own colour";
    EXPECT_TRUE(Shows(*list, 0xF4EEE6)) << "the column's background";
    EXPECT_TRUE(Shows(*list, list->m_selectionColor));
    EXPECT_TRUE(Shows(*list, CNewListCtrl6::kDropLine)) << "the drop target";
    // If the two colours were equal, a strip with nothing but its background painted would pass
    // the next check.
    ASSERT_NE(strip->m_lineColor, strip->m_background);
    EXPECT_TRUE(Shows(*strip, strip->m_lineColor)) << "the strip under the list stays painted after the font change";
    EXPECT_EQ(StripWidths(*strip, 3), ListWidths(*list, 3));
    dialog.DestroyWindow();
    OwnerDataListFont() = saved;
}

} // namespace
