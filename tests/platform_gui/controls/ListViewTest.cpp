// The list view and its header: columns and items as they read back, the rectangles and hit tests
// of cells, owner-drawn rows and their height, divider drags and caption clicks, the mouse's
// notifications, and a plain report list as it is painted (list-view-sample.png in the build
// folder).
#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform_gui/ControlTestSupport.h"
#include "tests/support/CanvasSupport.h"
#include "platform/gui/controls/CListCtrl.h"
#include "platform/gui/gdi/CImageList.h"

using namespace guitest;

namespace {

constexpr UINT kListId = 4200;

// The parts of a DRAWITEMSTRUCT that the tests compare afterwards. They are copied out because the
// structure and its device context serve only the call that passes them.
struct Drawn {
    UINT type, row, action, state;
    RECT rect;
};

// A list view subclassed as the framework's lists are: what reaches it by reflection and through
// its own notifications.
class RecordingList : public CListCtrl {
public:
    std::vector<Drawn> drawn;
    // Counts the calls of MeasureItem. The tests compare it with an earlier reading, because
    // making the list already asks at least once.
    int measured = 0;
    // What MeasureItem answers. A new value changes nothing until the list asks again, which the
    // owner-draw test brings about with WM_SETFONT.
    UINT rowHeight = 30;
    // The columns of the clicks reflected to this object; the parent's own record of the same
    // notification is in ListViewTest::heard.
    std::vector<int> columnClicks;
    std::vector<UINT> trackCodes;     // HDN_ track notifications from the header, in order
    int widthAtEndTrack = -1;         // column 0's width when HDN_ENDTRACK came
    // When set, HDN_BEGINTRACK is answered with TRUE, which tells the header not to start the
    // drag.
    bool refuseTrack = false;
    COLORREF eraseColour = CLR_INVALID;  // CLR_INVALID: the list erases itself
    COLORREF rowColour = RGB(255, 240, 200);

    // Records the request, then fills the row with rowColour and draws no text, so a single pixel
    // tells an owner-drawn row from the erased background.
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        drawn.push_back(Drawn{item->CtlType, item->itemID, item->itemAction, item->itemState, item->rcItem});
        HBRUSH brush = CreateSolidBrush(rowColour);
        FillRect(item->hDC, &item->rcItem, brush);
        DeleteObject(brush);
    }
    // The list is the header's parent, so the header's notifications arrive here. Only a refused
    // drag returns early; everything else, recorded or not, still goes on to the base class.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        switch (header->code) {
        case HDN_BEGINTRACKA:
            trackCodes.push_back(header->code);
            if (refuseTrack) {
                *result = TRUE;
                // TRUE says the notification is dealt with, so the value put in *result is the
                // answer the header gets. Without both, the refusal would not reach it.
                return TRUE;
            }
            break;
        case HDN_TRACKA: trackCodes.push_back(header->code); break;
        case HDN_ENDTRACKA:
            trackCodes.push_back(header->code);
            // Read while the notification is being handled, before the base class sees it, so the
            // test learns which width a handler of HDN_ENDTRACK would find.
            widthAtEndTrack = GetColumnWidth(0);
            break;
        default: break;
        }
        return CListCtrl::OnNotify(wParam, lParam, result);
    }

protected:
    // Not an override: the message map's reflected WM_MEASUREITEM entry leads here. The answer is
    // the height of all the rows, not of one, as the list is LVS_OWNERDRAWFIXED.
    void MeasureItem(LPMEASUREITEMSTRUCT item)
    {
        ++measured;
        item->itemHeight = rowHeight;
    }
    void OnColumnClick(NMHDR* header, LRESULT* result)
    {
        columnClicks.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        *result = 0;
    }
    // With a colour set, it paints the whole client area and returns TRUE, so nothing else erases
    // over it. The rows are drawn on top, and the colour stays visible where no row reaches.
    BOOL OnEraseBkgnd(CDC* dc)
    {
        if (eraseColour == CLR_INVALID) return CListCtrl::OnEraseBkgnd(dc);
        RECT client{};
        GetClientRect(&client);
        dc->FillSolidRect(&client, eraseColour);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// MeasureItem, OnColumnClick and OnEraseBkgnd are reached only through these entries. DrawItem and
// OnNotify are virtual overrides and need none.
BEGIN_MESSAGE_MAP(RecordingList, CListCtrl)
    ON_WM_MEASUREITEM_REFLECT()
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &RecordingList::OnColumnClick)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// A notification as the parent got it.
struct Heard {
    // Only NM_DBLCLK, NM_RCLICK and LVN_COLUMNCLICK are recorded, so a test may count entries
    // without minding the other notifications a click causes.
    UINT code;
    // For a column click item is -1, as only the column is taken from the notification. For the
    // mouse clicks -1 means that no row was hit.
    int item, subItem;
};

// Gives each test a top-level parent and an uncreated list. The tests call Make themselves because
// their styles differ, and because members such as eraseColour must be set before creation to
// count from the first paint.
class ListViewTest : public ControlTest {
protected:
    void SetUp() override
    {
        parent.CreateTop(RECT{0, 0, 600, 420});
        // The hook only listens: it returns false for every message and leaves the result alone,
        // so notifications also take their usual way back to the list. The hook in the header
        // format test returns true where it answers itself.
        parent.onMessage = [this](UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            if (message != WM_NOTIFY) return false;
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // The code decides which structure lParam points to, so it has to be checked before
            // the cast: the mouse clicks bring an NMITEMACTIVATE, the caption click an NMLISTVIEW.
            if (header->code == NM_DBLCLK || header->code == NM_RCLICK) {
                const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
                heard.push_back(Heard{header->code, activate->iItem, activate->iSubItem});
            } else if (header->code == LVN_COLUMNCLICK) {
                heard.push_back(Heard{header->code, -1, reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem});
            }
            return false;
        };
    }

