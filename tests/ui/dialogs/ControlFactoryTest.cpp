// The control factory through a dialog's window tree: the captions and classes of template
// 61140 in, the framework's control objects (and their set-up) out; the colours inside and
// outside the panel; the rules of edits, lists, combo boxes and statics; the tag table's order;
// the column-strip pairing and the colour words.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/TestDialog.h"
#include "ui/controls/CBitmapCombo.h"
#include "ui/controls/CBitmapList.h"
#include "ui/controls/CButtonBar.h"
#include "ui/controls/CGroupButtonCtrl.h"
#include "ui/controls/CImagelistButton.h"
#include "ui/controls/CLineCtrl.h"
#include "ui/controls/CNewButtonCtrl2.h"
#include "ui/controls/CNewCheckBox.h"
#include "ui/controls/CTextWnd.h"
#include "ui/controls/XComboBox.h"
#include "ui/controls/XDesignButton.h"
#include "ui/controls/groups/CNewGroupList.h"
#include "ui/controls/input/CNewSpinCtrl.h"
#include "ui/controls/input/XEditCtrl.h"
#include "ui/controls/options/CColoredButton.h"
#include "ui/controls/options/COptionCtrl.h"
#include "ui/controls/options/XToggleCtrl.h"
#include "ui/dialogs/factory/ButtonTagTable.h"
#include "ui/dialogs/factory/ColourWords.h"
#include "ui/dialogs/factory/ColumnStripPairing.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/lists/CColumnWnd.h"
#include "ui/lists/CNewListCtrl3.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/text/CNewHtmlCtrl.h"
#include "ui/text/CNewTextCtrl.h"
#include "ui/theme/ParentBackground.h"

namespace {

using uitest::TestDialog;

constexpr UINT kFactoryDialog = 61140;
// The colours inside and outside a panel differ, so a control's colours show which area the
// factory took it to be in. COLORREF holds blue in the high byte and red in the low one: 0x603010
// is red 0x10, green 0x30, blue 0x60.
constexpr COLORREF kPanel = 0xF0F0F0, kPanelText = 0x202020, kOuter = 0x603010, kOuterText = 0xFAFAFA;
constexpr COLORREF kAccent = 0x0080FF, kAccentText = 0x000001;
constexpr COLORREF kGroupFill = 0xE8F0F8, kHeadBackground = 0x804020, kHeadText = 0xF0F0F0;
// The value given to option entry 11. The line control 2128 has to take its width from it.
constexpr int kLineOption = 2;

CString TextOf(HWND window)
{
    char text[512] = {};
    ::GetWindowText(window, text, sizeof text);
    return text;
}

class ControlFactoryTest : public uitest::UiTest {
protected:
    // The colours and options are set before a test creates its dialog, because the factory
    // dresses the controls while the dialog is being created. A test that needs another option
    // sets it before its own Create.
    ControlFactoryTest()
    {
        SetUniColor(3, kOuter);
        SetUniColor(60, kOuterText);
        SetUniColor(4, kPanel);
        SetUniColor(5, kPanelText);
        SetUniColor(39, kAccent);
        SetUniColor(40, kAccentText);
        SetUniColor(69, kGroupFill);
        SetUniColor(50, kHeadBackground);
        SetUniColor(59, kHeadText);
        SetUniOption(11, kLineOption);
        InstallControlFactory();
    }
    // The factory is installed globally, so it is taken out again here. Otherwise dialogs in later
    // tests would have their controls replaced as well.
    ~ControlFactoryTest() override { SetControlFactory(nullptr); }

