// What the dialog base does to a dialog when it starts: the marker controls and panel frames, the
// widening of short controls, the translation, bitmaps above 100 DPI, and what it hands the
// control factory.
#include <string>

#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/gdi/CDC.h"
#include "tests/foundation_gui/BitmapFixtures.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/TestDialog.h"
#include "ui/dialogs/factory/ControlFactoryOptions.h"
#include "ui/dialogs/DialogDataExchange.h"

namespace {

using uitest::TestDialog;

// RECT is a plain C struct without a comparison of its own, so the tests compare the four edges
// here and hand the result to EXPECT_TRUE. Two rectangles of equal size at different places count
// as different.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The zeroed buffer makes a control without text read as "". A text longer than 255 characters
// would be cut there.
std::string Text(HWND hwnd)
{
    char buffer[256] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

using DialogLayoutTest = uitest::UiTest;

// Three templates stand against each other: 61001 has a layout rectangle, panel frames, lower area
// and help panel, 61003 has frames but no layout rectangle, and 61002 has none of these. Expected
// places are written in dialog units and go through Units, so they hold for whatever font size the
// dialog is created with.
TEST_F(DialogLayoutTest, MarkersGiveTheLayoutTheHelpPanelAndTheLowerArea)
{
    TestDialog dialog(61001);
    ASSERT_TRUE(dialog.Create(61001));
    EXPECT_TRUE(dialog.m_layoutRect == dialog.Units(RECT{7, 7, 197, 155}));
    EXPECT_FALSE(IsWindowVisible(dialog.Item(CNewDialog::kLayoutPlaceholderId)));
    ASSERT_EQ(dialog.m_panelRects.GetCount(), 2);
    EXPECT_TRUE(dialog.m_panelRects.GetAt(0) == dialog.Units(RECT{12, 12, 192, 78}));
    EXPECT_TRUE(dialog.m_panelRects.GetAt(1) == dialog.Units(RECT{12, 84, 192, 150}));
    RECT client{};
    dialog.GetClientRect(&client);
    // Only the top edge comes from the template, at 156 units. The other three follow the client
    // area, so the lower area runs over the full width down to the bottom, however large its
    // marker control is.
    EXPECT_TRUE(dialog.m_lowerRect == (RECT{0, dialog.Units(RECT{0, 156, 0, 156}).top, client.right, client.bottom}));
    EXPECT_FALSE(IsWindowVisible(dialog.Item(CNewDialog::kLowerAreaId)));
    EXPECT_TRUE(dialog.m_panelStyle) << "kept with a layout rectangle";
    EXPECT_TRUE(dialog.m_hasHelpCtrl);
    // FromHandlePermanent finds only C++ objects attached to a window and makes no temporary
    // wrapper, so equality means that m_helpCtrl itself has taken over the template's control.
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.Item(CNewDialog::kHelpPanelId)), &dialog.m_helpCtrl);
    EXPECT_EQ(Text(dialog.Item(CNewDialog::kHelpPanelId)), "") << "\"<help>\" taken off";
    EXPECT_FALSE(dialog.m_fixedHelpText);
    EXPECT_TRUE(dialog.m_initialized);

    // With a layout rectangle it is that rectangle which decides, not the frames. The second point
    // lies one pixel inside its lower left corner, at about 7 units from the left, while both
    // frames begin at 12 units, and it still does not count as outside.
    EXPECT_TRUE(dialog.IsOutsidePanels(2, 2));
    EXPECT_FALSE(dialog.IsOutsidePanels(dialog.m_layoutRect.left + 1, dialog.m_layoutRect.bottom - 1));

    TestDialog frames(61003);
    ASSERT_TRUE(frames.Create(61003));
    EXPECT_FALSE(frames.m_panelStyle) << "cleared without a layout rectangle";
    ASSERT_EQ(frames.m_panelRects.GetCount(), 2);
    // Without a layout rectangle the frames decide: two pixels inside the second frame's corner is
    // inside, and two pixels to the left of its edge is outside, although the dialog goes on
    // there.
    const RECT second = frames.m_panelRects.GetAt(1);
    EXPECT_FALSE(frames.IsOutsidePanels(second.left + 2, second.top + 2));
    EXPECT_TRUE(frames.IsOutsidePanels(second.left - 2, second.top + 2)) << "between the frames";