    // The rectangle is in the parent's client coordinates; the default makes a list 400 wide and
    // 200 high. A failed ASSERT leaves only this helper, not the test that called it.
    void Make(DWORD style, RECT rect = RECT{10, 10, 410, 210})
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | style, rect, &parent, kListId));
    }
    // Inserts from index 0 on, so it expects a list without columns. The widths fix the x
    // positions used in the tests: {100, 80, 60} puts the cells at 0 to 100, 100 to 180 and 180 to
    // 240.
    void AddColumns(std::initializer_list<int> widths)
    {
        int i = 0;
        for (int width : widths) {
            list.InsertColumn(i, ("Spalte " + std::to_string(i + 1)).c_str(), LVCFMT_LEFT, width);
            ++i;
        }
    }
    // Inserts at 0, 1, 2 and so on, which appends in an empty list; rows already there would be
    // pushed down behind the new ones.
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i) list.InsertItem(i, ("Zeile " + std::to_string(i)).c_str());
    }
    HWND Header() const { return list.GetHeaderCtrl()->m_hWnd; }
    // The y in the list's client area where the rows begin, or 0 when the header is hidden. The
    // tests measure it because the height follows the font, and take half of it as a y inside the
    // captions.
    int HeaderBottom() const
    {
        RECT r{};
        GetWindowRect(Header(), &r);
        // A null source window stands for the screen, where GetWindowRect answers. The count 2
        // converts the rectangle as its two corner points.
        MapWindowPoints(nullptr, list.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return IsWindowVisible(Header()) ? r.bottom : 0;
    }
    // A refusal counts as a failure here, so tests that expect one call GetItemRect directly.
    // SubItemRect works the same way.
    RECT ItemRect(int item, UINT code) const
    {
        RECT r{};
        EXPECT_TRUE(list.GetItemRect(item, &r, code));
        return r;
    }
    RECT SubItemRect(int item, int subItem, int code) const
    {
        CRect r;
        EXPECT_TRUE(list.GetSubItemRect(item, subItem, code, r));
        return r;
    }
    // A strip of 16 x 16 squares in these colours, as a small image list.
    void MakeImages(CImageList& images, std::initializer_list<COLORREF> colours)
    {
        // One square for each colour, side by side: two colours make a strip 32 pixels wide, which
        // Add below cuts into images 0 and 1 at the list's width of 16.
        Canvas strip(16 * static_cast<int>(colours.size()), 16);
        int x = 0;
        for (COLORREF c : colours) {
            strip.dc.FillSolidRect(x, 0, 16, 16, c);
            x += 16;
        }
        ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4));
        // Pixels in kKey become transparent through the mask, so kKey itself cannot serve as one
        // of the colours.
        images.Add(&strip.bitmap, kKey);
    }
    // A whole press, drag and release, in the window's own coordinates. The clock moves on at the
    // end so that the next press is not taken as the second half of a double click.
    void Drag(HWND window, POINT from, POINT to)
    {
        MouseDown(At(window, from.x, from.y));
        // A stop halfway, so that the drag has more than one move: from 100 to 150 it passes 125.
        MouseMove(At(window, (from.x + to.x) / 2, to.y));
        MouseMove(At(window, to.x, to.y));
        MouseUp(At(window, to.x, to.y));
        clock.Advance(1000);
    }

    // Declared before the list, and so destroyed after it: members go in reverse order, and the
    // child's object is gone before its parent's.
    ProbeWnd parent;
    RecordingList list;
    std::vector<Heard> heard;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