    // The object behind a control of the dialog, or null for a standard control.
    template <class Control>
    Control* Object(const TestDialog& dialog, int id)
    {
        // Gives null when no object is attached and also when the object is of another class, so a
        // null alone doesn't say which of the two happened.
        return dynamic_cast<Control*>(CWnd::FromHandlePermanent(dialog.Item(id)));
    }
};

TEST_F(ControlFactoryTest, ButtonCaptionsAndStylesMakeTheFrameworkControls)
{
    TestDialog dialog(kFactoryDialog);
    ASSERT_TRUE(dialog.Create(kFactoryDialog));

    // One row for each control of the template. The check runs only after the class has been
    // confirmed, so the lambdas may use their dynamic_cast results without testing for null.
    struct Case {
        int id;
        const char* made;  // the class expected behind the control; null: a standard control
        const char* text;  // the window text afterwards
        std::function<void(CWnd*)> check;
    };
    const Case cases[] = {
        {2101, "CNewHtmlCtrl", "Hallo",
         [](CWnd* w) {
             auto* html = dynamic_cast<CNewHtmlCtrl*>(w);
             // The factory creates these objects and nothing in the test deletes them, so each has
             // to be marked to delete itself with its window.
             EXPECT_TRUE(html->m_selfDelete);
             EXPECT_TRUE(html->GetStyle() & WS_VSCROLL);
             EXPECT_EQ(html->m_background, kPanel);
             EXPECT_EQ(html->m_textColor, kPanelText);
             EXPECT_STREQ(html->m_font.lfFaceName, "Segoe UI") << "the dialog's font";
         }},
        {2102, "CNewCheckBox", "<html>Pr\xFC" "fen",
         [](CWnd* w) {
             auto* box = dynamic_cast<CNewCheckBox*>(w);
             EXPECT_TRUE(box->m_autoDelete);
             EXPECT_FALSE(box->m_triState);
             // The owner-draw type takes the place of the check box type in the style bits.
             // Whether the box has three states can therefore no longer be read from the style and
             // is kept in m_triState.
             EXPECT_EQ((box->GetStyle() & BS_TYPEMASK), static_cast<DWORD>(BS_OWNERDRAW));
         }},
        {2103, "CNewCheckBox", "Drei", [](CWnd* w) { EXPECT_TRUE(dynamic_cast<CNewCheckBox*>(w)->m_triState); }},
        {2104, "CHtmlTextCtrl", "Gross",
         [](CWnd* w) {
             auto* text = dynamic_cast<CHtmlTextCtrl*>(w);
             EXPECT_TRUE(text->m_selfDelete);
             EXPECT_FALSE(text->m_vCenter);
             EXPECT_EQ(text->m_symbolIndex, -1);
         }},
        {2105, "CHtmlTextCtrl", "Wort", [](CWnd* w) { EXPECT_EQ(dynamic_cast<CHtmlTextCtrl*>(w)->m_symbolIndex, 12); }},
        {2106, "CHtmlTextCtrl", "Wort", [](CWnd* w) { EXPECT_EQ(dynamic_cast<CHtmlTextCtrl*>(w)->m_symbolIndex, -1); }},
        {2107, "CNewTextCtrl", "<big>Titel",
         [](CWnd* w) {
             auto* head = dynamic_cast<CNewTextCtrl*>(w);
             // A head takes the accent pair from colours 39 and 40 instead of the colours of the
             // area it lies in.
             EXPECT_EQ(head->m_background, kAccent);
             EXPECT_EQ(head->m_textColor, kAccentText);
             EXPECT_EQ(head->m_indent, 10);
             EXPECT_TRUE(head->m_autoDelete);
         }},
        {2108, "CNewTextCtrl", "<b>Fett", nullptr},
        {2109, "CNewSpinCtrl", "<spin>",
         [](CWnd* w) {
             EXPECT_TRUE(dynamic_cast<CNewSpinCtrl*>(w)->m_selfDelete);
             CRect r;
             w->GetWindowRect(&r);
             EXPECT_EQ(r.Size(), CSize(64, 32)) << "a dialog, not a page";
         }},
        {2110, "CNewButtonCtrl2", "<spin>mehr",
         [](CWnd* w) {
             // "<spin>" counts only as the whole caption. With text behind it no tag row matches,
             // so the control becomes an ordinary button and the tag stays in its text.
             EXPECT_TRUE(dynamic_cast<CNewButtonCtrl2*>(w)->m_selfDelete);
             EXPECT_EQ((w->GetStyle() & BS_TYPEMASK), static_cast<DWORD>(BS_OWNERDRAW));
         }},
        {2111, "CHtmlTextCtrl", "Unten", [](CWnd* w) { EXPECT_TRUE(dynamic_cast<CHtmlTextCtrl*>(w)->m_bottom); }},
        {2112, "CHtmlTextCtrl", "Mitte", [](CWnd* w) { EXPECT_TRUE(dynamic_cast<CHtmlTextCtrl*>(w)->m_vCenter); }},
        {2113, "CHtmlTextCtrl", "Info",
         [](CWnd* w) {
             // The bitmap is looked up through the resource table, so the test asks for the same
             // entry and doesn't fix a number.
             EXPECT_EQ(dynamic_cast<CHtmlTextCtrl*>(w)->m_symbolBitmapId, static_cast<UINT>(GetUniResourceId(8)));
         }},
        {2114, "CHtmlTextCtrl", "Klein",
         [](CWnd* w) {
             auto* text = dynamic_cast<CHtmlTextCtrl*>(w);
             EXPECT_EQ(text->m_symbolBitmapId, static_cast<UINT>(GetUniResourceId(3)));
             EXPECT_EQ(text->m_symbolSize, 16);
             EXPECT_TRUE(text->m_vCenter);
         }},
        {2115, "CHtmlTextCtrl", "Extra",
         [](CWnd* w) {
             EXPECT_EQ(dynamic_cast<CHtmlTextCtrl*>(w)->m_symbolBitmapId, static_cast<UINT>(GetUniResourceId(6)));
         }},
        {2116, "CHtmlTextCtrl", "Bild", [](CWnd* w) { EXPECT_EQ(dynamic_cast<CHtmlTextCtrl*>(w)->m_symbolSize, 24); }},
        {2117, "CNewTextCtrl", "Box",
         [](CWnd* w) { EXPECT_EQ(dynamic_cast<CNewTextCtrl*>(w)->m_background, kPanel) << "inside a panel"; }},
        {2118, "CButtonBar", "",
         [](CWnd* w) {
             auto* bar = dynamic_cast<CButtonBar*>(w);
             // An ASSERT inside a lambda leaves only the lambda. It is needed here because the
             // next line reads the second button.
             ASSERT_EQ(bar->m_count, 2);
             EXPECT_TRUE(bar->m_buttons[1].bold);
             EXPECT_FALSE(bar->m_routeToFrame) << "a dialog, not a page";
         }},
        {2119, "CImagelistButton", "<img>",
         [](CWnd* w) {
             auto* image = dynamic_cast<CImagelistButton*>(w);
             EXPECT_EQ(image->m_imageSize, 32);
             EXPECT_FALSE(image->m_handCursor);
             EXPECT_EQ(image->m_background, kPanel);
         }},
        {2120, "CImagelistButton", "<imgbt>",
         [](CWnd* w) {
             auto* image = dynamic_cast<CImagelistButton*>(w);
             // The two image tags differ in more than the cursor: this one has 24-pixel images
             // where "<img>" above has 32.
             EXPECT_TRUE(image->m_handCursor);
             EXPECT_EQ(image->m_imageSize, 24);
             EXPECT_EQ(image->m_alignment, CImagelistButton::kAlignVCenter);
         }},
        {2121, "CNewButtonCtrl2", "Weiter", nullptr},
        {2122, nullptr, "", nullptr},  // no caption
        {2123, "CHtmlTextCtrl", "Zahl",
         [](CWnd* w) { EXPECT_EQ(dynamic_cast<CHtmlTextCtrl*>(w)->m_symbolIndex, INT_MAX) << "held to the int's range"; }},
        {2124, "CTextWnd", "Text",
         [](CWnd* w) {
             auto* text = dynamic_cast<CTextWnd*>(w);
             EXPECT_TRUE(text->m_selfDelete);
             EXPECT_EQ(text->m_background, ::GetSysColor(COLOR_WINDOW));
             EXPECT_TRUE(text->m_imageList.GetSafeHandle()) << "the 16-pixel images";
             EXPECT_TRUE(w->GetStyle() & WS_BORDER);
         }},
        {2125, "CTextWnd", "Blau",
         [](CWnd* w) {
             auto* text = dynamic_cast<CTextWnd*>(w);
             // Read as blue, green, red, this is red 0xC0, green 0xDC and blue 0xFF, a light blue
             // with black text.
             EXPECT_EQ(text->m_background, 0xFFDCC0u);
             EXPECT_EQ(text->m_textColor, 0u);
             EXPECT_FALSE(text->m_bold);
         }},
        {2126, "CTextWnd", "Kopf",
         [](CWnd* w) {
             auto* text = dynamic_cast<CTextWnd*>(w);
             EXPECT_TRUE(text->m_bold);
             // The head colours come from entries 50 and 59, not from the panel around the
             // control.
             EXPECT_EQ(text->m_background, kHeadBackground);
             EXPECT_EQ(text->m_textColor, kHeadText);
             EXPECT_FALSE(w->GetStyle() & WS_BORDER);
             EXPECT_FALSE(w->GetExStyle() & WS_EX_STATICEDGE) << "no border at all";
         }},
        {2201, "CNewHtmlCtrl", "Aussen",
         [](CWnd* w) {
             // Outside a panel this control paints the outer colour itself, whereas the
             // CNewTextCtrl in the next row gets NO_COLOR and lets the background through.
             EXPECT_EQ(dynamic_cast<CNewHtmlCtrl*>(w)->m_background, kOuter) << "not transparent outside";
             EXPECT_EQ(dynamic_cast<CNewHtmlCtrl*>(w)->m_textColor, kOuterText);
         }},
        {2202, "CNewTextCtrl", "Aussen",
         [](CWnd* w) { EXPECT_EQ(dynamic_cast<CNewTextCtrl*>(w)->m_background, NO_COLOR) << "transparent outside"; }},
        {2203, "CNewCheckBox", "Aussen",
         [](CWnd* w) {
             EXPECT_EQ(dynamic_cast<CNewCheckBox*>(w)->m_background, kOuter);
             EXPECT_EQ(dynamic_cast<CNewCheckBox*>(w)->m_textColor, kOuterText);
         }},
        {2204, "CNewGroupList", "<group>Gruppe",
         [](CWnd* w) {
             // The caption keeps its "<group>" tag, unlike most rows here, where the factory
             // strips the tag from the window text.
             EXPECT_TRUE(dynamic_cast<CNewGroupList*>(w)->m_autoDelete);
             EXPECT_EQ((w->GetStyle() & BS_TYPEMASK), static_cast<DWORD>(BS_OWNERDRAW));
         }},
        {2205, "CColoredButton", "OK",
         [](CWnd* w) {
             auto* button = dynamic_cast<CColoredButton*>(w);
             EXPECT_TRUE(button->m_selfDelete);
             // A coloured button has three tones: its background, the background under the mouse
             // and the text under the mouse. They are the values a colour word sets.
             EXPECT_EQ(button->m_background, 0xF4FFEAu) << "the green tones";
             EXPECT_EQ(button->m_hoverBackground, 0xCCFFC2u);
             EXPECT_EQ(button->m_hoverTextColor, 0x141414u);
         }},
        {2220, "XToggleCtrl", "false",
         [](CWnd* w) {
             auto* toggle = dynamic_cast<XToggleCtrl*>(w);
             // "An" and "Aus" are the labels, while the window text is the state, so the text
             // expected for this row is "false".
             EXPECT_TRUE(toggle->m_selfDelete);
             EXPECT_EQ(toggle->m_onLabel, "An") << "the labels from the caption behind the tag";
             EXPECT_EQ(toggle->m_offLabel, "Aus");
             EXPECT_EQ(toggle->m_background, kOuter) << "the area's colours";
             EXPECT_EQ(toggle->m_textColor, kOuterText);
         }},
        {2221, "COptionCtrl", "<optionctrl>",
         [](CWnd* w) {
             auto* list = dynamic_cast<COptionCtrl*>(w);
             EXPECT_TRUE(list->m_selfDelete);
             EXPECT_EQ(list->m_imageBitmapId, static_cast<UINT>(GetUniResourceId(13)));
             EXPECT_EQ(list->m_background, kOuter);
             EXPECT_TRUE(w->GetStyle() & WS_VSCROLL);
             EXPECT_EQ((w->GetStyle() & BS_TYPEMASK), static_cast<DWORD>(BS_OWNERDRAW));
         }},
        {2206, "CGroupButtonCtrl", "Rahmen",
         [](CWnd* w) {
             auto* group = dynamic_cast<CGroupButtonCtrl*>(w);
             EXPECT_TRUE(group->m_selfDelete);
             // The group's fill is colour 69, which differs from both the panel and the outer
             // colour.
             EXPECT_EQ(group->m_fillColor, kGroupFill);
             EXPECT_STREQ(group->m_logFont.lfFaceName, "Segoe UI") << "the dialog's font";
             EXPECT_EQ((w->GetStyle() & BS_TYPEMASK), static_cast<DWORD>(BS_OWNERDRAW));
         }},
        {2207, nullptr, "Fertig", nullptr},               // owner-drawn already
        {2127, "CLineCtrl", "",
         [](CWnd* w) {
             auto* line = dynamic_cast<CLineCtrl*>(w);
             EXPECT_TRUE(line->m_selfDelete);
             // The rows from here on cover where the line width comes from: 3 in this one, the
             // option's value 2 for 2128, and 0 for 2131, whose caption has no number.
             EXPECT_EQ(line->m_lineWidth, 3);
             EXPECT_EQ(line->m_background, kOuter) << "the area's background";
         }},
        {2128, "CLineCtrl", "", [](CWnd* w) { EXPECT_EQ(dynamic_cast<CLineCtrl*>(w)->m_lineWidth, kLineOption); }},
        {2129, "CLineCtrl", "",
         [](CWnd* w) {
             EXPECT_EQ(dynamic_cast<CLineCtrl*>(w)->m_lineColor, 0xDCDCDCu);
             EXPECT_EQ(dynamic_cast<CLineCtrl*>(w)->m_lineWidth, 1);
         }},
        {2130, "CLineCtrl", "", [](CWnd* w) { EXPECT_EQ(dynamic_cast<CLineCtrl*>(w)->m_lineWidth, 2); }},
        {2131, "CLineCtrl", "", [](CWnd* w) { EXPECT_EQ(dynamic_cast<CLineCtrl*>(w)->m_lineWidth, 0) << "no number"; }},
        {2219, "CColumnWnd", "", [](CWnd* w) { EXPECT_TRUE(dynamic_cast<CColumnWnd*>(w)->m_autoDelete); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Only windows with an attached framework object are in the permanent map, so null means
        // the factory left the standard control alone.
        CWnd* made = CWnd::FromHandlePermanent(dialog.Item(c.id));
        if (!c.made) {
            EXPECT_EQ(made, nullptr) << "the standard control stays";
        } else {
            ASSERT_NE(made, nullptr);
            const CString name = c.made;
            // The class name from the table is turned into a real type check. A class used in the
            // table but absent from this list always fails, so a new control needs a line here as
            // well. dynamic_cast also accepts derived classes.
            const bool right = (name == "CNewHtmlCtrl" && dynamic_cast<CNewHtmlCtrl*>(made))
                               || (name == "CNewCheckBox" && dynamic_cast<CNewCheckBox*>(made))
                               || (name == "CHtmlTextCtrl" && dynamic_cast<CHtmlTextCtrl*>(made))
                               || (name == "CNewTextCtrl" && dynamic_cast<CNewTextCtrl*>(made))
                               || (name == "CNewButtonCtrl2" && dynamic_cast<CNewButtonCtrl2*>(made))
                               || (name == "CButtonBar" && dynamic_cast<CButtonBar*>(made))
                               || (name == "CImagelistButton" && dynamic_cast<CImagelistButton*>(made))
                               || (name == "CTextWnd" && dynamic_cast<CTextWnd*>(made))
                               || (name == "CLineCtrl" && dynamic_cast<CLineCtrl*>(made))
                               || (name == "CGroupButtonCtrl" && dynamic_cast<CGroupButtonCtrl*>(made))
                               || (name == "CColumnWnd" && dynamic_cast<CColumnWnd*>(made))
                               || (name == "CNewGroupList" && dynamic_cast<CNewGroupList*>(made))
                               || (name == "CNewSpinCtrl" && dynamic_cast<CNewSpinCtrl*>(made))
                               || (name == "CColoredButton" && dynamic_cast<CColoredButton*>(made))
                               || (name == "XToggleCtrl" && dynamic_cast<XToggleCtrl*>(made))
                               || (name == "COptionCtrl" && dynamic_cast<COptionCtrl*>(made));
            EXPECT_TRUE(right) << "expected a " << c.made;
            // Run only for the right class, since the lambdas use the cast pointer at once and a
            // wrong class would crash the test instead of failing it.
            if (right && c.check) c.check(made);
        }
        // Checked for standard controls as well, whose captions must come through unchanged.
        EXPECT_EQ(TextOf(dialog.Item(c.id)), c.text);
    }
    // Id -1 may be shared by several controls, so this button is found by its caption in a walk
    // over the dialog's children.
    HWND never = nullptr;
    for (HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (TextOf(child) == "Nie") never = child;
    ASSERT_NE(never, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(never), nullptr) << "a button with id -1 stays";
    // The style is still that of a plain push button, so the factory has not switched it to
    // owner-draw either.
    EXPECT_EQ(::GetWindowLong(never, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(ControlFactoryTest, EditsListsCombosAndStaticsFollowTheirClassRules)
{
    // Entry 13 has to be above 1 for drop-down lists to become XComboBox. It is set to 2 here and
    // to 1 at the end of the test to cover both sides.
    SetUniOption(13, 2);
    TestDialog dialog(kFactoryDialog);
    ASSERT_TRUE(dialog.Create(kFactoryDialog));

    // Of the three statics, two are changed to owner-draw and the one showing a bitmap keeps its
    // type, as it would lose its picture otherwise.
    EXPECT_EQ(::GetWindowLong(dialog.Item(2208), GWL_STYLE) & SS_TYPEMASK, SS_OWNERDRAW);
    EXPECT_EQ(::GetWindowLong(dialog.Item(2209), GWL_STYLE) & SS_TYPEMASK, SS_OWNERDRAW)
        << "a static with a markup caption is drawn by the dialog";
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.Item(2209)), nullptr);
    EXPECT_EQ(::GetWindowLong(dialog.Item(2210), GWL_STYLE) & SS_TYPEMASK, SS_BITMAP);

    const RECT edit = dialog.ItemRect(2211);
    // A single-line edit gets its height from the dialog's line height and not from the template:
    // a line of 16 gives 28 pixels.
    EXPECT_EQ(edit.bottom - edit.top, FactoryEditHeight(dialog.m_lineHeight));
    // Units turns the template's dialog units into pixels, so this is the 30 units of the template
    // in the dialog's own font.
    EXPECT_EQ(dialog.ItemRect(2212).bottom - dialog.ItemRect(2212).top, dialog.Units(RECT{0, 0, 60, 30}).bottom)
        << "a multi-line edit keeps its height";
    RECT client{}, format{};
    ::GetClientRect(dialog.Item(2211), &client);
    ::SendMessage(dialog.Item(2211), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    // The formatting rectangle is where the edit draws its text. It has to start right of the
    // client area's left edge and end above its bottom, which leaves a margin.
    EXPECT_GT(format.left, client.left);
    EXPECT_LT(format.bottom, client.bottom);

    auto* list = Object<CBitmapList>(dialog, 2213);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->m_autoDelete);
    EXPECT_TRUE(list->GetStyle() & WS_BORDER);
    EXPECT_FALSE(list->GetExStyle() & WS_EX_CLIENTEDGE) << "a thin border in place of the 3-D edge";
    // This list box gets no framework object, yet its border is thinned like that of the others.
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.Item(2214)), nullptr);
    EXPECT_TRUE(::GetWindowLong(dialog.Item(2214), GWL_STYLE) & WS_BORDER);

    // A list view of the template becomes the markup list, with the thin border; the factory names it.
    HWND listView = dialog.Item(2218);
    ASSERT_NE(listView, nullptr);
    auto* markupList = Object<CNewListCtrl3>(dialog, 2218);
    ASSERT_NE(markupList, nullptr);
    EXPECT_NE(::SendMessage(listView, LVM_GETHEADER, 0, 0), 0) << "with its header";
    EXPECT_TRUE(::GetWindowLong(listView, GWL_STYLE) & WS_BORDER);
    EXPECT_FALSE(::GetWindowLong(listView, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(dialog.m_listControlId, 2218);
    // The strip follows the list in the window order, so the pairing is made when the walk reaches
    // the strip.
    EXPECT_EQ(markupList->m_columnWnd, Object<CColumnWnd>(dialog, 2219)) << "the strip after it is its column window";
    const RECT view = dialog.ItemRect(2218), strip = dialog.ItemRect(2219);
    // The template places the strip at 165, 290 with 140 by 8 units. Only the height of 8
    // survives: left, right and top come from the list, so the strip fits it exactly and begins
    // where it ends.
    const RECT asMade = dialog.Units(RECT{165, 290, 305, 298});
    EXPECT_EQ(CRect(strip), CRect(view.left, view.bottom, view.right, view.bottom + asMade.bottom - asMade.top))
        << "the column strip after it lies under it, keeping its height";

    auto* combo = Object<CBitmapCombo>(dialog, 2215);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->m_autoDelete);
    auto* dropList = Object<XComboBox>(dialog, 2216);
    ASSERT_NE(dropList, nullptr);
    EXPECT_EQ(dropList->m_itemHeight, FactoryComboItemHeight(dialog.m_lineHeight));
    // With -1, CB_GETITEMHEIGHT gives the height of the selection field and not of a list row.
    // Both the object and the window must have the new height.
    EXPECT_EQ(::SendMessage(dialog.Item(2216), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), dropList->m_itemHeight);
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.Item(2217)), nullptr) << "a drop-down with an edit stays";

    // The option matters when a dialog is created, so a second dialog is made and the first keeps
    // its controls.
    SetUniOption(13, 1);
    TestDialog plain(kFactoryDialog);
    ASSERT_TRUE(plain.Create(kFactoryDialog));
    EXPECT_EQ(CWnd::FromHandlePermanent(plain.Item(2216)), nullptr) << "option entry 13 not above 1";
}

TEST_F(ControlFactoryTest, TheDesignOptionMakesDesignButtonsAndFramedEdits)
{
    // Entry 14 switches the same template to the other look: control 2121, a CNewButtonCtrl2 in
    // the first test, becomes an XDesignButton.
    SetUniOption(14, 1);
    TestDialog dialog(kFactoryDialog);
    ASSERT_TRUE(dialog.Create(kFactoryDialog));
    auto* button = Object<XDesignButton>(dialog, 2121);
    ASSERT_NE(button, nullptr);
    // An ordinary button gets style 6, while the OK button of the second dialog gets style 2, so
    // the choice depends on the button.
    EXPECT_EQ(button->m_styleIndex, 6);
    EXPECT_NE(Object<XEditCtrl>(dialog, 2211), nullptr);
    // The framed edit keeps the template's 12 units. The height rule from the line height applies
    // only to the plain edit.
    const RECT edit = dialog.ItemRect(2211);
    EXPECT_EQ(edit.bottom - edit.top, dialog.Units(RECT{0, 0, 60, 12}).bottom) << "the framed edit keeps its height";
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.Item(2212)), nullptr) << "a multi-line edit stays";

