// The owner-drawn menu: its font size and image size, the preparation of loaded menus, separators,
// command updates and item texts, and how an item looks (probed on a bitmap in the touch look).
#include <string>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/window/CCmdUI.h"
#include "tests/support/CanvasSupport.h"
#include "tests/ui/InkProbe.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/menus/CMetroMenu.h"
#include "ui/menus/MenuItemData.h"
#include "ui/theme/CommandImageMap.h"
#include "ui/theme/DarkTheme.h"

namespace {

using uitest::Ink;
using uitest::InkIn;

// Checks the owner-drawn menu at two levels: what is stored in the menu, read back through the
// menu calls, and what an item looks like, read back as pixels. AddEntry builds owner-drawn
// entries without PrepareItems, so measuring and drawing can be tested apart from the preparation
// of loaded menus. The look tests derive from this fixture and hand DrawItem a hand-filled draw
// request, so no menu is opened on a screen. Most of them compare two or three canvases that
// differ in one property, such as the check mark or the default item.
class MetroMenuTest : public uitest::UiTest {
protected:
    // An owner-drawn entry as the choice menus make them.
    static void AddEntry(CMetroMenu& menu, UINT id, const char* text, int image, UINT flags = 0)
    {
        // The flags go in here because the call below replaces only type and data; text and the
        // greyed or checked state stay as appended.
        menu.AppendMenu(MF_STRING | flags, id, text);
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        info.fType = MFT_OWNERDRAW;
        info.dwItemData = PackMenuItemData(false, MENU_ITEM_CHOICE, image);
        // Addressed by position, not id, so it is the entry just appended that changes.
        menu.SetMenuItemInfo(static_cast<UINT>(menu.GetMenuItemCount() - 1), &info, TRUE);
    }
    static MENUITEMINFO ItemInfo(HMENU menu, int position)
    {
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        GetMenuItemInfo(menu, static_cast<UINT>(position), TRUE, &info);
        return info;
    }
};

TEST_F(MetroMenuTest, FontSizesCountInPointsUpToFortyAndPickTheImageSize)
{
    struct Case {
        int size, tenths, image;
    };
    // Up to 40 the size is multiplied by ten, above that it already counts as tenths: 40 becomes
    // 400, but 41 stays 41. The negative size ends at 90 tenths like 9 does, yet with images of 16
    // instead of 18, so the image size follows the argument and not the resulting font size.
    const Case cases[] = {{12, 120, 16}, {10, 100, 20}, {9, 90, 18}, {-3, 90, 16}, {40, 400, 16}, {41, 41, 16}, {120, 120, 16}};
    for (const Case& c : cases) {
        CMetroMenu menu;
        menu.SetFontSize(c.size);
        EXPECT_EQ(menu.m_fontSize, c.tenths) << c.size;
        EXPECT_EQ(menu.m_imageWidth, c.image) << c.size;
        EXPECT_EQ(menu.m_imageHeight, c.image) << c.size;
    }

    // Measuring fixes the images to the font's height, at least 20 pixels.
    for (int size : {12, 30}) {
        CMetroMenu menu;
        menu.CreatePopupMenu();
        AddEntry(menu, 1, "Eintrag", -1);
        menu.SetFontSize(size);
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_MENU;
        measure.itemID = 1;
        // The request is filled by hand, so it must carry the same data that AddEntry stored in
        // the item.
        measure.itemData = PackMenuItemData(false, MENU_ITEM_CHOICE, -1);
        menu.MeasureItem(&measure);
        TEXTMETRIC tm{};
        GetFontMetrics(tm, size * 10, GetDefaultFontFace());
        EXPECT_EQ(menu.m_imageHeight, std::max<int>(tm.tmHeight, 20)) << size;
        EXPECT_EQ(menu.m_imageWidth, menu.m_imageHeight);
        // The item's height comes from the font alone, even where the images are held at 20. A
        // font height of 19 would give images of 20 and an item of 95 / 3 = 31 pixels.
        EXPECT_EQ(measure.itemHeight, static_cast<UINT>(tm.tmHeight * 5 / 3));
    }
}

TEST_F(MetroMenuTest, PreparedItemsCarryTheirKindImageAndTranslatedText)
{
    // The image table outlives the menu, hence the reset at the end of this test.
    SetCommandImage(53288, 9);
    CMetroMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 53288, "Drucken");
    menu.AppendMenu(MF_SEPARATOR);
    HMENU more = CreatePopupMenu();
    AppendMenu(more, MF_STRING, 501, "Ohne Uebersetzung");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(more), "Weitere");
    {
        // The translations cover only the preparation. The texts are read after this block, so
        // they must have been stored in the menu by PrepareItems and not translated on reading.
        uitest::ScopedEnglish english({"Drucken\tPrint", "Weitere\tMore"});
        menu.PrepareItems(&menu, TRUE);
    }

    const MENUITEMINFO print = ItemInfo(menu, 0);
    EXPECT_TRUE(print.fType & MFT_OWNERDRAW);
    EXPECT_EQ(print.dwItemData, PackMenuItemData(true, MENU_ITEM_COMMAND, 9));
    EXPECT_EQ(menu.GetItemText(53288), "Print");
    EXPECT_EQ(ItemInfo(menu, 1).dwItemData, PackMenuItemData(true, MENU_ITEM_SEPARATOR, -1));
    EXPECT_EQ(ItemInfo(menu, 2).dwItemData, PackMenuItemData(true, MENU_ITEM_POPUP, -1));
    CString text;
    // Read by position, as a pop-up entry has no command id to look up.
    menu.GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, "More");
    EXPECT_EQ(ItemInfo(more, 0).dwItemData, PackMenuItemData(false, MENU_ITEM_COMMAND, -1)) << "inside the pop-up: flag 0";
    EXPECT_TRUE(ItemInfo(more, 0).fType & MFT_OWNERDRAW);
    EXPECT_EQ(menu.GetItemText(501), "Ohne Uebersetzung");
    ResetCommandImagesForTests();
}