// Each column is read back twice, from the list and from the header control, since the two must
// agree after every kind of change.
TEST_F(ListViewTest, ColumnsAreInsertedCaptionedResizedAndDeletedWithTheHeaderInStep)
{
    Make(LVS_REPORT);
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(7, "Preis", LVCFMT_RIGHT, 80), 1) << "past the end: appended";
    EXPECT_EQ(list.InsertColumn(1, "Mitte", LVCFMT_CENTER), 1) << "without a width";
    EXPECT_EQ(list.InsertColumn(-1, "Nie"), -1);

    // The order after the insertions above: Preis was appended as column 1, then Mitte was
    // inserted at 1 and moved it to 2. The refused index -1 left nothing behind, and Mitte, given
    // no width, has 0.
    const struct {
        const char* text;
        int format, width;
    } columns[] = {{"Name", LVCFMT_LEFT, 120}, {"Mitte", LVCFMT_CENTER, 0}, {"Preis", LVCFMT_RIGHT, 80}};
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(columns[i].text);
        char text[32] = {};
        LVCOLUMN column;
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ASSERT_TRUE(list.GetColumn(i, &column));
        EXPECT_STREQ(text, columns[i].text);
        EXPECT_EQ(column.fmt, columns[i].format);
        EXPECT_EQ(column.cx, columns[i].width);
        EXPECT_EQ(column.iSubItem, i) << "a column's sub-item is its index";
        char caption[32] = {};
        HDITEM item;
        item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
        item.pszText = caption;
        item.cchTextMax = sizeof caption;
        ASSERT_TRUE(header->GetItem(i, &item));
        EXPECT_STREQ(caption, columns[i].text);
        // The header's format also carries flags for what an item shows, so only the alignment
        // bits are compared. They have the same values as the list's LVCFMT_ constants.
        EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, columns[i].format);
        EXPECT_EQ(item.cxy, columns[i].width);
    }

    // The size includes the terminating zero: 1 gives an empty text, 3 gives \"Na\" and 5 the
    // whole \"Name\". The buffer starts full of x, so a missing terminator would show in the
    // comparison.
    for (int size : {1, 3, 5}) {
        char text[8] = "xxxxxxx";
        LVCOLUMN column;
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = size;
        ASSERT_TRUE(list.GetColumn(0, &column));
        EXPECT_EQ(std::string(text), std::string("Name").substr(0, static_cast<size_t>(size - 1))) << "cut to " << size;
    }

    EXPECT_TRUE(list.SetColumnWidth(1, 55));
    EXPECT_EQ(list.GetColumnWidth(1), 55);
    HDITEM width;
    width.mask = HDI_WIDTH;
    header->GetItem(1, &width);
    EXPECT_EQ(width.cxy, 55);
    // There are three columns, so index 3 is the first one outside. Setting its width is refused,
    // and reading it gives 0 rather than an error.
    EXPECT_FALSE(list.SetColumnWidth(3, 10));
    EXPECT_EQ(list.GetColumnWidth(3), 0);
    LVCOLUMN none;
    none.mask = LVCF_WIDTH;
    EXPECT_FALSE(list.GetColumn(-1, &none));

    // Widths made to fit: the widest cell; the caption too, and the last column fills the list.
    list.InsertItem(0, "ein recht langer Name");
    list.InsertItem(1, "kurz");
    EXPECT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE));
    const int fitted = list.GetColumnWidth(0);
    // The fitted width must leave some margin around the longest text, but less than 30 pixels.
    // \"kurz\" in the second row must not decide it.
    EXPECT_GT(fitted, list.GetStringWidth("ein recht langer Name"));
    EXPECT_LT(fitted, list.GetStringWidth("ein recht langer Name") + 30);
    EXPECT_TRUE(list.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER));
    RECT client{};
    list.GetClientRect(&client);
    // The 55 is column 1's width from above. With column 0 fitted, column 2 has to take exactly
    // what is left of the client area.
    EXPECT_EQ(fitted + 55 + list.GetColumnWidth(2), client.right) << "the last column reaches the right edge";

    list.SetItemText(0, 1, "mitte");
    list.SetItemText(0, 2, "12,50");
    EXPECT_TRUE(list.DeleteColumn(1));
    // Two columns remain, 0 and 1, so index 2 is now outside. Preis has moved to 1, and its text
    // \"12,50\" is looked for there.
    EXPECT_FALSE(list.DeleteColumn(2));
    EXPECT_EQ(header->GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 1), "12,50") << "the cells went with their column";
    EXPECT_EQ(list.GetItemText(0, 0), "ein recht langer Name");
}

TEST_F(ListViewTest, ItemsAndSubItemsKeepTextsImagesAndData)
{
    Make(LVS_REPORT);
    AddColumns({100, 80, 60});
    EXPECT_EQ(list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, 0, "M\xFCller", 0, 0, 2, 11), 0);
    // The mask has no LVIF_IMAGE, so the image argument 0 is not stored and the item later reads
    // back -1, not 0.
    EXPECT_EQ(list.InsertItem(LVIF_TEXT | LVIF_PARAM, 99, "Ben", 0, 0, 0, 22), 1) << "past the end: appended";
    // Clara takes row 1 and Ben goes to row 2 with his data 22. Clara has no data yet; SetItemData
    // below gives her 33.
    EXPECT_EQ(list.InsertItem(1, "Clara", 1), 1) << "between: the rows after it move down";
    EXPECT_TRUE(list.SetItemText(0, 1, "12,50"));
    EXPECT_TRUE(list.SetItem(0, 2, LVIF_IMAGE | LVIF_TEXT, "rot", 3, 0, 0, 0));
    EXPECT_TRUE(list.SetItemData(1, 33));

    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "M\xFCller") << "ANSI text as it was given";
    EXPECT_EQ(list.GetItemText(0, 1), "12,50");
    EXPECT_EQ(list.GetItemText(2, 0), "Ben");
    EXPECT_EQ(list.GetItemText(2, 2), "") << "a cell never set";
    EXPECT_EQ(list.GetItemData(0), 11u);
    EXPECT_EQ(list.GetItemData(1), 33u);
    EXPECT_EQ(list.GetItemData(2), 22u);
    // An image never set reads as -1, for an item as well as for a sub-item. Row 0 shows that both
    // can have their own: 2 for the item, 3 in its third cell.
    const struct {
        int item, subItem, image;
    } images[] = {{0, 0, 2}, {0, 2, 3}, {1, 0, 1}, {2, 0, -1}, {2, 1, -1}};
    for (const auto& c : images) {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = c.item;
        item.iSubItem = c.subItem;
        ASSERT_TRUE(list.GetItem(&item));
        EXPECT_EQ(item.iImage, c.image) << c.item << "," << c.subItem;
    }
    // Three bytes hold two characters and the terminator; the returned length counts the
    // characters only.
    char cut[3] = {};
    EXPECT_EQ(list.GetItemText(2, 0, cut, sizeof cut), 2);
    EXPECT_STREQ(cut, "Be") << "cut to the buffer";

    // Indexes outside the items and columns are refused.
    LVITEM outside;
    outside.mask = LVIF_TEXT;
    outside.iItem = 3;
    EXPECT_FALSE(list.GetItem(&outside));
    outside.iItem = 0;
    outside.iSubItem = 3;
    EXPECT_FALSE(list.GetItem(&outside));
    // The structure still has iItem 0, a valid place, so it is sub-item 3 that makes the insertion
    // fail.
    EXPECT_EQ(list.InsertItem(&outside), -1) << "an item is inserted as sub-item 0";
    EXPECT_EQ(list.InsertItem(-1, "nie"), -1);
    EXPECT_FALSE(list.SetItemText(3, 0, "x"));
    EXPECT_FALSE(list.SetItemText(0, 5, "x"));
    EXPECT_EQ(list.GetItemText(7, 0), "");
    EXPECT_FALSE(list.DeleteItem(3));
    EXPECT_FALSE(list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(-2, ~0u), 0u);

    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 0), "Ben");
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListViewTest, StatesKeepOneFocusAndFollowTheSelectionStyle)
{
    Make(LVS_REPORT);
    AddColumns({100});
    AddRows(3);
    // The second argument holds the new bits, the third says which bits may change. Row 2 below
    // can therefore take the focus without touching its own selection bit.
    list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    list.SetItemState(2, LVIS_FOCUSED | LVIS_DROPHILITED, LVIS_FOCUSED | LVIS_DROPHILITED);
    EXPECT_EQ(list.GetItemState(0, ~0u), static_cast<UINT>(LVIS_SELECTED)) << "the focus moved, the selection stayed";
    EXPECT_EQ(list.GetItemState(2, LVIS_FOCUSED | LVIS_DROPHILITED), static_cast<UINT>(LVIS_FOCUSED | LVIS_DROPHILITED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    // The search starts after the given item, never on it, so -1 begins with row 0. Rows 0 and 1
    // are selected: from 0 it finds 1, from 1 nothing more. LVNI_ABOVE turns the search upwards,
    // from 2 to 1.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(list.GetNextItem(0, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetNextItem(1, LVNI_SELECTED), -1);
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED | LVNI_ABOVE), 1);

    list.SetItemState(-1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list.GetSelectedCount(), 3u) << "all selected";
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2) << "no item takes the focus from a change of all";
    // The new state is 0 and the mask names only LVIS_SELECTED, so the selection is cleared on all
    // the rows and other bits are left as they are.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 0u);

    // The selection mark moves with inserted and deleted rows.
    EXPECT_EQ(list.SetSelectionMark(1), -1);
    // The mark stays with its row, not with its number: a row put in at 0 moves it from 1 to 2.
    // Deleting row 2 removes the marked row itself, and the mark becomes -1.
    list.InsertItem(0, "davor");
    EXPECT_EQ(list.GetSelectionMark(), 2);
    list.DeleteItem(2);
    EXPECT_EQ(list.GetSelectionMark(), -1);
    EXPECT_EQ(list.SetSelectionMark(9), -1);
    EXPECT_EQ(list.GetSelectionMark(), -1) << "no mark outside the items";

    list.ModifyStyle(0, LVS_SINGLESEL);
    // Nothing is selected at this point, so the count of 1 after both calls shows that selecting
    // row 1 took the selection away from row 0.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 1u) << "one selected item in a single-selection list";
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
}

