// The image combo box: the type-ahead by first letter on the off-screen host (its quirks: entry
// 0 is not searched without a selection, "<gray>" and "<line>" are not skipped, no
// notification), and its entries against small expected pictures: colours, tags, indents,
// images, the separator line and the focus rectangle.
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "tests/ui/controls/ItemPictureSupport.h"
#include "ui/controls/CBitmapCombo.h"
#include "ui/theme/UniTables.h"

namespace {

// Type-ahead tests send keys through the host and check the selection and the notifications the
// parent recorded. Drawing tests bypass window painting: DrawItem fills a small picture, which
// must match one painted by the test from a case table. Make has to run first, since it creates
// the combo box and subclasses it; Drawn then replaces the content with a single entry, so no case
// depends on the one before. The SetImageBitmap tests derive their expected sizes from the text
// height instead of fixed numbers.
constexpr UINT kId = 20483;
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                         CBS_HASSTRINGS;
constexpr int kSize = 12;  // image size of the drawing tests
constexpr int kWidth = 100, kHeight = 20;

int TextHeight()
{
    TEXTMETRIC metrics;
    // Asked from the font at run time, so the size checks hold whatever height the installed font
    // has.
    GetFontMetrics(metrics, 90, CString());
    return metrics.tmHeight;
}

class CBitmapComboTest : public uitest::UiTest {
protected:
    CBitmapComboTest() { parent.CreateTop(RECT{0, 0, 400, 300}); }

    void Make(const std::vector<const char*>& entries)
    {
        ::CreateWindowEx(0, "ComboBox", "", kStyle, 20, 20, 200, 150, parent.m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(kId)), nullptr, nullptr);
        ASSERT_TRUE(combo.SubclassDlgItem(kId, &parent));
        for (const char* entry : entries) combo.AddString(entry);
    }
    int SelectionChanges() const
    {
        int changes = 0;
        for (const auto& c : parent.commands)
            if (c.wParam == MAKEWPARAM(kId, CBN_SELCHANGE)) ++changes;
        return changes;
    }
    // The combo's only entry.
    void SetEntry(const char* text, DWORD_PTR data)
    {
        combo.ResetContent();
        combo.AddString(text);
        combo.SetItemData(0, data);
        combo.SetItemHeight(0, kHeight);
    }
    // The entry drawn by DrawItem into a picture of kWidth x kHeight.
    std::vector<COLORREF> DrawnEntry(UINT action, UINT state, int itemId = 0)
    {
        // Index -1 stands for the empty selection field, which has no item data to ask for.
        const DWORD_PTR data = itemId >= 0 ? combo.GetItemData(itemId) : 0;
        return uitest::DrawnEntry(combo, ODT_COMBOBOX, itemId, action, state, data, kWidth, kHeight);
    }
    std::vector<COLORREF> Drawn(const char* text, DWORD_PTR data, UINT action, UINT state, int itemId = 0)
    {
        SetEntry(text, data);
        return DrawnEntry(action, state, itemId);
    }

    uitest::CommandRecorder parent;
    CBitmapCombo combo;
};

struct TypeAheadCase {
    const char* name;
    std::vector<const char*> entries;
    int selected;  // before the key
    UINT key;
    // Equals selected where the key finds no other match and the selection must stay.
    int expected;
};

const std::vector<const char*> kFruit = {"Apfel", "Birne", "Ananas"};
const std::vector<const char*> kTagged = {"<gray>Apfel", "<tab><b>aprikose", "<line>", "<n>Ahorn"};

// The search begins behind the selection, wraps round and stops before the selected entry. With
// "Birne" (1) selected, B tries entries 2 and 0, neither fits, and 1 stays. In kTagged, A from
// entry 3 wraps to entry 0, which begins with "<" for the comparison, and stops at 1.
const TypeAheadCase kTypeAhead[] = {
    {"without a selection the search starts at entry 1", kFruit, -1, 'A', 2},
    {"from the last match it wraps to entry 0", kFruit, 2, 'A', 0},
    {"the selected entry itself is not searched", kFruit, 1, 'B', 1},
    {"a letter no entry starts with", kFruit, 0, 'Z', 0},
    {"<tab>, <b> and <n> are skipped, the case is not compared", kTagged, -1, 'A', 1},
    {"the next match after the selection", kTagged, 1, 'A', 3},
    {"<gray> is not skipped: the wrap passes entry 0", kTagged, 3, 'A', 1},
};