    TestDialog plain(61002);
    ASSERT_TRUE(plain.Create(61002));
    EXPECT_TRUE(plain.m_layoutRect == RECT{});
    EXPECT_TRUE(plain.m_lowerRect == RECT{});
    EXPECT_EQ(plain.m_panelRects.GetCount(), 0);
    EXPECT_FALSE(plain.m_panelStyle);
    EXPECT_FALSE(plain.m_hasHelpCtrl);
    EXPECT_FALSE(plain.IsOutsidePanels(2, 2)) << "no panels: nothing is outside";
}

// The width a control needs for its text in the dialog's font, as the base measures it.
int NeededWidth(CWnd& dialog, const char* text)
{
    // A new device context has the system font selected, so the dialog's font must go in before
    // measuring or the width would belong to another font.
    CClientDC dc(&dialog);
    CFont* previous = dc.SelectObject(dialog.GetFont());
    // One digit's width is added as a margin. A text 40 pixels wide with a "0" of 7 pixels needs
    // 47.
    const int width = dc.GetTextExtent(text).cx + dc.GetTextExtent("0").cx;
    // The dialog's font goes out again before the context is released at the end of the function.
    dc.SelectObject(previous);
    return width;
}

// The controls of 61002 each stand for one case: 1201 a short label, 1205 a short check box, 1202
// a label with room to spare, 1203 an edit, 1204 a combo box and 1206 a label several lines high.
TEST_F(DialogLayoutTest, ShortControlsAreWidenedToTheirTextAndNothingIsNarrowed)
{
    TestDialog dialog(61002);
    ASSERT_TRUE(dialog.Create(61002));
    TEXTMETRIC tm{};
    {
        CClientDC dc(&dialog);
        CFont* previous = dc.SelectObject(dialog.GetFont());
        dc.GetTextMetrics(&tm);
        dc.SelectObject(previous);
    }
    EXPECT_EQ(Width(dialog.ItemRect(1201)), NeededWidth(dialog, "Name:"));
    // On top of the text and its margin a check box gets one line height and two average
    // characters. With a height of 15 and an average width of 6 that is 27 pixels more.
    EXPECT_EQ(Width(dialog.ItemRect(1205)), NeededWidth(dialog, "Mitglied") + tm.tmHeight + 2 * tm.tmAveCharWidth)
        << "a check box makes room for its box";
    // Widening moves the right edge only; the left one stays at 7 units, so labels remain aligned.
    EXPECT_EQ(dialog.ItemRect(1201).left, dialog.Units(RECT{7, 9, 17, 17}).left);
    EXPECT_TRUE(dialog.ItemRect(1202) == dialog.Units(RECT{7, 20, 187, 28})) << "wide enough: left as it is";
    EXPECT_TRUE(dialog.ItemRect(1203) == dialog.Units(RECT{50, 7, 62, 19})) << "edits are never widened";
    // Only the width is compared, since the height a template gives a combo box covers its
    // drop-down list and is not the height of the closed control.
    EXPECT_EQ(Width(dialog.ItemRect(1204)), Width(dialog.Units(RECT{80, 7, 92, 67}))) << "nor combo boxes";
    EXPECT_TRUE(dialog.ItemRect(1206) == dialog.Units(RECT{7, 50, 17, 80})) << "nor controls of two lines";

    TestDialog page(61002);
    // The flag has to be set before Create, because the widening takes place while the dialog
    // starts.
    page.m_pageFlag = TRUE;
    ASSERT_TRUE(page.Create(61002));
    EXPECT_TRUE(page.ItemRect(1201) == page.Units(RECT{7, 9, 17, 17})) << "pages keep their layout";
    EXPECT_TRUE(page.ItemRect(1205) == page.Units(RECT{7, 35, 17, 45}));
}