TEST_F(ListViewTest, CheckBoxesAreStateImagesOneAndTwoOfTheListsOwn)
{
    Make(LVS_REPORT);
    AddColumns({100});
    AddRows(2);
    // Returns the extended style as it was before, here none. The call replaces the whole set, so
    // every flag to be kept has to be named again.
    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));
    const auto states = reinterpret_cast<HIMAGELIST>(list.SendMessage(LVM_GETIMAGELIST, LVSIL_STATE));
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(states), 2);
    for (int i = 0; i < 2; ++i) {
        // The state image's number is kept in bits 12 to 15 of the item state, counted from 1
        // because 0 means no image. Image 1, 0x1000, is the empty box and image 2, 0x2000, the
        // ticked one.
        EXPECT_EQ(list.GetItemState(i, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
        EXPECT_FALSE(list.GetCheck(i));
    }
    EXPECT_TRUE(list.SetCheck(1));
    EXPECT_EQ(list.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_TRUE(list.GetCheck(1));
    list.InsertItem(2, "neu");
    EXPECT_FALSE(list.GetCheck(2)) << "a new item starts unchecked";
    EXPECT_EQ(list.GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_TRUE(list.SetCheck(1, FALSE));
    EXPECT_FALSE(list.GetCheck(1));

    // Leaving LVS_EX_CHECKBOXES out of the new set switches the boxes off: the list gives up its
    // state images, and the items lose their image number.
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.SendMessage(LVM_GETIMAGELIST, LVSIL_STATE), 0);
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), 0u);
}