// Disables and checks command 501; has no handler for 502.
class UpdateTarget : public CWnd {
public:
    void OnUpdate501(CCmdUI* update)
    {
        update->Enable(FALSE);
        update->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdateTarget, CWnd)
    ON_UPDATE_COMMAND_UI(501, &UpdateTarget::OnUpdate501)
END_MESSAGE_MAP()

TEST_F(MetroMenuTest, SeparatorsItemTextsAndCommandUpdates)
{
    CMetroMenu menu;
    menu.CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 501, "Gesperrt");
    AppendMenu(popup, MF_STRING | MF_GRAYED, 502, "Ohne Handler");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Datei");
    ASSERT_TRUE(menu.AddSeparator());
    const MENUITEMINFO separator = ItemInfo(menu, 1);
    // The packed value is written out instead of built with PackMenuItemData, so a change of the
    // bit layout shows here.
    EXPECT_EQ(separator.dwItemData, 0xFFFF0100u);
    EXPECT_EQ(separator.fType & (MFT_SEPARATOR | MFT_OWNERDRAW), MFT_SEPARATOR | MFT_OWNERDRAW);

    EXPECT_EQ(menu.GetItemText(501), "Gesperrt") << "found in the pop-up";
    EXPECT_EQ(menu.GetItemText(999), "");
    // GetItemText cuts long texts without failing: of these 1500 characters 1023 come back.
    const CString longText(static_cast<char>('x'), 1500);
    AppendMenu(popup, MF_STRING, 503, longText);
    EXPECT_EQ(menu.GetItemText(503).GetLength(), 1023);

    UpdateTarget target;
    // Both commands sit in the pop-up, so the update has to descend from the menu bar into it to
    // reach them.
    menu.UpdateCmdUI(&target);
    EXPECT_EQ(GetMenuState(popup, 501, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), MF_GRAYED | MF_CHECKED);
    EXPECT_EQ(GetMenuState(popup, 502, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED) << "no handler: left as it was";
    menu.UpdateCmdUI(nullptr);  // nothing to ask
}


// Items drawn one by one on a bitmap in the terminal's touch look.
class MenuItemLook : public MetroMenuTest {
protected:
    // The canvas and the item's rectangle share this size, so a probe counted from kWidth or
    // kHeight falls at the item's own edge.
    static constexpr int kWidth = 260, kHeight = 30;

