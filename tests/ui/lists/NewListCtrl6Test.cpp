// The owner-data list on the off-screen host: its rows fed into the row store and shown through
// the display order; column widths from character counts, the header-click sort, the type-ahead
// search, rows drawn by DrawItem into pictures and compared with composed ones (the flag word,
// tags, own row colours), the check states, the notices and the right click with the parent's own
// menu, the rows the view asks for after sorting many, and what positions outside the rows give.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ListFontSettings.h"
#include "platform/Exceptions.h"
#include "tests/ui/lists/MarkupListSupport.h"
#include "ui/controls/CheckImages.h"
#include "ui/lists/CColumnWnd.h"
#include "ui/lists/ColumnSort.h"
#include "ui/lists/CNewListCtrl6.h"
#include "ui/lists/ListRowHeight.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// The values are bits: bold and struck combine to 3, and Text tests them one by one.
enum Face { normal = 0, bold = 1, struck = 2, boldStruck = 3 };


class NewListCtrl6Test : public uitest::RowPictureTest {
protected:
    static constexpr int kFontSize = 100;  // the terminal's owner-data list font

    NewListCtrl6Test()
    {
        OwnerDataListFont() = ListFontSetting{kFontSize, 9};
        // The handler already installed is copied and called at the end of the new one, so the
        // notices it deals with still reach it. Replacing it outright would cut the list off from
        // them.
        const auto keep = parent.onMessage;
        parent.onMessage = [this, keep](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            // The menu message is recorded and answered here; it does not go on to the earlier
            // handler.
            if (message == CNewListCtrl6::kMenuMessage) {
                posted.push_back(uitest::Posted{message, wParam, lParam});
                return true;
            }
            if (message == WM_NOTIFY) {
                // NMHDR is the first member of the structure, so its code can be read for whatever
                // notice arrives. The item is read only once the code has matched. The row is
                // noted in passing, and the message then goes on to be answered as usual.
                const auto* info = reinterpret_cast<const NMLVDISPINFOA*>(lParam);
                if (info->hdr.code == LVN_GETDISPINFOA) asked.push_back(info->item.iItem);
            }
            return keep(message, wParam, lParam, result);
        };
    }

    // An owner-data list view taken over by the list as the control factory does it.
    void MakeList(DWORD exStyle = 0, DWORD style = LVS_OWNERDRAWFIXED, int listHeight = kListHeight)
    {
        ::CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | style, 10, 10,
                         kListWidth, listHeight, parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kListId)),
                         nullptr, nullptr);
        // The extended style is set before the list takes the window over, so that SubclassList
        // finds the check boxes already there and sets m_hasCheckBoxes.
        if (exStyle) ::SendMessage(::GetDlgItem(parent.m_hWnd, kListId), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle);
        // A failing ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(list.SubclassList(kListId, &parent));
        host.Pump();
        CRect client;
        list.GetClientRect(&client);
        width = client.Width();
        height = client.Height();
    }
    // columns of the width, one row per entry, its cells from column 0 on.
    void FillRows(int columnWidth, std::initializer_list<std::vector<const char*>> rows)
    {
        // The first row decides the number of columns. Each row needs at least one cell and must
        // not have more than the first.
        list.SetColumnCount(rows.size() ? static_cast<int>(rows.begin()->size()) : 1);
        for (int c = 0; c < list.m_columnCount; ++c) list.SetColumnWidth(c, columnWidth);
        for (const auto& cells : rows) {
            const int at = list.AddRow(cells[0], -1, 0);
            // AddRow answers with a position in the display order, while the column data is
            // addressed by stored row. Using the position directly would fill the wrong row as
            // soon as the two differ.
            const int stored = list.m_rows.GetStoredRow(at);
            for (size_t c = 1; c < cells.size(); ++c) list.m_rows.m_columns.GetAt(static_cast<int>(c))->SetAt(stored, cells[c]);
        }
        host.Pump();
    }
    std::vector<CString> Shown(int column = 0)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetCellText(row, column));
        return texts;
    }
    CRect Part(int row, int column, int code) { return PartOf(list, row, column, code); }
    void ClickHeader(int column)
    {
        RECT caption{};
        list.GetHeaderCtrl()->GetItemRect(column, &caption);
        POINT p{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
        list.GetHeaderCtrl()->ClientToScreen(&p);
        // Moves the time on by a second, so that two header clicks in a row don't count as a
        // double click.
        clock.Advance(1000);
        host.Click(p);
        host.Pump();
    }
    // A cell's text as the list draws it.
    static void Text(CDC& dc, const char* text, const CRect& area, COLORREF color, int face = normal)
    {
        uitest::DrawCellText(dc, text, area, color, kFontSize, face & bold, face & struck);
    }
    // The picture size the list is expected to use: the nominal one for the font size, or the text
    // height if that is larger.
    int ImageSize() const
    {
        TEXTMETRIC metrics{};
        GetFontMetrics(metrics, kFontSize, GetDefaultFontFace());
        return std::max(ListImageSize(kFontSize), static_cast<int>(metrics.tmHeight));
    }
    // For an average character width of 7 and a picture size of 20 this is max(3, 5) = 5. The
    // width is a shared value stored when the row height is calculated, so ask for the gap after
    // the list has been made.
    int Gap() const { return std::max(ListAverageCharWidth() / 2, ImageSize() / 4); }

    uitest::SavedListFonts savedFonts;
    std::vector<int> asked;  // the rows of the view's LVN_GETDISPINFOA
    CNewListCtrl6 list;
};