TEST_F(ListViewTest, RectanglesAndHitTestsOfCellsFollowTheColumnsAndImages)
{
    Make(LVS_REPORT);
    AddColumns({100, 80, 60});
    AddRows(3);
    CImageList images;
    MakeImages(images, {kRed});
    list.SetImageList(&images, LVSIL_SMALL);

    const int top = HeaderBottom();
    ASSERT_GT(top, 0);
    const RECT first = ItemRect(0, LVIR_BOUNDS);
    const int height = first.bottom - first.top;
    ASSERT_GE(height, 17) << "room for a 16-pixel image";
    // The bounds span all the columns, 100 + 80 + 60 = 240, and end there although the list is
    // wider.
    EXPECT_TRUE(SameRect(first, RECT{0, top, 240, top + height})) << Describe(first);
    const int y = top + height;  // row 1
    const struct {
        const char* what;
        RECT got, expected;
    } rects[] = {
        {"row 1", ItemRect(1, LVIR_BOUNDS), {0, y, 240, y + height}},
        {"icon", ItemRect(1, LVIR_ICON), {0, y, 16, y + height}},
        {"label", ItemRect(1, LVIR_LABEL), {16, y, 100, y + height}},
        {"selectable", ItemRect(1, LVIR_SELECTBOUNDS), {0, y, 100, y + height}},
        {"sub-item 0: the row", SubItemRect(1, 0, LVIR_BOUNDS), {0, y, 240, y + height}},
        {"sub-item 1", SubItemRect(1, 1, LVIR_BOUNDS), {100, y, 180, y + height}},
        {"sub-item 2 label", SubItemRect(1, 2, LVIR_LABEL), {180, y, 240, y + height}},
    };
    for (const auto& r : rects) EXPECT_TRUE(SameRect(r.got, r.expected)) << r.what << ": " << Describe(r.got);
    RECT refused{};
    EXPECT_FALSE(list.GetItemRect(3, &refused, LVIR_BOUNDS));
    // LVIR_ codes run from 0 to 3, so 9 names no part of an item.
    EXPECT_FALSE(list.GetItemRect(0, &refused, 9));
    CRect refusedSub;
    EXPECT_FALSE(list.GetSubItemRect(0, 3, LVIR_BOUNDS, refusedSub));

    // Check boxes put their state image before the icon; sub-item images take room in their cells.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES);
    // The state image takes 0 to 16, which moves the icon to 16 to 32 and the label's start to 32.
    // In column 2 the room for an image, 180 to 196, is kept although none of these cells has one.
    EXPECT_TRUE(SameRect(ItemRect(1, LVIR_ICON), RECT{16, y, 32, y + height}));
    EXPECT_TRUE(SameRect(ItemRect(1, LVIR_LABEL), RECT{32, y, 100, y + height}));
    EXPECT_TRUE(SameRect(SubItemRect(1, 2, LVIR_ICON), RECT{180, y, 196, y + height}));
    EXPECT_TRUE(SameRect(SubItemRect(1, 2, LVIR_LABEL), RECT{196, y, 240, y + height}));

    RECT client{};
    list.GetClientRect(&client);
    const int mid = y + height / 2;
    // At x 8, 20 and 60 lie the check box, icon and label of column 0. The point 150 is in column
    // 1: the plain hit test finds the row there only with full-row select, the sub-item test names
    // the column either way. Under the last row and over the header the sub-item test still gives
    // a column without a row; at 300, past the end at 240, it gives none.
    const struct {
        POINT at;
        bool fullRow;
        int item;
        UINT flags;
        int subItem;  // of the sub-item hit test
    } hits[] = {
        {{8, mid}, false, 1, LVHT_ONITEMSTATEICON, 0},
        {{20, mid}, false, 1, LVHT_ONITEMICON, 0},
        {{60, mid}, false, 1, LVHT_ONITEMLABEL, 0},
        {{150, mid}, false, -1, LVHT_NOWHERE, 1},
        {{150, mid}, true, 1, LVHT_ONITEMLABEL, 1},
        {{300, mid}, true, -1, LVHT_NOWHERE, -1},
        {{60, top + 3 * height + 2}, true, -1, LVHT_NOWHERE, 0},
        {{60, top / 2}, true, -1, LVHT_NOWHERE, 0},
        {{-4, mid}, true, -1, LVHT_TOLEFT, -1},
        {{60, client.bottom + 2}, true, -1, LVHT_BELOW, -1},
    };
    for (const auto& h : hits) {
        SCOPED_TRACE(std::to_string(h.at.x) + "," + std::to_string(h.at.y) + (h.fullRow ? " full row" : ""));
        list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES | (h.fullRow ? LVS_EX_FULLROWSELECT : 0));
        UINT flags = 0;
        EXPECT_EQ(list.HitTest(CPoint(h.at.x, h.at.y), &flags), h.item);
        EXPECT_EQ(flags, h.flags);
        LVHITTESTINFO info;
        info.pt = h.at;
        list.SubItemHitTest(&info);
        EXPECT_EQ(info.iSubItem, h.subItem);
        // The items are compared only where the plain hit test found something. At 150 without
        // full-row select it answers -1, which says nothing about the row that the sub-item test
        // reports.
        if (h.subItem >= 0 && h.flags != LVHT_NOWHERE) {
            EXPECT_EQ(info.iItem, h.item);
        }
    }

    // The header's height follows its font, and the rows start below it.
    CFont big;
    // The size is in tenths of a point, so this is a 20-point font.
    ASSERT_TRUE(big.CreatePointFont(200, "Arial"));
    list.SetFont(&big);
    EXPECT_GT(HeaderBottom(), top);
    EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).top, HeaderBottom());
    EXPECT_GT(ItemRect(0, LVIR_BOUNDS).bottom - HeaderBottom(), height) << "and the rows with it";

    list.ModifyStyle(0, LVS_NOCOLUMNHEADER);
    EXPECT_FALSE(IsWindowVisible(Header()));
    EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).top, 0) << "without a header the rows start at the top";
}