TEST_F(CBitmapComboTest, ALetterSelectsTheNextEntryStartingWithItWithoutTellingTheParent)
{
    for (const TypeAheadCase& c : kTypeAhead) {
        SCOPED_TRACE(c.name);
        Make(c.entries);
        combo.SetCurSel(c.selected);
        combo.SetFocus();
        // Setting the focus notifies the parent too; clearing here leaves only what the key
        // causes.
        parent.commands.clear();
        host.PressKey(c.key);
        EXPECT_EQ(combo.GetCurSel(), c.expected);
        EXPECT_EQ(SelectionChanges(), 0);
        // The next Make creates a control with the same id and subclasses it with the same object,
        // so the old window must go first.
        combo.DestroyWindow();
    }
}

TEST_F(CBitmapComboTest, TheLettersCharacterDoesNotMoveAgainAndOtherKeysKeepTheirOwnHandling)
{
    Make(kFruit);
    combo.SetFocus();
    host.PressKey('A');
    host.Type("a");  // the character that the letter's key brings on a real keyboard
    // The key alone moves from no selection to "Ananas" (2). If the character searched again, it
    // would wrap on to "Apfel" (0).
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(SelectionChanges(), 0);

    host.PressKey(VK_UP);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(SelectionChanges(), 1) << "the combo box's own arrow keys notify as ever";
}

// What an entry should look like: the ground, the image, then the text or the line.
struct EntryCase {
    const char* name;
    const char* text;
    // The low byte is the image index and the bits above it hold the caller's value.
    DWORD_PTR data;
    UINT state;
    bool images;
    COLORREF background;
    int image;     // -1: none
    int textLeft;  // or where the line starts
    const char* shown;  // nullptr: the separator line
    bool bold;
    COLORREF textColor;
};

constexpr COLORREF kSelection = 0xAE7024;  // colour-table entry 51, classic
constexpr COLORREF kButtonFace = 0xF0F0F0;
// A margin of 12 / 4 = 3, the image's 12 and another 3 give 18.
constexpr int kIndent = kSize * 3 / 2;

// Text starts at 18 with an image list and at 18 + 6 = 24 after a tab; without a list it starts at
// 6, or at 12 after a tab. Data of 3 * 256 + 1 = 769 draws image 1, while an index of 2 is past
// the two test images and leaves the column empty.
const EntryCase kEntries[] = {
    {"plain", "Wert", 0, 0, true, 0xFFFFFF, 0, kIndent, "Wert", false, 0x141414},
    {"tab, bold and gray", "<tab><b>Wert<gray>", 0, 0, true, 0xFFFFFF, 0, kIndent + kSize / 2, "Wert", true, 0x6E6E6E},
    {"selected: the contrast colour, not gray", "<tab><b>Wert<gray>", 0, ODS_SELECTED, true, kSelection, 0,
     kIndent + kSize / 2, "Wert", true, 0xFFFFFF},
    {"disabled, <n> removed", "<n>We<n>rt<gray>", 0, ODS_DISABLED, true, kButtonFace, 0, kIndent, "Wert", false,
     0x787878},
    {"the separator line, selected", "<line>", 1, ODS_SELECTED, true, kSelection, 1, kIndent, nullptr, false, 0},
    {"an image index at the image count: no image, the indent kept", "Wert", 2, 0, true, 0xFFFFFF, -1, kIndent, "Wert",
     false, 0x141414},
    {"the value above the image index", "Wert", 3 * 256 + 1, 0, true, 0xFFFFFF, 1, kIndent, "Wert", false, 0x141414},
    {"without an image list: half an image", "<tab>Wert", 0, 0, false, 0xFFFFFF, -1, kSize / 2 + kSize / 2, "Wert",
     false, 0x141414},
};

std::vector<COLORREF> Expected(const EntryCase& c)
{
    return uitest::PaintPicture(kWidth, kHeight, [&c](CDC& dc) {
        dc.FillSolidRect(0, 0, kWidth, kHeight, c.background);
        // Places the image at (3, 4): a quarter of its size from the left and centred in the 20
        // rows.
        if (c.image >= 0) uitest::DrawTestImage(dc, c.image, kSize / 4, (kHeight - kSize) / 2, kSize);
        if (c.shown) {
            uitest::DrawEntryText(dc, c.shown, CRect(c.textLeft, 0, kWidth, kHeight), c.textColor, 90, c.bold);
            return;
        }
        // One pixel high at row 10, from 18 with a width of 100 - 6 - 18 = 76, so it ends half an
        // image before the right edge.
        dc.FillSolidRect(c.textLeft, kHeight / 2, kWidth - kSize / 2 - c.textLeft, 1, GetUniColor(6));
    });
}

