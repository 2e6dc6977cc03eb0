// The settings dialogs in English from the shipped language file: the captions of their
// templates have rows there, markup tags included.
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "terminal/dialogs/ClouddriveDlg.h"
#include "terminal/dialogs/LeserDlg.h"
#include "tests/terminal/dialogs/SettingsDialogFixture.h"

namespace {

using namespace dialogtest;

class DialogTranslationTest : public SettingsDialogTest {
protected:
    DialogTranslationTest()
    {
        SetCurrentLanguage(2);
        GetTranslationTable().LoadBuiltIn("lang_vek_de.ini");
    }
    ~DialogTranslationTest() override
    {
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
    }
    static std::string Caption(HWND window)
    {
        char text[256] = {};
        GetWindowText(window, text, sizeof text);
        return text;
    }
};

TEST_F(DialogTranslationTest, TheTemplatesCaptionsAreTranslated)
{
    ClouddriveDlg account(&owner);
    ASSERT_TRUE(account.Create(ClouddriveDlg::IDD, &owner));
    EXPECT_EQ(ItemText(account.m_hWnd, 1001), "<htext><h1><blue>Connect to Clouddrive");
    EXPECT_EQ(ItemText(account.m_hWnd, IDCANCEL), "Cancel");
    account.DestroyWindow();

    LeserDlg reader(&owner);
    ASSERT_TRUE(reader.Create(LeserDlg::IDD, &owner));
    EXPECT_EQ(Caption(reader.m_hWnd), "Card reader");
    EXPECT_EQ(ItemText(reader.m_hWnd, 1001), "<htext><h1><blue>Configure the reader");
    EXPECT_EQ(ItemText(reader.m_hWnd, 1002), "<htext><h1><blue>NFC tag");
    EXPECT_EQ(ItemText(reader.m_hWnd, LeserDlg::kStatusId),
              "<htext>To detect the reader automatically, simply hold a card to it now...");
    EXPECT_EQ(ItemText(reader.m_hWnd, LeserDlg::kPortLinkId), "<link>No reader connected</link>");
    reader.DestroyWindow();
}

} // namespace
