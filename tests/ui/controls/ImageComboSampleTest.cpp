// The image combo boxes and the image list as staff see them in the terminal's touch look: a
// closed language choice with its flag, an open combo with a bold heading, indented entries, a
// separator line and a greyed entry, and an image list with a marked and a selected entry.
// Written to imagecombo-sample.png in the build folder for a person to look at; the test checks
// what one would notice first.
#include <string>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/CBitmapCombo.h"
#include "ui/controls/CBitmapList.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniTables.h"

namespace {

// Builds two image combos and an image list on one page, opens the second combo and probes single
// screen pixels. Theme and style are set before anything is created. Each control then takes the
// same path: MakeControl creates a plain window, SubclassDlgItem finds it by its id and attaches
// the object, and the images are set before the entries are added. The pixels are read after
// host.Pump.
constexpr UINT kLanguages = 20483, kChoice = 20484, kList = 1010;
constexpr UINT kNoImage = 255;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                              CBS_HASSTRINGS;

struct Entry {
    const char* text;
    // Goes into the entry's item data unchanged. 2 * 257 is 0x0202, the same number in both low
    // bytes, while kNoImage is 0x00FF.
    DWORD_PTR data;
};

// The literal is split after \xE7 because the a that follows would be read as a further hex digit;
// the o after \xF1 needs no split.
const Entry kLanguageEntries[] = {
    {"Deutsch", 0}, {"Nederlands", 1 * 257}, {"English", 2 * 257}, {"Fran\xE7" "ais", 3 * 257}, {"Espa\xF1ol", 4 * 257},
};

const Entry kChoiceEntries[] = {
    {"<b>Programmsprache", kNoImage},   {"<tab>Deutsch", 0},
    {"<tab>English", 2 * 257},           {"<line>", kNoImage},
    {"<tab><gray>Polski (nicht freigeschaltet)", 6 * 257}, {"<tab>Espa\xF1ol", 4 * 257},
};

HWND MakeControl(CWnd& page, const char* windowClass, DWORD style, UINT id, const RECT& r)
{
    // For a child window the menu parameter carries the control id, which SubclassDlgItem later
    // looks up.
    return ::CreateWindowEx(0, windowClass, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, page.m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

void Fill(CBitmapCombo& combo, UINT bitmap, const Entry* entries, size_t count, int selected)
{
    combo.SetImageBitmap(bitmap);
    for (size_t i = 0; i < count; ++i) {
        const int index = combo.AddString(entries[i].text);
        combo.SetItemData(index, entries[i].data);
        // Index -1 asks for the height of the closed field, so the rows of the open list become as
        // high as the combo itself.
        combo.SetItemHeight(index, static_cast<UINT>(combo.GetItemHeight(-1)));
    }
    combo.SetCurSel(selected);
}

using ImageComboSample = uitest::UiTest;

TEST_F(ImageComboSample, TouchLook)
{
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);

    uitest::SamplePage page([](CDC& dc) {
        const CRect client(0, 0, 640, 480);
        dc.FillSolidRect(&client, GetUniColor(3));
        CRect frame = client;
        frame.DeflateRect(10, 10);
        CBrush line(GetUniColor(6));
        dc.FrameRect(&frame, &line);
    });
    page.CreateTop(RECT{0, 0, 640, 480});

    CBitmapCombo languages, choice;
    MakeControl(page, "ComboBox", kComboStyle, kLanguages, RECT{30, 30, 290, 200});
    ASSERT_TRUE(languages.SubclassDlgItem(kLanguages, &page));
    Fill(languages, 24584, kLanguageEntries, std::size(kLanguageEntries), 2);
    // Begins at y 90, inside the first combo's 30 to 200: a drop-down combo's height includes its
    // open list, and the first one stays closed.
    MakeControl(page, "ComboBox", kComboStyle, kChoice, RECT{30, 90, 290, 400});
    ASSERT_TRUE(choice.SubclassDlgItem(kChoice, &page));
    Fill(choice, 24584, kChoiceEntries, std::size(kChoiceEntries), 2);

    CXFont font;
    // Declared before the list and so destroyed after it, as SetFont does not copy the font.
    font.CreatePointFontForLanguage(90, GetDefaultFontFace());
    CBitmapList list;
    MakeControl(page, "ListBox", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                kList, RECT{340, 30, 600, 230});
    ASSERT_TRUE(list.SubclassDlgItem(kList, &page));
    list.SetFont(&font);
    list.SetImageBitmap(24634);
    for (int i = 0; i < 6; ++i) {
        CString text;
        text.Format("Eintrag %d", i + 1);
        list.SetItemData(list.AddString(text), static_cast<DWORD_PTR>(i));
    }
    list.m_marked = 2;
    list.SetCurSel(1);

    choice.SetFocus();
    choice.ShowDropDown(TRUE);
    host.Pump();

    const COLORREF selection = GetUniColor(51);
    // A fixed value, so that the later comparisons with selection cannot pass on some other
    // scheme's colour.
    EXPECT_EQ(selection, 0x815F4Cu);
    CRect combo;
    choice.GetWindowRect(&combo);
    const int rowHeight = choice.GetItemHeight(0);
    // One pixel of list border, two full rows and half a row lead to the middle of entry 2; with
    // rows of 20 that is 51 below the combo's bottom edge.
    EXPECT_EQ(host.ScreenPixel(combo.right - 20, combo.bottom + 1 + 2 * rowHeight + rowHeight / 2), selection)
        << "the selected entry in the open list";
    EXPECT_EQ(host.ScreenPixel(combo.right - 20, combo.bottom + 1 + 3 * rowHeight + rowHeight / 2), GetUniColor(6))
        << "the separator line";
    CRect listRect;
    list.GetWindowRect(&listRect);
    // One and a half rows below the border is the middle of entry 1: with rows of 20, 30 pixels.
    EXPECT_EQ(host.ScreenPixel(listRect.right - 40, listRect.top + 1 + list.GetItemHeight(0) * 3 / 2), selection)
        << "the selected entry of the image list";

    const std::string png = std::string(VEK_BINARY_DIR) + "/imagecombo-sample.png";
    // Takes the screen and not the page, because the open list of a combo is a window of its own.
    EXPECT_TRUE(host.WriteScreenPng(png));
}

} // namespace