TEST_F(ListViewTest, AnOwnerDrawsTheVisibleRowsAtTheHeightItAnswers)
{
    // Set before the window exists, so that the first paint already erases with it.
    list.eraseColour = RGB(200, 230, 255);
    Make(LVS_REPORT | LVS_OWNERDRAWFIXED, RECT{10, 10, 310, 190});
    EXPECT_GE(list.measured, 1) << "the height is asked when the list is made";
    AddColumns({200});
    AddRows(20);
    Pump();
    // The base for the counts further down, taken after creation and filling have settled.
    const int asked = list.measured;
    list.Invalidate();
    Pump();
    EXPECT_EQ(list.measured, asked) << "painting asks nothing";

    RECT client{};
    list.GetClientRect(&client);
    std::vector<UINT> visible;
    for (int row = 0; row < 20; ++row) {
        const RECT r = ItemRect(row, LVIR_BOUNDS);
        EXPECT_EQ(r.bottom - r.top, 30);
        // A row cut off by the lower edge still counts as visible and has to be drawn.
        if (r.top < client.bottom) visible.push_back(static_cast<UINT>(row));
    }
    ASSERT_GE(visible.size(), 4u);
    ASSERT_LT(visible.size(), 20u);
    std::vector<UINT> rows;
    for (const Drawn& d : list.drawn) {
        rows.push_back(d.row);
        EXPECT_EQ(d.type, ODT_LISTVIEW);
        EXPECT_EQ(d.action, ODA_DRAWENTIRE);
        EXPECT_TRUE(SameRect(d.rect, ItemRect(static_cast<int>(d.row), LVIR_BOUNDS)));
    }
    // The list has been painted more than once by now, so the same row may have been recorded
    // several times. Sorted and without repeats, the record can be compared with the visible rows.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    EXPECT_EQ(rows, visible) << "only the rows on screen";
    // Row 1 is tested at x 100, inside the only column, which ends at 200, and at 250, to the
    // right of it but still in the window's 300 pixels.
    const int rowY = ItemRect(1, LVIR_BOUNDS).top + 5;
    EXPECT_EQ(platform::gui::WindowPixel(list.m_hWnd, 100, rowY), list.rowColour) << "the owner's row";
    EXPECT_EQ(platform::gui::WindowPixel(list.m_hWnd, 250, rowY), list.eraseColour)
        << "right of the columns: the subclass's background";

    // A selection change draws that row alone, as a selection.
    for (const bool select : {true, false}) {
        list.drawn.clear();
        list.SetItemState(2, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
        Pump();
        ASSERT_EQ(list.drawn.size(), 1u);
        EXPECT_EQ(list.drawn[0].row, 2u);
        EXPECT_EQ(list.drawn[0].action, static_cast<UINT>(ODA_SELECT));
        EXPECT_EQ((list.drawn[0].state & ODS_SELECTED) != 0, select);
    }
    list.drawn.clear();
    list.SetItemText(2, 0, "anders");
    Pump();
    ASSERT_EQ(list.drawn.size(), 1u);
    EXPECT_EQ(list.drawn[0].action, static_cast<UINT>(ODA_DRAWENTIRE)) << "a changed text draws the whole row";

    // The height is asked once per font change, also when the list asks again itself as
    // the framework's lists do, and at every change of the window's place.
    list.rowHeight = 24;
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    Pump();
    EXPECT_EQ(list.measured, asked + 1);
    EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).bottom - ItemRect(0, LVIR_BOUNDS).top, 24);
    // This font message and the WM_WINDOWPOSCHANGED sent by hand, with the size the list already
    // has, may together add only one question: the count goes from asked + 1 to asked + 2. The
    // real resize after them adds the third.
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    WINDOWPOS place{list.m_hWnd, nullptr, 0, 0, 300, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER};
    list.SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&place));
    Pump();
    EXPECT_EQ(list.measured, asked + 2);
    list.SetWindowPos(nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(list.measured, asked + 3);
}

TEST_F(ListViewTest, ADividerDragTracksTheWidthAndTellsTheListBeforeAndAfter)
{
    Make(LVS_REPORT);
    AddColumns({100, 80});
    AddRows(2);
    Pump();
    const int mid = HeaderBottom() / 2;
    // The divider lies at 100, the right edge of column 0. Moving it 50 to the right gives that
    // column a width of 150.
    Drag(Header(), POINT{100, mid}, POINT{150, mid});
    ASSERT_GE(list.trackCodes.size(), 2u);
    EXPECT_EQ(list.trackCodes.front(), HDN_BEGINTRACKA);
    EXPECT_EQ(list.trackCodes.back(), HDN_ENDTRACKA);
    // The first and last codes are the begin and the end, so all the others have to be HDN_TRACK.
    EXPECT_EQ(std::count(list.trackCodes.begin(), list.trackCodes.end(), HDN_TRACKA),
              static_cast<long>(list.trackCodes.size()) - 2)
        << "moves in between";
    EXPECT_EQ(list.GetColumnWidth(0), 150);
    EXPECT_EQ(list.widthAtEndTrack, 150) << "the width is the new one when the drag ends";
    EXPECT_EQ(SubItemRect(0, 1, LVIR_BOUNDS).left, 150) << "the next column moved with it";

    list.trackCodes.clear();
    list.refuseTrack = true;
    // Starts at 150, where the first drag left the divider. The mouse still moves and is released,
    // yet neither a track nor an end notification may follow the refusal.
    Drag(Header(), POINT{150, mid}, POINT{60, mid});
    EXPECT_EQ(list.trackCodes, std::vector<UINT>{HDN_BEGINTRACKA}) << "a refused drag goes no further";
    EXPECT_EQ(list.GetColumnWidth(0), 150);
}