    TestDialog withOk(61002);
    ASSERT_TRUE(withOk.Create(61002));
    auto* ok = Object<XDesignButton>(withOk, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->m_styleIndex, 2) << "the OK button's style";
}

TEST_F(ControlFactoryTest, WithoutPanelsEveryControlGetsThePanelColours)
{
    TestDialog dialog(61002);  // no panel frames
    ASSERT_TRUE(dialog.Create(61002));
    auto* box = Object<CNewCheckBox>(dialog, 1205);
    ASSERT_NE(box, nullptr);
    // In a dialog without panel frames nothing counts as outside, so the box gets the panel
    // colours and not the outer ones.
    EXPECT_EQ(box->m_background, kPanel);
    EXPECT_EQ(box->m_textColor, kPanelText);
    auto* ok = Object<CNewButtonCtrl2>(dialog, IDOK);
    EXPECT_NE(ok, nullptr);
}

TEST_F(ControlFactoryTest, TheTagTableMatchesInOrderIgnoringCase)
{
    struct Case {
        const char* caption;
        const char* tag;  // null: no row
        const char* rest;
    };
    // A row matches at the start of the caption and ignores case, and the text after the tag is
    // handed back: "<TEXT><html>" finds "<text>" and leaves "<html>". "<spin>" matches only when
    // nothing follows. "html>" has no opening bracket, so it finds no row.
    const Case cases[] = {
        {"<HTML>x", "<html>", "x"},
        {"<Head>Titel", "<head>", "Titel"},
        {"<colwnd2>", "<colwnd2>", ""},
        {"<colwnd>", "<colwnd>", ""},
        {"<imgbt>", "<imgbt>", ""},
        {"<spin>", "<spin>", ""},
        {"<spin>x", nullptr, ""},
        {"<textwnd>a", "<textwnd>", "a"},
        {"<TEXT><html>", "<text>", "<html>"},  // only the caption's start counts
        {"<htext>", "<htext>", ""},
        {"<OptionCtrl>", "<optionctrl>", ""},
        {"<xtoggle>Ein|Aus", "<xtoggle>", "Ein|Aus"},
        {"html>", nullptr, ""},
        {"Weiter", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        CString rest;
        const ButtonTagRow* row = FindButtonTag(c.caption, rest);
        if (!c.tag) {
            // Without a row only the null result counts. What the call leaves in the rest is not
            // checked.
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->tag, c.tag);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST_F(ControlFactoryTest, AColumnStripBelongsToTheListWaitingOrTheNextOne)
{
    // Made-up handle values are enough, because the pairing is tested on their order alone and no
    // windows stand behind them.
    const HWND a = reinterpret_cast<HWND>(0x10), b = reinterpret_cast<HWND>(0x20);
    const HWND s = reinterpret_cast<HWND>(0x30), t = reinterpret_cast<HWND>(0x40);

    ColumnStripPairing between;  // list, strip, list
    // Adding a list or a strip gives a pair only if its partner is already waiting. This list is
    // the first item, so it waits and the strip after it completes the pair.
    EXPECT_FALSE(between.AddList(a, false));
    auto pair = between.AddStrip(s, false);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->list, a);
    EXPECT_TRUE(pair->align);
    // The strip has been used up, so the second list finds nothing and starts waiting in its turn.
    EXPECT_FALSE(between.AddList(b, false));

    ColumnStripPairing before;  // strip, list, list
    // The other order: the strip waits, and the next list takes it. A strip serves one list only,
    // so the list after that gets none.
    EXPECT_FALSE(before.AddStrip(s, false));
    pair = before.AddList(a, false);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->strip, s);
    EXPECT_FALSE(before.AddList(b, false)) << "the strip went to the first list";

    ColumnStripPairing ownerDataFirst;
    // A plain list and an owner-data list wait in separate slots, so the second AddList doesn't
    // push out the first.
    ownerDataFirst.AddList(a, false);
    ownerDataFirst.AddList(b, true);
    pair = ownerDataFirst.AddStrip(s, false);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->list, b) << "the owner-data list is served first";
    // One strip empties both slots. List a, passed over in favour of b, is not kept for the next
    // strip.
    EXPECT_FALSE(ownerDataFirst.AddStrip(t, false)) << "both slots were cleared";

    ColumnStripPairing noAlign;  // a <colwnd2> stops the aligning for the rest of the walk
    noAlign.AddList(a, false);
    // The second argument marks a "<colwnd2>" strip. The pair is still made, only without
    // aligning.
    pair = noAlign.AddStrip(s, true);
    ASSERT_TRUE(pair);
    EXPECT_FALSE(pair->align);
    noAlign.AddList(b, false);
    // This strip is an ordinary one, but the earlier mark still holds, so its pair is not aligned
    // either.
    pair = noAlign.AddStrip(t, false);
    ASSERT_TRUE(pair);
    EXPECT_FALSE(pair->align);
}