    // The member menu is already constructed when this body runs; the look is set after that, but
    // before an item is drawn.
    MenuItemLook()
    {
        ApplyDarkTheme();
        SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
        menu.CreatePopupMenu();
    }
    // Draws the item with this id over the whole canvas.
    void Draw(guitest::Canvas& canvas, UINT id, bool highlighted = false) { DrawOf(menu, canvas, id, highlighted); }
    // Static and with the menu as a parameter, so that a test can also draw from a second menu of
    // its own.
    static void DrawOf(CMetroMenu& menu, guitest::Canvas& canvas, UINT id, bool highlighted = false)
    {
        MENUITEMINFO info;
        info.fMask = MIIM_DATA;
        menu.GetMenuItemInfo(id, &info);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_MENU;
        item.itemID = id;
        item.itemAction = ODA_DRAWENTIRE;
        // Only the highlight is passed on. Greyed, checked and default are not reported here, so
        // DrawItem has to find them in the menu, through the handle in hwndItem and the id.
        item.itemState = highlighted ? ODS_SELECTED : 0;
        item.hwndItem = reinterpret_cast<HWND>(menu.m_hMenu);
        item.hDC = canvas.dc.m_hDC;
        item.rcItem = RECT{0, 0, kWidth, kHeight};
        item.itemData = info.dwItemData;
        menu.DrawItem(&item);
    }
    RECT Column() const { return RECT{0, 0, menu.m_imageWidth, kHeight}; }
    // The gap of 4 pixels keeps the image column out of the ink counted for the text.
    RECT Text() const { return RECT{menu.m_imageWidth + 4, 0, kWidth, kHeight}; }

    CMetroMenu menu;
};

TEST_F(MenuItemLook, ACheckedItemShowsTheCheckImageInPlaceOfItsOwn)
{
    AddEntry(menu, 1, "Eins", 3, MF_CHECKED);
    // Unchecked, with the check image as its own image: the reference for what the checked item
    // must show.
    AddEntry(menu, 2, "Eins", 27);
    AddEntry(menu, 3, "Eins", 3);
    guitest::Canvas checked(kWidth, kHeight), check(kWidth, kHeight), own(kWidth, kHeight);
    Draw(checked, 1);
    Draw(check, 2);
    Draw(own, 3);
    int sameAsCheck = 0, sameAsOwn = 0, pixels = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < menu.m_imageWidth; ++x, ++pixels) {
            sameAsCheck += checked.dc.GetPixel(x, y) == check.dc.GetPixel(x, y);
            sameAsOwn += checked.dc.GetPixel(x, y) == own.dc.GetPixel(x, y);
        }
    EXPECT_EQ(sameAsCheck, pixels);
    EXPECT_LT(sameAsOwn, pixels);
    // Two empty image columns would also be equal, so the comparison above needs this proof of
    // ink.
    EXPECT_GT(InkIn(checked.dc, Column(), 0xFFFFFF).count, 20) << "the image is drawn";
}

TEST_F(MenuItemLook, TheDefaultItemIsBoldOnLightGrey)
{
    AddEntry(menu, 1, "Woche", -1);
    AddEntry(menu, 2, "Woche", -1);
    menu.SetDefaultItem(2);
    guitest::Canvas normal(kWidth, kHeight), bold(kWidth, kHeight);
    Draw(normal, 1);
    Draw(bold, 2);
    EXPECT_EQ(normal.dc.GetPixel(kWidth - 2, 2), 0xFFFFFFu) << "colour entry 28 of the touch look";
    EXPECT_EQ(bold.dc.GetPixel(kWidth - 2, 2), 0xF0F0F0u);
    EXPECT_EQ(bold.dc.GetPixel(2, 2), 0xF0F0F0u) << "the image column too";
    const Ink thin = InkIn(normal.dc, Text(), 0xFFFFFF);
    // Ink is counted against the item's own ground; measured against white, the grey ground itself
    // would count as ink.
    const Ink thick = InkIn(bold.dc, Text(), 0xF0F0F0);
    EXPECT_EQ(thin.darkest, 0x141414u);
    // Both items have the same text, so the extra ink comes from the weight: 200 thin pixels would
    // require more than 240 bold ones.
    EXPECT_GT(thick.count, thin.count * 6 / 5);
}