TEST_F(ListViewTest, AHeaderSendsTheNotificationsItsParentAsksFor)
{
    struct Case {
        LRESULT format;  // the parent's answer to WM_NOTIFYFORMAT
        UINT begin, end, changed;
    };
    // Without NFR_UNICODE the header has to send the codes ending in A, with it those ending in W.
    for (const Case c : {Case{0, HDN_BEGINTRACKA, HDN_ENDTRACKA, HDN_ITEMCHANGEDA},
                         Case{NFR_UNICODE, HDN_BEGINTRACKW, HDN_ENDTRACKW, HDN_ITEMCHANGEDW}}) {
        SCOPED_TRACE(c.format);
        ProbeWnd owner;
        owner.CreateTop(RECT{0, 0, 300, 100});
        std::vector<UINT> codes;
        // Set before the header is created, because a header asks its parent with WM_NOTIFYFORMAT
        // during creation. Only that message is answered here; the notifications are noted and
        // passed on.
        owner.onMessage = [&](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            if (message == WM_NOTIFYFORMAT) {
                result = c.format;
                return true;
            }
            if (message == WM_NOTIFY) codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
            return false;
        };
        HWND header = CreateWindowEx(0, WC_HEADER, "", WS_CHILD | WS_VISIBLE | HDS_BUTTONS, 0, 0, 300, 24, owner.m_hWnd,
                                     nullptr, nullptr, nullptr);
        ASSERT_NE(header, nullptr);
        HDITEM item;
        item.mask = HDI_WIDTH | HDI_TEXT;
        item.cxy = 90;
        item.pszText = const_cast<LPSTR>("Name");
        EXPECT_EQ(SendMessage(header, HDM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
        Pump();
        Drag(header, POINT{90, 12}, POINT{120, 12});
        ASSERT_FALSE(codes.empty());
        EXPECT_NE(std::find(codes.begin(), codes.end(), c.begin), codes.end());
        // The begin code of the other family must not turn up as well.
        EXPECT_EQ(std::find(codes.begin(), codes.end(), c.begin == HDN_BEGINTRACKA ? HDN_BEGINTRACKW : HDN_BEGINTRACKA),
                  codes.end());
        const auto end = std::find(codes.begin(), codes.end(), c.end);
        ASSERT_NE(end, codes.end());
        // Searches only up to the end notification: no width change may come before it. Together
        // with the next check the order is begin, end, then the change as the last code of all.
        EXPECT_EQ(std::find(codes.begin(), end, c.changed), end) << "without HDS_FULLDRAG the width waits for the release";
        EXPECT_EQ(codes.back(), c.changed);
        HDITEM width;
        width.mask = HDI_WIDTH;
        SendMessage(header, HDM_GETITEM, 0, reinterpret_cast<LPARAM>(&width));
        EXPECT_EQ(width.cxy, 120);
        // Destroyed here while codes still exists: the hook writes to it, and as the later local
        // it would go before owner does.
        owner.DestroyWindow();
    }
}

TEST_F(ListViewTest, ACaptionClickBecomesAColumnClickOfThatColumn)
{
    Make(LVS_REPORT);
    AddColumns({100, 80, 60});
    Pump();
    const int mid = HeaderBottom() / 2;
    // With columns at 0 to 100, 100 to 180 and 180 to 240, x 140 is in the caption of column 1,
    // clear of the dividers.
    ClickAt(At(Header(), 140, mid));
    EXPECT_EQ(list.columnClicks, std::vector<int>{1}) << "reflected to the list's object";
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, LVN_COLUMNCLICK);
    EXPECT_EQ(heard[0].subItem, 1);

    // Pressed on column 0's caption and released on column 1's. Both counts as a click only when
    // press and release meet the same caption, so the total stays at 1.
    MouseDown(At(Header(), 40, mid));
    MouseMove(At(Header(), 140, mid));
    MouseUp(At(Header(), 140, mid));
    clock.Advance(1000);
    EXPECT_EQ(list.columnClicks.size(), 1u) << "released over another caption: no click";

    list.ModifyStyle(0, LVS_NOSORTHEADER);
    ClickAt(At(Header(), 200, mid));
    EXPECT_EQ(list.columnClicks.size(), 1u) << "captions that cannot be clicked";
}

TEST_F(ListViewTest, DoubleAndRightClicksNameTheRowAndColumnUnderThePointer)
{
    Make(LVS_REPORT);
    AddColumns({100, 80});
    AddRows(3);
    Pump();
    const RECT cell = SubItemRect(1, 1, LVIR_BOUNDS);
    const POINT inCell = At(list.m_hWnd, cell.left + 10, cell.top + 3);
    // Two clicks at the same point with no advance of the clock between them make the double
    // click. The list has no full-row select, and the notification must still name row 1 and
    // column 1.
    MouseDown(inCell);
    MouseUp(inCell);
    MouseDown(inCell);
    MouseUp(inCell);
    clock.Advance(1000);
    EXPECT_EQ(GetFocus(), list.m_hWnd);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, NM_DBLCLK);
    EXPECT_EQ(heard[0].item, 1);
    EXPECT_EQ(heard[0].subItem, 1);

    heard.clear();
    const RECT row2 = ItemRect(2, LVIR_LABEL);
    const POINT onRow2 = At(list.m_hWnd, row2.left + 10, row2.top + 3);
    platform::gui::InjectMouseMove(onRow2);
    // Pumped between press and release, to show that the right click is reported at the release.
    platform::gui::InjectMouseButton(onRow2, platform::gui::MouseButton::Right, true);
    Pump();
    EXPECT_TRUE(heard.empty()) << "nothing while the button is down";
    platform::gui::InjectMouseButton(onRow2, platform::gui::MouseButton::Right, false);
    Pump();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, NM_RCLICK);
    EXPECT_EQ(heard[0].item, 2);
    EXPECT_EQ(heard[0].subItem, 0);

    heard.clear();
    // Twenty pixels under the last row. The click is still reported, only without a row.
    const POINT below = At(list.m_hWnd, 50, ItemRect(2, LVIR_BOUNDS).bottom + 20);
    platform::gui::InjectMouseMove(below);
    platform::gui::InjectMouseButton(below, platform::gui::MouseButton::Right, true);
    platform::gui::InjectMouseButton(below, platform::gui::MouseButton::Right, false);
    Pump();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].item, -1) << "below the rows";
}

// Whether any pixel of the window's rectangle differs from the colour.
bool HasInk(HWND window, const RECT& r, COLORREF background)
{
    // The right and bottom edges are excluded, as usual for a RECT. An empty rectangle gives
    // false, so a check that expects no ink needs an area that really has one.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (platform::gui::WindowPixel(window, x, y) != background) return true;
    return false;
}