TEST_F(DialogLayoutTest, TextsAreTranslatedExceptInEditsAndComboBoxes)
{
    {
        // The first dialog shows the texts of the template with no translation in force. Its block
        // ends its life before the English entries are set up.
        TestDialog german(61002);
        ASSERT_TRUE(german.Create(61002));
        EXPECT_EQ(Text(german.m_hWnd), "Beispiel");
        EXPECT_EQ(Text(german.Item(1201)), "Name:");
    }
    // Each entry is the template's text, a tab and the translation. "Anna" has an entry on
    // purpose: without one, the unchanged edit would prove nothing.
    uitest::ScopedEnglish english(
        {"Beispiel\tExample", "Name:\tYour name:", "Mitglied\tMember", "Anna\tAnn", "Hoch\tHigh"});
    // A new dialog is needed, as the texts are translated during Create.
    TestDialog dialog(61002);
    ASSERT_TRUE(dialog.Create(61002));
    EXPECT_EQ(Text(dialog.m_hWnd), "Example");
    EXPECT_EQ(Text(dialog.Item(1201)), "Your name:");
    EXPECT_EQ(Text(dialog.Item(1205)), "Member");
    EXPECT_EQ(Text(dialog.Item(1206)), "High");
    EXPECT_EQ(Text(dialog.Item(1203)), "Anna") << "an edit keeps its text";
    EXPECT_EQ(Text(dialog.Item(1202)), "Ein recht langer Text, der Platz hat") << "no translation: unchanged";
    // The width fits "Your name:" and not the shorter "Name:", so the translation has to come
    // before the widening.
    EXPECT_EQ(Width(dialog.ItemRect(1201)), NeededWidth(dialog, "Your name:")) << "widened to the translation";
}

TEST_F(DialogLayoutTest, PolishReplacesTheTemplateFontByTheDefaultFaceInItsCharacterSet)
{
    SetCurrentLanguage(6);
    TestDialog dialog(61002);
    // The result is kept instead of asserted at once: a failing ASSERT leaves the function, and
    // the language would then stay switched. Both fonts are read while the dialog exists, the
    // language goes back to 0, and only then do the checks follow.
    const bool created = dialog.Create(61002);
    LOGFONT font{}, label{};
    if (created) {
        dialog.GetFont()->GetLogFont(&font);
        // WM_GETFONT asks the label for the font it draws with, which could differ from the
        // dialog's own. FromHandle merely wraps that handle and does not own it.
        CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(dialog.Item(1201), WM_GETFONT, 0, 0)))->GetLogFont(&label);
    }
    SetCurrentLanguage(0);
    ASSERT_TRUE(created);
    EXPECT_EQ(font.lfCharSet, EASTEUROPE_CHARSET);
    EXPECT_STREQ(font.lfFaceName, GetDefaultFontFace());
    EXPECT_EQ(label.lfCharSet, EASTEUROPE_CHARSET) << "every control gets it";

    TestDialog german(61002);
    ASSERT_TRUE(german.Create(61002));
    german.GetFont()->GetLogFont(&font);
    EXPECT_NE(font.lfCharSet, EASTEUROPE_CHARSET) << "other languages keep the template's font";
}