TEST_F(MenuItemLook, GreyedItemsAndHighlightedItemsTakeTheirColours)
{
    AddEntry(menu, 1, "Gesperrt", -1, MF_GRAYED);
    AddEntry(menu, 2, "Offen", -1);
    guitest::Canvas greyed(kWidth, kHeight), greyedHot(kWidth, kHeight), hot(kWidth, kHeight);
    Draw(greyed, 1);
    Draw(greyedHot, 1, true);
    Draw(hot, 2, true);
    EXPECT_EQ(InkIn(greyed.dc, Text(), 0xFFFFFF).darkest, 0xA0A0A0u);

    const COLORREF fill = GetUniColor(33);
    EXPECT_EQ(greyedHot.dc.GetPixel(kWidth / 2, kHeight / 2 + 8), fill);
    EXPECT_EQ(greyedHot.dc.GetPixel(0, 0), GetUniColor(32)) << "the highlight frame";
    int light = 0;
    // The top and bottom rows belong to the frame and are left out. Only pixels of exactly this
    // grey count.
    for (int x = 0; x < kWidth; ++x)
        for (int y = 1; y < kHeight - 1; ++y) light += greyedHot.dc.GetPixel(x, y) == 0xD2D2D2;
    EXPECT_GT(light, 5) << "greyed text on the highlight";
    // One pixel is taken off at the top, right and bottom, as the frame differs from the fill and
    // would count as ink.
    const Ink white = InkIn(hot.dc, RECT{menu.m_imageWidth + 4, 1, kWidth - 1, kHeight - 1}, fill);
    EXPECT_GT(white.count, 20);
    // If even the darkest ink is no darker than the fill, the whole text is lighter than its
    // ground.
    EXPECT_GE(ColorLuminance(white.darkest), ColorLuminance(fill)) << "white text on the dark highlight";
}

TEST_F(MenuItemLook, TheTextAfterATabStandsRightInGrey)
{
    AddEntry(menu, 1, "Öffnen\tStrg+O", -1);
    guitest::Canvas canvas(kWidth, kHeight);
    Draw(canvas, 1);
    // The canvas is split at x = 130, which separates the text before the tab from the shortcut
    // after it.
    const Ink left = InkIn(canvas.dc, RECT{0, 0, kWidth / 2, kHeight}, 0xFFFFFF);
    const Ink right = InkIn(canvas.dc, RECT{kWidth / 2, 0, kWidth, kHeight}, 0xFFFFFF);
    EXPECT_EQ(left.darkest, GetUniColor(30));
    EXPECT_EQ(right.darkest, 0x828282u);
    EXPECT_GE(right.bounds.right, kWidth - 12) << "against the right edge, less the padding";
}

TEST_F(MenuItemLook, WithoutImagesTheTextStartsAtTheEdge)
{
    AddEntry(menu, 1, "Monat", 3);
    guitest::Canvas withImages(kWidth, kHeight), without(kWidth, kHeight);
    Draw(withImages, 1);
    CMetroMenu plain;
    plain.CreatePopupMenu();
    // Without a strip the column goes away, although the entry below still names image 3.
    plain.m_imageStrip = 0;
    AddEntry(plain, 1, "Monat", 3);
    DrawOf(plain, without, 1);
    TEXTMETRIC tm{};
    GetFontMetrics(tm, menu.m_fontSize, GetDefaultFontFace());
    // The distance by which the column shifts the text: with images of 16 and an average character
    // of 7 pixels it is 23, so text at 30 beside the images has to start at 7 without them.
    const int column = menu.m_imageWidth + tm.tmAveCharWidth;
    const Ink beside = InkIn(withImages.dc, RECT{column, 0, kWidth, kHeight}, 0xFFFFFF);
    const Ink text = InkIn(without.dc, RECT{0, 0, kWidth, kHeight}, 0xFFFFFF);
    EXPECT_GE(text.bounds.left, tm.tmAveCharWidth);
    EXPECT_EQ(text.bounds.left, beside.bounds.left - column) << "the same padding, from the item's edge";
}

TEST_F(MenuItemLook, ColourModeShowsSwatches)
{
    AddEntry(menu, 1, "Rot", 0);
    AddEntry(menu, 2, "Ohne Farbe", 5);
    menu.m_colorMode = true;
    // In colour mode an item's image number is an index into this list. With one colour, 0 is
    // valid and 5 lies beyond the end.
    menu.m_colors.Add(0x3030D0);
    guitest::Canvas swatch(kWidth, kHeight), none(kWidth, kHeight);
    Draw(swatch, 1);
    Draw(none, 2);
    EXPECT_EQ(swatch.dc.GetPixel(menu.m_imageWidth / 2, kHeight / 2), 0x3030D0u);
    // The swatch is centred in the height and its outline starts 2 pixels inside the image: for
    // images of 16 pixels that is row (30 - 16) / 2 + 2 = 9.
    const int top = (kHeight - menu.m_imageHeight) / 2 + 2;
    EXPECT_EQ(swatch.dc.GetPixel(menu.m_imageWidth / 2, top), ContrastShift(0x3030D0, 40)) << "its outline";
    EXPECT_EQ(InkIn(none.dc, Column(), 0xFFFFFF).count, 0) << "an index without a colour draws nothing";
}

} // namespace