TEST_F(NewListCtrl6Test, SubclassListSetsTheOwnerDataStylesAndTheRowsAreMeasured)
{
    MakeList(LVS_EX_CHECKBOXES);
    EXPECT_TRUE(list.GetStyle() & LVS_OWNERDATA);
    // MakeList does not pass this style; it comes from SubclassList.
    EXPECT_TRUE(list.GetStyle() & LVS_SHOWSELALWAYS);
    const DWORD wanted = LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT;
    EXPECT_EQ(list.GetExtendedStyle() & wanted, wanted);
    EXPECT_TRUE(list.m_hasCheckBoxes);
    EXPECT_TRUE(list.m_repaintWhileDragging);
    EXPECT_EQ(list.m_sortColumn, -1);
    FillRows(100, {{"a"}, {"b"}});
    EXPECT_EQ(list.GetItemCount(), 2) << "the view's count is the store's";
    EXPECT_EQ(Part(0, 0, LVIR_BOUNDS).Height(), CalcListRowHeight()) << "the reflected WM_MEASUREITEM";

    // The font handle sent is the one the list already has. It is the WM_SETFONT message that
    // makes the row height be asked for again, and the answer then follows the changed setting.
    OwnerDataListFont().pointSize = 140;
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(list.m_font.GetSafeHandle()), FALSE);
    host.Pump();
    EXPECT_EQ(Part(0, 0, LVIR_BOUNDS).Height(), CalcListRowHeight()) << "a new font asks for the row height again";
}

TEST_F(NewListCtrl6Test, ColumnWidthsCountAverageCharactersAndFitWithAScrollBarKeptFree)
{
    struct Case {
        const char* name;
        DWORD exStyle;
        std::vector<int> characters;  // empty: AutoSizeColumns
        std::vector<int> base;
    };
    // At 7 pixels a character, 20 characters are 140; column 0 gets 30 more and another 20 with
    // check boxes. The second column's 10 characters are 70, with 14 more.
    const Case cases[] = {
        {"check boxes", LVS_EX_CHECKBOXES, {20}, {190}},
        {"none", 0, {20}, {170}},
        {"two columns", 0, {20, 10}, {170, 84}},
        // the longest cell 13 x 7 + 5 over the caption 4 x 7 + 25; the strip's caption and "XX" 9 x 7 + 5
        {"sized by their texts", LVS_EX_CHECKBOXES, {}, {96 + 20, 68}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeList(c.exStyle);
        CColumnWnd strip;
        strip.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 100, 10), &parent, 77);
        list.SetColumnWindow(&strip);
        FillRows(50, {{"Sonnenbank 12", "x"}, {"Bank", ""}});
        list.SetColumnCount(static_cast<int>(c.base.size()));
        list.AddRow("Sonnenbank 12", -1, 0);
        list.SetColumnCaption(0, "Name");
        if (c.base.size() > 1) strip.SetColumnText(1, "Minuten");
        // Fixed just before the widths are computed, since measuring the list stores the real
        // font's value here. It makes the expected numbers independent of the installed font.
        ListAverageCharWidth() = 7;
        list.SetColumnWidths(c.characters.empty() ? nullptr : &c.characters);
        // The base widths stay as computed; the spare width goes to the actual width of the
        // stretch column and is not written back here.
        EXPECT_EQ(list.m_baseWidths, c.base);
        EXPECT_EQ(list.m_stretchColumn, 0);
        int sum = 0;
        for (int i = 0; i < list.m_columnCount; ++i) sum += list.GetColumnWidth(i);
        // The width of a vertical scroll bar and 2 more pixels stay free, so a scroll bar that
        // appears later does not cover the last column.
        EXPECT_EQ(sum, width - ::GetSystemMetrics(SM_CXVSCROLL) - 2) << "column 0 takes the spare width";
        EXPECT_EQ(strip.m_widths[0], list.GetColumnWidth(0));
        // The next case creates a window with the same control id, and MakeList finds it by that
        // id, so the old one has to be gone first.
        list.DestroyWindow();
    }
}