TEST_F(DialogLayoutTest, BitmapsGrowWithTheScreenAbove100Dpi)
{
    // At 96 DPI the bitmap keeps its 64 by 32 pixels; at 144 it becomes 64 * 144 / 96 = 96 by 32 *
    // 144 / 96 = 48. The resolution must be set before the dialog is made, since the bitmap is
    // scaled at its start.
    for (int dpi : {96, 144}) {
        bitmaptest::ScopedScreenDpi screen(dpi);
        TestDialog dialog(61002);
        ASSERT_TRUE(dialog.Create(61002));
        const auto shown = reinterpret_cast<HBITMAP>(SendMessage(dialog.Item(1207), STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP info{};
        // GetObject returns 0 for a null handle, so this also catches a control that shows no
        // bitmap.
        ASSERT_TRUE(GetObject(shown, sizeof info, &info));
        EXPECT_EQ(info.bmHeight, 32 * dpi / 96) << dpi;
        EXPECT_EQ(info.bmWidth, 64 * dpi / 96) << "the aspect ratio kept";
    }
}

// What RecordingFactory saw, kept for checks after Create has returned. The rectangles and the
// font are held as copies of their own; in options only the colours, flags and sizes are filled
// in, while its panelRects, font and listControlId stay untouched.
struct FactoryCall {
    int calls = 0;
    ControlFactoryOptions options;
    std::vector<RECT> rects;
    LOGFONT font{};
    CWnd* dialog = nullptr;
};
// A global, because RecordingFactory is a free function and cannot reach a test's locals. The test
// resets it before use.
FactoryCall g_factoryCall;

BOOL RecordingFactory(CWnd* dialog, ControlFactoryOptions& options)
{
    ++g_factoryCall.calls;
    g_factoryCall.dialog = dialog;
    for (int i = 0; i < options.panelRects.GetCount(); ++i) g_factoryCall.rects.push_back(options.panelRects.GetAt(i));
    if (options.font) g_factoryCall.font = *options.font;
    g_factoryCall.options.panelBackground = options.panelBackground;
    g_factoryCall.options.outerBackground = options.outerBackground;
    g_factoryCall.options.borderColor = options.borderColor;
    g_factoryCall.options.accentBackground = options.accentBackground;
    g_factoryCall.options.listSwitch = options.listSwitch;
    g_factoryCall.options.pageFlag = options.pageFlag;
    g_factoryCall.options.panelStyle = options.panelStyle;
    g_factoryCall.options.charWidth = options.charWidth;
    g_factoryCall.options.lineHeight = options.lineHeight;
    // The pointer leads back into the dialog: the 4711 written here turns up in its
    // m_listControlId.
    if (options.listControlId) *options.listControlId = 4711;
    ::SetDlgItemText(dialog->m_hWnd, 1040, "vom Werk");  // a control the factory replaced shows no data yet
    return TRUE;
}

TEST_F(DialogLayoutTest, TheControlFactoryGetsThePanelsColoursAndFontAndTheDataFollows)
{
    // Colours must be set before Create, which reads them when it fills the options.
    SetUniColor(4, 0xFAFAFA);
    g_factoryCall = FactoryCall{};
    SetControlFactory(&RecordingFactory);
    TestDialog dialog(61001);
    unsigned minutes = 12;
    dialog.exchange = [&](CDataExchange* dx) { DDX_NumberWithUnit(dx, 1040, minutes, "min"); };
    const bool created = dialog.Create(61001);
    // The factory is taken out before the first ASSERT, so a failure cannot leave it in place for
    // later dialogs. The second dialog below relies on this as well.
    SetControlFactory(nullptr);
    ASSERT_TRUE(created);

    EXPECT_EQ(g_factoryCall.calls, 1);
    EXPECT_EQ(g_factoryCall.dialog, &dialog);
    // One layout rectangle and two frames make three. The frames are thus shifted by one: rects[2]
    // is the dialog's panel 1.
    ASSERT_EQ(g_factoryCall.rects.size(), 3u) << "the layout rectangle, then the panel frames";
    EXPECT_TRUE(g_factoryCall.rects[0] == dialog.m_layoutRect);
    EXPECT_TRUE(g_factoryCall.rects[2] == dialog.m_panelRects.GetAt(1));
    EXPECT_EQ(g_factoryCall.options.panelBackground, 0xFAFAFAu);
    EXPECT_EQ(g_factoryCall.options.outerBackground, GetUniColor(3));
    EXPECT_EQ(g_factoryCall.options.borderColor, GetUniColor(6));
    EXPECT_EQ(g_factoryCall.options.accentBackground, GetUniColor(39));
    EXPECT_TRUE(g_factoryCall.options.listSwitch);
    EXPECT_FALSE(g_factoryCall.options.pageFlag);
    EXPECT_TRUE(g_factoryCall.options.panelStyle);
    EXPECT_STREQ(g_factoryCall.font.lfFaceName, "Segoe UI") << "the template's font";
    EXPECT_EQ(g_factoryCall.options.charWidth, dialog.m_charWidth);
    EXPECT_EQ(g_factoryCall.options.lineHeight, dialog.m_lineHeight);
    EXPECT_GT(dialog.m_lineHeight, 10);
    EXPECT_EQ(dialog.m_listControlId, 4711) << "where the factory writes the list view's id";
    // The factory left "vom Werk" in this edit, so "12 min" can only come from an exchange that
    // ran after it.
    EXPECT_EQ(Text(dialog.Item(1040)), "12 min") << "the second data exchange fills what the factory made";

    TestDialog standard(61002);
    ASSERT_TRUE(standard.Create(61002));
    EXPECT_EQ(g_factoryCall.calls, 1) << "without a factory the controls stay as they are";
}

} // namespace