TEST_F(CBitmapComboTest, EntriesAgainstExpectedPictures)
{
    Make({});
    // Replaces the size taken from the font, so the offsets in the table are fixed numbers.
    combo.m_imageSize = kSize;
    for (const EntryCase& c : kEntries) {
        SCOPED_TRACE(c.name);
        if (c.images) uitest::MakeTestImages(combo.m_imageList, kSize);
        else combo.m_imageList.DeleteImageList();
        const auto drawn = Drawn(c.text, c.data, ODA_DRAWENTIRE, c.state);
        EXPECT_EQ(uitest::FirstDifference(drawn, Expected(c), kWidth), "");
    }
}

TEST_F(CBitmapComboTest, TheFocusRectangleStartsBehindTheImageOrHalfAnImageIn)
{
    Make({});
    combo.m_imageSize = kSize;
    for (bool images : {true, false}) {
        SCOPED_TRACE(images ? "with images" : "without images");
        if (images) uitest::MakeTestImages(combo.m_imageList, kSize);
        else combo.m_imageList.DeleteImageList();
        const auto expected = uitest::PaintPicture(kWidth, kHeight, [images](CDC& dc) {
            // The left edge is 13 with images and 6 without. ODA_FOCUS asks for the rectangle
            // alone, so any text or ground drawn as well would show up as a difference.
            CRect focus(images ? kSize + 1 : kSize / 2, 0, kWidth, kHeight);
            dc.DrawFocusRect(&focus);
        });
        const auto drawn = Drawn("Wert", 0, ODA_FOCUS, ODS_FOCUS);
        EXPECT_EQ(uitest::FirstDifference(drawn, expected, kWidth), "");
    }
    const auto blank = uitest::PaintPicture(kWidth, kHeight, [](CDC&) {});
    // The combo does hold an entry here; index -1 alone must keep the picture blank, even in the
    // selected state.
    EXPECT_EQ(uitest::FirstDifference(Drawn("Wert", 0, ODA_DRAWENTIRE, ODS_SELECTED, -1), blank, kWidth), "")
        << "no entry (an empty selection field) draws nothing";
}

TEST_F(CBitmapComboTest, SetImageBitmapSizesImagesAndFieldByTheFont)
{
    const int text = TextHeight();
    Make({"Deutsch"});
    EXPECT_EQ(combo.m_imageSize, text);
    // Before any bitmap is set, the field is a quarter higher than the text, rounded down: a text
    // height of 15 gives 18. SetImageBitmap then changes it to the text height plus 4, here 19.
    EXPECT_EQ(combo.m_fieldHeight, text * 5 / 4);

    combo.SetImageBitmap(24584);
    EXPECT_EQ(combo.m_fieldHeight, text + 4);
    // Index -1 asks for the height of the selection field, not of a list entry.
    EXPECT_EQ(combo.GetItemHeight(-1), text + 4);
    EXPECT_EQ(combo.m_imageList.GetImageCount(), 7) << "one image per language";
    EXPECT_EQ(combo.m_imageList.GetImageSize(), CSize(text, text));

    combo.SetImageBitmap(9999);
    EXPECT_EQ(combo.m_imageList.GetSafeHandle(), nullptr) << "a bitmap that does not load leaves no images";
    EXPECT_EQ(combo.GetItemHeight(-1), text + 4);
}

TEST_F(CBitmapComboTest, TheLanguageImagesKeepTheirWhiteOnTheSelection)
{
    // Scaling on a white ground turns pure white into the mask; the flags' white is off-white.
    Make({});
    combo.SetImageBitmap(24584);
    // The low byte picks image 1; the value above it plays no part in the drawing.
    SetEntry("Nederlands", 1 * 256 + 1);
    const int size = combo.m_imageSize;
    const auto drawn = DrawnEntry(ODA_DRAWENTIRE, ODS_SELECTED);
    const int x = size / 4 + size / 2;
    // Follows the drawing's own placement, with the top held at 0 if the image is higher than the
    // entry. A size of 15 gives x = 3 + 7 = 10 and y = 2 + 7 = 9, which is element 910 of the
    // row-by-row picture.
    const int y = std::max(0, (kHeight - size) / 2) + size / 2;  // the middle stripe
    const COLORREF middle = drawn[static_cast<size_t>(y) * kWidth + x];
    // A limit and not an exact colour, because the stripe is off-white after scaling. If it had
    // become part of the mask, the much darker selection colour would show through.
    EXPECT_GT(ColorLuminance(middle), 200) << "the white stripe, not the selection colour";
}

} // namespace
