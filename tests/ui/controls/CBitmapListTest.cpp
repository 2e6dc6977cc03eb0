// The image list box: its entries against small expected pictures (the image column, the
// colours, the marked entry bold with "*", the focus rectangle) and SetImageBitmap.
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ItemPictureSupport.h"
#include "ui/controls/CBitmapList.h"

namespace {

// List box entries are drawn by DrawItem into a small picture and compared with one the test
// paints from a case table. The fixture's constructor creates the parent, subclasses a list box
// and gives it a font, so each test starts with a working control. Drawn reduces the list to a
// single entry at index 0, which lets a case mark it simply by setting m_marked to 0 or -1. The
// last test covers loading an image strip, including a bitmap that does not load.
constexpr UINT kId = 1010;
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
constexpr int kWidth = 120, kHeight = 20;
// The text begins 4 pixels behind the 16-pixel image, and the focus rectangle one pixel before the
// text, at 19.
constexpr int kImage = 16, kTextLeft = 20;

class CBitmapListTest : public uitest::UiTest {
protected:
    CBitmapListTest()
    {
        parent.CreateTop(RECT{0, 0, 400, 300});
        ::CreateWindowEx(0, "ListBox", "", kStyle, 20, 20, 200, 150, parent.m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(kId)), nullptr, nullptr);
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failure is
        // only recorded here.
        EXPECT_TRUE(list.SubclassDlgItem(kId, &parent));
        font.CreatePointFontForLanguage(90, GetDefaultFontFace());
        // The same font object paints the expected text, so both pictures share one face and size.
        list.SetFont(&font);
    }

    std::vector<COLORREF> Drawn(const char* text, DWORD_PTR data, UINT action, UINT state)
    {
        list.ResetContent();
        list.AddString(text);
        list.SetItemData(0, data);
        return uitest::DrawnEntry(list, ODT_LISTBOX, 0, action, state, data, kWidth, kHeight);
    }

    guitest::ProbeWnd parent;
    CBitmapList list;
    CXFont font;
};

struct EntryCase {
    const char* name;
    DWORD_PTR data;
    UINT state;
    bool marked;
    bool images;
    int image;  // -1: none
    COLORREF background, textColor;
    const char* shown;
};

constexpr COLORREF kSelection = 0xAE7024;  // colour-table entries 51 and 52, classic
constexpr COLORREF kSelectionText = 0xFFFFFF;

// The selection colours the text's ground but not the image column. Data of 0x301 has the low byte
// 1 and so draws image 1; the 3 above it is ignored.
const EntryCase kEntries[] = {
    {"plain", 0, 0, false, true, 0, 0xFFFFFF, 0x000000, "Wert"},
    {"marked: bold with a star", 0, 0, true, true, 0, 0xFFFFFF, 0x000000, "Wert*"},
    {"selected", 0, ODS_SELECTED, false, true, 0, kSelection, kSelectionText, "Wert"},
    {"disabled", 0, ODS_DISABLED, false, true, 0, 0xFFFFFF, 0x808080, "Wert"},
    {"the image is the data's low byte", 0x301, 0, false, true, 1, 0xFFFFFF, 0x000000, "Wert"},
    {"without an image list the text keeps its place", 0, 0, false, false, -1, 0xFFFFFF, 0x000000, "Wert"},
};

TEST_F(CBitmapListTest, EntriesAgainstExpectedPictures)
{
    LOGFONT face{};
    font.GetLogFont(&face);
    // Copies the list's font and changes the weight alone, so a marked entry may differ from a
    // plain one only by being bold and by its star.
    face.lfWeight = 700;
    CFont bold;
    ASSERT_TRUE(bold.CreateFontIndirect(&face));

    for (const EntryCase& c : kEntries) {
        SCOPED_TRACE(c.name);
        if (c.images) uitest::MakeTestImages(list.m_imageList, kImage);
        else list.m_imageList.DeleteImageList();
        list.m_marked = c.marked ? 0 : -1;
        const auto drawn = Drawn("Wert", c.data, ODA_DRAWENTIRE, c.state);
        const auto expected = uitest::PaintPicture(kWidth, kHeight, [&](CDC& dc) {
            if (c.image >= 0) uitest::DrawTestImage(dc, c.image, 0, (kHeight - kImage) / 2, kImage);
            const CRect text(kTextLeft, 0, kWidth, kHeight);
            // Filled from column 20 on, so the image column keeps the picture's own ground even
            // for a selected entry. The image itself is centred: (20 - 16) / 2 = 2 rows from the
            // top.
            dc.FillSolidRect(&text, c.background);
            uitest::DrawEntryText(dc, c.shown, text, c.textColor, 90, false, c.marked ? &bold : &font);
        });
        EXPECT_EQ(uitest::FirstDifference(drawn, expected, kWidth), "");
    }
}

TEST_F(CBitmapListTest, TheFocusRectangleStartsBeforeTheText)
{
    const auto expected = uitest::PaintPicture(kWidth, kHeight, [](CDC& dc) {
        CRect focus(19, 0, kWidth, kHeight);
        dc.DrawFocusRect(&focus);
    });
    EXPECT_EQ(uitest::FirstDifference(Drawn("Wert", 0, ODA_FOCUS, ODS_FOCUS), expected, kWidth), "");
}

TEST_F(CBitmapListTest, SetImageBitmapMakesImagesOf16PixelsAndSetsTheItemHeight)
{
    EXPECT_EQ(list.m_itemHeight, 20);
    list.SetImageBitmap(24634);
    EXPECT_EQ(list.m_imageList.GetImageCount(), 64);
    IMAGEINFO info;
    ASSERT_TRUE(list.m_imageList.GetImageInfo(0, &info));
    // The rectangle is the image's place within the strip, so its extent gives the size of one
    // image.
    EXPECT_EQ(info.rcImage.right - info.rcImage.left, kImage);
    EXPECT_EQ(info.rcImage.bottom - info.rcImage.top, kImage);
    EXPECT_EQ(list.GetItemHeight(0), 20);

    list.SetImageBitmap(9999);
    // The 64 images of the successful load survive, whereas the image combo box ends up without a
    // list in the same case.
    EXPECT_EQ(list.m_imageList.GetImageCount(), 64) << "a bitmap that does not load changes nothing";
}

} // namespace