TEST_F(NewListCtrl6Test, HeaderClickSortsTheDisplayOrderByTheColumnsKind)
{
    struct Case {
        int kind;
        std::vector<const char*> cells;
        std::vector<CString> sorted;
    };
    // The cells are picked so that a wrong comparison shows: by character code "anna" would come
    // after "Carl", and as text "100" would come before "9".
    const Case cases[] = {
        {kSortText, {"Carl", "anna", "Bert"}, {"anna", "Bert", "Carl"}},
        {kSortNumber, {"10", "9", "100"}, {"9", "10", "100"}},
        {kSortNumberDescending, {"10", "9", "100"}, {"100", "10", "9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MakeList();
        list.SetColumnCount(2);
        list.SetColumnWidth(0, 60);
        list.SetColumnWidth(1, 120);
        for (const char* cell : c.cells) {
            const int at = list.AddRow("row", -1, 0);
            list.m_rows.m_columns.GetAt(1)->SetAt(list.m_rows.GetStoredRow(at), cell);
        }
        list.m_compareKinds[1] = c.kind;
        ClickHeader(1);
        EXPECT_EQ(list.m_sortColumn, 1);
        EXPECT_EQ(Shown(1), c.sorted);
        ClickHeader(1);
        EXPECT_EQ(Shown(1), c.sorted) << "a second click keeps the order: the direction is the kind's";
        // Sorting rearranges the display order and leaves the store alone, so stored row 0 still
        // holds the first cell that was added.
        EXPECT_EQ(list.m_rows.m_columns.GetAt(1)->GetAt(0), CString(c.cells[0])) << "the stored rows stay";
        list.DestroyWindow();
    }
}

TEST_F(NewListCtrl6Test, TypingSelectsTheNextRowWhoseSortColumnBeginsWithIt)
{
    MakeList();
    FillRows(150, {{"Anna"}, {"Bert"}, {"bernd"}, {"Carl"}});
    list.SetFocus();
    const auto type = [&](const char* text) {
        // A pause long enough for the typed prefix to start afresh; otherwise "b" followed by
        // "BERN" would be searched as one word.
        clock.Advance(2000);  // a new prefix
        host.Type(text);
        host.Pump();
        return list.GetSelectedRow();
    };
    EXPECT_EQ(type("c"), -1) << "no sort column yet: nothing is found";
    // Set directly, without a sort, so the rows keep the order they were added in and the expected
    // numbers can be read from FillRows.
    list.m_sortColumn = 0;
    EXPECT_EQ(type("b"), 1);
    // Bert is selected at this point but begins with "bert", so the search moves on to bernd in
    // row 2.
    EXPECT_EQ(type("BERN"), 2) << "without regard to case";
    EXPECT_EQ(type("x"), 2) << "no match keeps the selection";
    EXPECT_EQ(type("c"), 3);

    LVFINDINFOA find{};
    find.flags = LVFI_STRING | LVFI_WRAP;
    find.psz = "an";
    // The start index names the row before the first one examined, so -1 begins at row 0. From row
    // 2 on there is no text beginning with "an", and LVFI_WRAP has no effect on the answer.
    EXPECT_EQ(list.FindItem(&find, 1), -1) << "from row 2 on, no wrap-around";
    EXPECT_EQ(list.FindItem(&find, -1), 0);
    find.flags = LVFI_PARAM;
    EXPECT_EQ(list.FindItem(&find, -1), -1) << "only searches by string";
}

TEST_F(NewListCtrl6Test, TheFlagWordMakesCellsBoldStruckOutAndIndented)
{
    struct Case {
        const char* name;
        DWORD flags;
        int strikeColumn;
        int faces[3];
    };
    // Bit 0 makes the row bold, bit 1 strikes it out and 0x100 indents it. The strike column
    // limits the strike to one column, and -1 means all of them. Naming a column strikes nothing
    // by itself, as the plain case shows.
    const Case cases[] = {
        {"bold, struck in column 2, indented", 0x103, 2, {bold, bold, boldStruck}},
        {"struck in every column", 0x002, -1, {struck, struck, struck}},
        {"plain", 0x000, 1, {normal, normal, normal}},
    };
    MakeList();
    // Without strips there is no row image in column 0, so its text begins right after the indent
    // and the gap.
    list.m_smallStrip = list.m_largeStrip = 0;
    FillRows(100, {{"Null", "Eins", "Zwei"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.m_strikeColumn = c.strikeColumn;
        list.SetRowFlags(0, c.flags);
        EXPECT_EQ(list.IsRowIndented(0), (c.flags & kRowIndented) != 0);
        const auto drawn = DrawnRow(list, 0);
        const char* texts[] = {"Null", "Eins", "Zwei"};
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            CRect cell = Part(0, column, LVIR_BOUNDS);
            CRect text = cell;
            // The bounds of column 0 span the whole row, so the right edge is taken from the
            // label. An indented text starts a picture and two gaps in: 20 + 5 + 5 = 30 pixels for
            // a picture size of 20 and a gap of 5.
            if (column == 0) {
                text.right = Part(0, 0, LVIR_LABEL).right;
                cell = text;
                text.left += ((c.flags & kRowIndented) ? ImageSize() + Gap() : 0) + Gap();
            } else {
                text.DeflateRect(5, 0);
            }
            const auto expected = Composed([&](CDC& dc) {
                dc.FillSolidRect(&cell, kWhite);
                Text(dc, texts[column], text, list.m_textColor, c.faces[column]);
            });
            EXPECT_EQ(DifferenceIn(drawn, expected, cell), "");
        }
    }
}

TEST_F(NewListCtrl6Test, TextColourComesFromSelectionRowColourFlagIndexOrTag)
{
    struct Case {
        const char* name;
        DWORD flags;
        COLORREF rowColor;
        BOOL tags;
        const char* cell;
        UINT state;
        COLORREF ground, ink;
        const char* shown;
    };
    const COLORREF selection = 0x905020, selectedText = 0xF8F8F8;
    // The order of precedence is selection, own row colour, colour index, tag, default ink. The
    // index sits in the flag word from bit 2 up. A row colour of 0 means none. On an own colour
    // the ink is white if it is dark and the default if it is light, yet a tag is still removed
    // from the text. Tags are looked for as red, gray, green, and one colour is handled: in
    // "<gray>a<red>b" red is found first and "<gray>" stays as text.
    const Case cases[] = {
        {"index 9", 9 << 2, 0, FALSE, "Text", 0, kWhite, 0xC8C8C8, "Text"},
        {"index 1", 1 << 2, 0, FALSE, "Text", 0, kWhite, 0x0000A4, "Text"},
        {"index 5", 5 << 2, 0, FALSE, "Text", 0, kWhite, 0x830E5D, "Text"},
        {"a tag anywhere, every one removed", 0, 0, TRUE, "a<green>b<GREEN>c", 0, kWhite, 0x209000, "abc"},
        {"the first tag of red, gray, green", 0, 0, TRUE, "<gray>a<red>b", 0, kWhite, 0x0000A4, "<gray>ab"},
        {"the index before a tag", 3 << 2, 0, TRUE, "<red>x", 0, kWhite, 0x6E6E6E, "x"},
        {"tags off", 0, 0, FALSE, "<red>x", 0, kWhite, 0x141414, "<red>x"},
        {"a dark row colour", 1 << 2, 0x402000, TRUE, "<red>x", 0, 0x402000, kWhite, "x"},
        {"a light row colour", 0, 0xE0F0F0, FALSE, "x", 0, 0xE0F0F0, 0x141414, "x"},
        {"the list's own background is no row colour", 1 << 2, kWhite, FALSE, "x", 0, kWhite, 0x0000A4, "x"},
        {"selected", 1 << 2, 0x402000, FALSE, "x", ODS_SELECTED, selection, selectedText, "x"},
    };
    MakeList();
    list.m_selectionColor = selection;
    list.m_selectedTextColor = selectedText;
    FillRows(150, {{"a", ""}});
    // Column 1 is used because column 0 would add a row image and an indent.
    const CRect cell = Part(0, 1, LVIR_BOUNDS);
    CRect text = cell;
    text.DeflateRect(5, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.m_textTags = c.tags;
        // Row colours and cells are addressed by stored row, the flags below by display position.
        // With a single row both are 0.
        list.m_rows.m_rowColors.SetAt(0, c.rowColor);
        list.m_rows.m_columns.GetAt(1)->SetAt(0, c.cell);
        list.SetRowFlags(0, c.flags);
        const auto expected = Composed([&](CDC& dc) {
            dc.FillSolidRect(&cell, c.ground);
            Text(dc, c.shown, text, c.ink);
        });
        EXPECT_EQ(DifferenceIn(DrawnRow(list, 0, c.state), expected, cell), "");
    }
}

TEST_F(NewListCtrl6Test, RatingAndSecondImageColumnsDrawTheirPictures)
{
    MakeList();
    // Strip and column roles are set before the first paint, which loads the pictures.
    list.m_secondStrip = 24634;
    list.m_ratingColumn = 1;
    list.m_imageColumn = 2;
    // The leading digit of a rating cell is the number of pictures, and what follows is its text:
    // "2gut" gives two pictures and "gut".
    FillRows(90, {{"a", "2gut", "x"}});
    list.m_rows.m_secondImages.SetAt(0, 5);  // image 4
    const auto drawn = DrawnRow(list, 0);
    ASSERT_NE(list.m_ratingImages.GetSafeHandle(), nullptr);
    ASSERT_NE(list.m_secondImages.GetSafeHandle(), nullptr);
    const int size = ImageSize(), gap = Gap();
    const CRect rating = Part(0, 1, LVIR_BOUNDS), second = Part(0, 2, LVIR_BOUNDS);
    const auto expected = Composed([&](CDC& dc) {
        dc.FillSolidRect(&rating, kWhite);
        const int top = rating.top + (rating.Height() - size) / 2;
        list.m_ratingImages.DrawRepeated(&dc, 0, ILD_TRANSPARENT, 2, rating.left + gap, top);
        // With a size of 20 and a gap of 5 the text starts 40 + 10 + 5 = 55 pixels into the cell.
        Text(dc, "gut", CRect(rating.left + 2 * size + 2 * gap + 5, rating.top, rating.right - 5, rating.bottom),
             list.m_textColor);
        dc.FillSolidRect(&second, kWhite);
        // Unlike the rating pictures, this one starts at the cell's left edge with no gap before
        // it; the text follows one picture and a gap in.
        list.m_secondImages.Draw(&dc, 4, CPoint(second.left, second.top + (second.Height() - size) / 2), ILD_TRANSPARENT);
        Text(dc, "x", CRect(second.left + size + gap, second.top, second.right - 5, second.bottom), list.m_textColor);
    });
    EXPECT_EQ(DifferenceIn(drawn, expected, rating), "");
    EXPECT_EQ(DifferenceIn(drawn, expected, second), "");

    list.SetRowFlags(0, 3 << 2);  // grey: the grey picture
    const auto grey = Composed([&](CDC& dc) {
        dc.FillSolidRect(&rating, kWhite);
        list.m_ratingImages.DrawRepeated(&dc, 1, ILD_TRANSPARENT, 2, rating.left + gap, rating.top + (rating.Height() - size) / 2);
    });
    // The comparison stops after the second picture, because the grey index recolours the text as
    // well and the composed picture leaves the text out.
    CRect pictures = rating;
    pictures.right = rating.left + gap + 2 * size;
    EXPECT_EQ(DifferenceIn(DrawnRow(list, 0), grey, pictures), "");
}

TEST_F(NewListCtrl6Test, CheckStatesStepAndTheViewSeesTheCheckedImage)
{
    rowHeight = 30;
    MakeList(LVS_EX_CHECKBOXES);
    FillRows(200, {{"Anna"}, {"Bert"}});
    struct Case {
        BOOL threeState;
        std::vector<int> steps;
    };
    const Case cases[] = {{TRUE, {1, 2, 0, 1}}, {FALSE, {1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threeState);
        list.m_threeState = c.threeState;
        // Puts the row back to a known start, as the previous case ends in state 1.
        list.SetCheckState(0, 0);
        for (int expected : c.steps) {
            list.ToggleCheck(0);
            EXPECT_EQ(list.GetCheckState(0), expected);
            // The view knows two state images, 1 for unchecked and 2 for checked, so the states 1
            // and 2 of the list both appear as checked.
            EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(expected ? 2 : 1))
                << "LVN_GETDISPINFOA's state image";
        }
    }
    list.SetCheckState(1, 7);
    EXPECT_EQ(list.GetCheckState(1), 2) << "held to 0..2";
    // The check state lives in the row's flag word, shifted up by kRowCheckShift; comparing the
    // whole word also shows that no other bit was set.
    EXPECT_EQ(list.m_rows.m_rowFlags.GetAt(1), 2u << kRowCheckShift);

    // A click on the square steps the state; beside it nothing changes.
    list.m_threeState = TRUE;
    list.SetCheckState(0, 0);
    const CRect bounds = Part(0, 0, LVIR_BOUNDS);
    const int top = bounds.top + (bounds.Height() - list.m_checkSize) / 2;
    clock.Advance(1000);
    host.Click(OnScreen(list, bounds.left + 2, top + 2));
    EXPECT_EQ(list.GetCheckState(0), 1);
    clock.Advance(1000);
    // Three pixels past the square's width: the click still lands in the row but must leave the
    // state alone.
    host.Click(OnScreen(list, bounds.left + list.m_checkSize + 3, top + 2));
    EXPECT_EQ(list.GetCheckState(0), 1);
    // Writing the flag word replaces all of it, the check state included, so the row is back at 0.
    // That is why a hit on the moved square gives 1 below and not 2.
    list.SetRowFlags(0, kRowIndented);
    const int moved = ImageSize() / 4 + ImageSize();
    clock.Advance(1000);
    host.Click(OnScreen(list, bounds.left + moved + 2, top + 2));
    EXPECT_EQ(list.GetCheckState(0), 1) << "an indented row's square moved right";
}

TEST_F(NewListCtrl6Test, SelectionChangesAndTheRightClickTellTheParent)
{
    MakeList();
    FillRows(200, {{"a"}, {"b"}, {"c"}});
    // Drops the notices that came from creating and filling the list, so the ones taken later
    // belong to the two selections.
    Taken();
    const auto id = static_cast<LPARAM>(kListId);
    list.SelectRow(1);
    EXPECT_EQ(list.GetSelectedRow(), 1);
    list.SelectRow(2);
    const std::vector<uitest::Posted> notices = Taken();
    // Looks for an exact match of message, row and control id. A row of -1 is cast to WPARAM in
    // the same way as the posted value has to be.
    const auto has = [&](UINT message, int row) {
        return std::count(notices.begin(), notices.end(), uitest::Posted{message, static_cast<WPARAM>(row), id}) > 0;
    };
    EXPECT_TRUE(has(CNewListCtrl2::kSelectionMessage, 1));
    EXPECT_TRUE(has(CNewListCtrl2::kSelectionMessage, 2));
    EXPECT_TRUE(has(CNewListCtrl2::kSelectionMessage, -1)) << "row 1 lost the selection";
    EXPECT_TRUE(has(CNewListCtrl2::kStateMessage, -1)) << "the same change's state notice carries -1";
    EXPECT_TRUE(has(CNewListCtrl2::kStateMessage, 2));

    const CRect third = Part(2, 0, LVIR_BOUNDS);
    const POINT at = OnScreen(list, 30, third.top + 3);
    // The first right click runs with no menu id and its notices are thrown away, so the message
    // found afterwards can come only from the second click.
    list.m_menuId = 0;
    host.Click(at, platform::gui::MouseButton::Right);
    Taken();
    list.m_menuId = CNewListCtrl6::kOwnMenu;
    host.Click(at, platform::gui::MouseButton::Right);
    const auto menu = Taken();
    const auto found = std::find_if(menu.begin(), menu.end(), [](const uitest::Posted& p) {
        return p.message == CNewListCtrl6::kMenuMessage;
    });
    ASSERT_NE(found, menu.end());
    EXPECT_EQ(found->wParam, static_cast<WPARAM>(kListId));
    // The low and high words of lParam carry the clicked point in the coordinates given to
    // host.Click, so the parent can place its menu there.
    EXPECT_EQ(GET_X_LPARAM(found->lParam), at.x);
    EXPECT_EQ(GET_Y_LPARAM(found->lParam), at.y);
    EXPECT_EQ(list.GetSelectionMark(), 2);
}

TEST_F(NewListCtrl6Test, AfterSortingManyRowsTheViewAsksOnlyForTheRowsOnScreen)
{
    MakeList(0, 0);  // the view paints the cells itself, asking for each
    list.SetColumnCount(1);
    list.SetColumnWidth(0, 200);
    constexpr int kRows = 100000;
    for (int i = 0; i < kRows; ++i) {
        CString text;
        // 7919 shares no factor with 100000, so the products modulo kRows give each number from 0
        // to 99999 exactly once, in a scattered order. The largest product, about 792 million,
        // still fits an int.
        text.Format("Zeile %06d", (i * 7919) % kRows);
        // Goes straight to the store, past the list's own AddRow, so the view learns the row count
        // once, from SetItemCountEx below.
        list.m_rows.AddRow(text, -1, 0);
    }
    list.SetItemCountEx(kRows);
    host.Pump();
    ClickHeader(0);
    // Forgets the requests made while filling and sorting, so that the repaint alone is judged.
    asked.clear();
    list.Invalidate();
    list.UpdateWindow();
    host.Pump();
    ASSERT_FALSE(asked.empty());
    // GetCountPerPage counts the rows that fit completely. The index top + count is therefore the
    // row that may be partly visible at the bottom, and asking for it is allowed.
    const int top = list.GetTopIndex(), last = top + list.GetCountPerPage();
    EXPECT_TRUE(std::all_of(asked.begin(), asked.end(), [&](int row) { return row >= top && row <= last; }))
        << "asked " << asked.size() << " times";
    // The numbers are padded to six digits, so the order as text is also the numeric order.
    EXPECT_EQ(list.GetCellText(0, 0), "Zeile 000000");
    EXPECT_EQ(list.GetCellText(kRows - 1, 0), "Zeile 099999");
}

TEST_F(NewListCtrl6Test, PositionsOutsideTheRowsGiveNothingAndOtherIndexesAreRefused)
{
    MakeList(LVS_EX_CHECKBOXES);
    FillRows(100, {{"a", "b"}});
    // One row exists, so the values cover the position before it, the one just past it and one far
    // off. Reading, toggling and selecting there do nothing, while writing flags or a check state
    // throws.
    for (int outside : {-1, 1, 99}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(list.GetCellText(outside, 1), "");
        EXPECT_EQ(list.GetCheckState(outside), 0);
        EXPECT_FALSE(list.IsRowIndented(outside));
        list.ToggleCheck(outside);
        list.SelectRow(outside);
        EXPECT_EQ(list.GetSelectedRow(), -1);
        EXPECT_THROW(list.SetRowFlags(outside, 1), CInvalidArgException);
        EXPECT_THROW(list.SetCheckState(outside, 1), CInvalidArgException);
    }
    // Here the row is valid but the column is one past the last of two. A wrong column throws for
    // the cell text, while the caption calls answer FALSE or an empty text.
    EXPECT_THROW(list.GetCellText(0, 2), CInvalidArgException);
    EXPECT_FALSE(list.SetColumnCaption(5, "x"));
    EXPECT_EQ(list.GetColumnCaption(5), "");
    EXPECT_TRUE(list.SetColumnCaption(1, "Minuten"));
    EXPECT_EQ(list.GetColumnCaption(1), "Minuten");
}

} // namespace