TEST_F(ControlFactoryTest, ColourWordsLeaveTheTextAndTheLastOneWins)
{
    struct Case {
        const char* text;
        bool found;
        const char* after;
        COLORREF background, hover;
    };
    // The words are removed wherever they stand and in either case, so "<RED>Rot<red>" leaves
    // "Rot". With two different words both are removed, and the one later in the list wins, not
    // the one later in the text: "<orange><green>" gives orange.
    const Case cases[] = {
        {"<blue>Blau", true, "Blau", 0xFFF4EA, 0xFFCCAA},
        {"<RED>Rot<red>", true, "Rot", 0xEAEAFF, 0xC8C8FF},
        {"<orange><green>Beide", true, "Beide", 0xB0DBFF, 0x78AAF5},  // orange stands later in the list
        {"Ohne", false, "Ohne", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CString text = c.text;
        // The start values 1, 2 and 3 are no real tones. When no word is found they must come back
        // unchanged, as the "Ohne" row shows.
        ButtonColours colours{1, 2, 3};
        EXPECT_EQ(ApplyColourWord(text, colours), c.found);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(colours.background, c.background);
        EXPECT_EQ(colours.hoverBackground, c.hover);
        // The text colour under the mouse is the same dark grey for each word tested here, so it
        // isn't a column of the table.
        EXPECT_EQ(colours.hoverText, c.found ? 0x141414u : 3u);
    }
}

TEST_F(ControlFactoryTest, TheDerivedHeightsAndTheBorderStyle)
{
    // A line height of 0 still gives a usable height of 14, so a dialog without a measured font
    // doesn't end up with flat edits.
    EXPECT_EQ(FactoryEditHeight(0), 14);
    EXPECT_EQ(FactoryEditHeight(16), 28);
    // The height of the 3-D edge is taken off, so the expected value follows the system metric:
    // with an edge of 2 the results are 10 and 22.
    EXPECT_EQ(FactoryComboItemHeight(0), 12 - ::GetSystemMetrics(SM_CYEDGE));
    EXPECT_EQ(FactoryComboItemHeight(16), 24 - ::GetSystemMetrics(SM_CYEDGE));

    guitest::ProbeWnd parent;
    parent.CreateTop(RECT{0, 0, 200, 200});
    guitest::ProbeWnd control;
    control.CreateChild(&parent, RECT{10, 10, 60, 40}, 7, WS_CHILD | WS_VISIBLE | WS_BORDER);
    // The control starts with the thin border and both extended edges, so that the next call has
    // all three to remove.
    control.ModifyStyleEx(0, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    SetBorderStyle(&control, 0);
    EXPECT_FALSE(control.GetStyle() & WS_BORDER);
    EXPECT_EQ(control.GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0u);
    // Going back to WS_BORDER restores the thin border after everything was cleared, which shows
    // that the call sets a border as well as removing one.
    SetBorderStyle(&control, WS_BORDER);
    EXPECT_TRUE(control.GetStyle() & WS_BORDER);
}

} // namespace