TEST_F(ListViewTest, APlainReportListDrawsCellsImagesChecksSelectionAndGrid)
{
    Make(LVS_REPORT | LVS_SHOWSELALWAYS, RECT{10, 10, 430, 190});
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    list.InsertColumn(1, "Preis", LVCFMT_RIGHT, 90);
    list.InsertColumn(2, "Ort", LVCFMT_CENTER, 120);
    CImageList images;
    MakeImages(images, {kRed, kBlue});
    list.SetImageList(&images, LVSIL_SMALL);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    const char* rows[][3] = {{"Sonnenbank 1", "1,50", "Halle"}, {"Sonnenbank 2", "2,00", "Halle"},
                             {"Kabine 3", "0,90", "Keller"}, {"Zapfhahn", "1,00", "Theke"}};
    for (int i = 0; i < 4; ++i) {
        // The images alternate: red for rows 0 and 2, blue for rows 1 and 3.
        list.InsertItem(i, rows[i][0], i % 2);
        list.SetItemText(i, 1, rows[i][1]);
        list.SetItemText(i, 2, rows[i][2]);
    }
    // Only LVIF_IMAGE is in the mask, so the null text is ignored and \"Keller\" stays in the cell
    // beside the blue image.
    list.SetItem(2, 2, LVIF_IMAGE, nullptr, 1, 0, 0, 0);
    list.SetCheck(0);
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The selected row has the highlight colour only while the list has the focus; the end of the
    // test takes it away again.
    list.SetFocus();
    Pump();
    const std::string png = std::string(VEK_BINARY_DIR) + "/list-view-sample.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(list.m_hWnd, png));

    HWND w = list.m_hWnd;
    auto pixel = [&](int x, int y) { return platform::gui::WindowPixel(w, x, y); };
    const RECT row0 = ItemRect(0, LVIR_BOUNDS), row1 = ItemRect(1, LVIR_BOUNDS);
    const int y0 = row0.top + 3, y1 = row1.top + 3;
    const COLORREF window = GetSysColor(COLOR_WINDOW), highlight = GetSysColor(COLOR_HIGHLIGHT);
    // At x 160 is the left part of column 1, from 150 to 240. Its short texts are right-aligned,
    // so the pixel shows plain background.
    EXPECT_EQ(pixel(160, y0), window);
    EXPECT_EQ(pixel(160, y1), highlight) << "the selected row across its columns";
    EXPECT_EQ(pixel(400, y1), window) << "right of the last column";
    // Column 0 is 150 wide, so its last pixel, 149, carries the vertical line.
    EXPECT_EQ(pixel(149, ItemRect(2, LVIR_BOUNDS).top + 5), GetSysColor(COLOR_3DLIGHT)) << "a grid line";
    EXPECT_EQ(pixel(149, ItemRect(3, LVIR_BOUNDS).bottom + 30), GetSysColor(COLOR_3DLIGHT)) << "also below the rows";

    const RECT icon0 = ItemRect(0, LVIR_ICON), icon1 = ItemRect(1, LVIR_ICON);
    EXPECT_EQ(pixel((icon0.left + icon0.right) / 2, (icon0.top + icon0.bottom) / 2), kRed);
    const COLORREF selectedBlue = pixel((icon1.left + icon1.right) / 2, (icon1.top + icon1.bottom) / 2);
    EXPECT_NE(selectedBlue, kBlue) << "a selected row's image is blended with the highlight";
    // Blending changes the colour, but the blue has to remain stronger than the red for the image
    // to be recognised.
    EXPECT_GT(GetBValue(selectedBlue), GetRValue(selectedBlue));
    const RECT subIcon = SubItemRect(2, 2, LVIR_ICON);
    EXPECT_EQ(pixel(subIcon.left + 8, (subIcon.top + subIcon.bottom) / 2), kBlue) << "a sub-item's image";

    // The checked box has a tick, the unchecked one none: compare their insides.
    const RECT box0{icon0.left - 12, row0.top + 6, icon0.left - 4, row0.bottom - 6};
    const RECT box2{box0.left, ItemRect(2, LVIR_BOUNDS).top + 6, box0.right, ItemRect(2, LVIR_BOUNDS).bottom - 6};
    EXPECT_TRUE(HasInk(w, box0, window)) << "checked";
    EXPECT_FALSE(HasInk(w, box2, window)) << "unchecked";

    // Texts in their columns' alignment, the captions in the header.
    const RECT price = SubItemRect(0, 1, LVIR_BOUNDS), place = SubItemRect(0, 2, LVIR_BOUNDS);
    // The price cell runs from 150 to 240: right-aligned text leaves ink between 210 and 238 and
    // none between 152 and 180. The centred cell, 240 to 360, is checked around 300 and near its
    // left edge in the same way.
    EXPECT_TRUE(HasInk(w, RECT{price.right - 30, row0.top + 2, price.right - 2, row0.bottom - 2}, window));
    EXPECT_FALSE(HasInk(w, RECT{price.left + 2, row0.top + 2, price.left + 30, row0.bottom - 2}, window));
    const int centre = (place.left + place.right) / 2;
    EXPECT_TRUE(HasInk(w, RECT{centre - 5, row0.top + 2, centre + 5, row0.bottom - 2}, window));
    EXPECT_FALSE(HasInk(w, RECT{place.left + 2, row0.top + 2, place.left + 20, row0.bottom - 2}, window));
    EXPECT_TRUE(HasInk(Header(), RECT{4, 2, 60, HeaderBottom() - 2}, window));

    // Elsewhere the focus goes, the selection stays, greyed.
    parent.SetFocus();
    Pump();
    EXPECT_EQ(pixel(160, y1), GetSysColor(COLOR_BTNFACE));
    list.ModifyStyle(LVS_SHOWSELALWAYS, 0);
    // Asks for a new paint explicitly, so the check does not depend on the style change causing
    // one.
    list.Invalidate();
    Pump();
    EXPECT_EQ(pixel(160, y1), window) << "without LVS_SHOWSELALWAYS it goes with the focus";
}

} // namespace
