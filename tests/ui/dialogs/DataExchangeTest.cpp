// The framework's data exchange: numbers with their unit, amounts of money and the language
// choice, loaded into the controls and read back from what a user may type.
#include <string>

#include "foundation/text/MoneyText.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/TestDialog.h"
#include "ui/dialogs/DialogDataExchange.h"

namespace {

using uitest::TestDialog;

// Drives a dialog built from template 61004 whose exchange callback binds three members of the
// fixture to controls. UpdateData(FALSE) runs that callback to load the controls from the members,
// and UpdateData(TRUE) runs it again to fill the members from the controls. A test therefore sets
// one side, picks the direction and checks the other side. All three bindings run on every such
// call, so a test about one field also moves the other two. The modal test is the exception: it
// builds a second dialog with a binding of its own.
class DataExchangeTest : public uitest::UiTest {
protected:
    DataExchangeTest()
    {
        // Capturing this makes the callback look up cents and suffix at each exchange, so a test
        // may change them between calls. It is set before Create, so an exchange during creation
        // already finds it.
        dialog.exchange = [this](CDataExchange* dx) {
            DDX_Money(dx, cents, suffix);
            DDX_NumberWithUnit(dx, 1010, seconds, "s");
            DDX_LanguageChoice(dx, language);
        };
        dialog.Create(61004);
    }
    // The separator lives outside the fixture and the money display test leaves it at a point, so
    // it is put back for the tests that follow.
    ~DataExchangeTest() override { GetDecimalSeparator() = ","; }

    std::string Shown(int id) const
    {
        char buffer[256] = {};
        GetWindowText(dialog.Item(id), buffer, sizeof buffer);
        return buffer;
    }
    // Types the text into the control and reads the dialog's data back.
    void Enter(int id, const std::string& text)
    {
        SetWindowText(dialog.Item(id), text.c_str());
        // A failed ASSERT only leaves this helper; the calling test carries on with its next line.
        ASSERT_TRUE(dialog.UpdateData(TRUE));
    }

    TestDialog dialog{61004};
    int cents = 0;
    const char* suffix = "EUR";
    unsigned seconds = 0;
    unsigned language = 0;
};

TEST_F(DataExchangeTest, MoneyIsShownWithTheSeparatorAndTheSuffix)
{
    struct Case {
        int cents;
        const char* separator;
        const char* shown;
    };
    // -5 is the case to watch: -5 / 100 is 0 in integer division and has lost its sign, so the
    // minus must come from the amount itself.
    const Case cases[] = {{150, ",", "1,50 EUR"}, {5, ",", "0,05 EUR"}, {-150, ",", "-1,50 EUR"},
                          {0, ",", "0,00 EUR"},   {-5, ",", "-0,05 EUR"}, {123456, ".", "1234.56 EUR"}};
    for (const Case& c : cases) {
        GetDecimalSeparator() = c.separator;
        cents = c.cents;
        dialog.UpdateData(FALSE);
        EXPECT_EQ(Shown(IDC_MONEY_EDIT), c.shown) << c.cents;
    }
}

TEST_F(DataExchangeTest, MoneyIsReadBackFromWhatWasTyped)
{
    struct Case {
        const char* typed;
        const char* suffix;
        int cents;
    };
    // Point and comma both work as the decimal mark. 1,555 is 155.5 cents and becomes 156, while
    // -1,555 becomes -156. Amounts beyond the range of int stop at its limits; the lower one is
    // written as -2147483647 - 1 because 2147483648 is no int literal.
    const Case cases[] = {
        {"-0,50", "EUR", -50},         {"kein Betrag", "EUR", 0},  {"12", "EUR", 1200},
        {"1.5", "EUR", 150},           {"1,5", "EUR", 150},        {"1,50 EUR", "EUR", 150},
        {"-1,50 EUR", "EUR", -150},    {"0,05", "EUR", 5},         {"", "EUR", 0},
        // what the loaded form shows with a currency that holds a point
        {"1,50 Fr.", "Fr.", 150},      {"  1,50 Fr.  ", "Fr.", 150},
        // thousands grouped, either way round
        {"1.234,56", "EUR", 123456},   {"1,234.56", "EUR", 123456},
        // a third decimal rounds half away from zero
        {"1,555", "EUR", 156},         {"1,554", "EUR", 155},      {"-1,555", "EUR", -156},
        {"99999999999", "EUR", 2147483647},                        {"-99999999999,99", "EUR", -2147483647 - 1},
        // digits past what 64 bits hold a hundredfold of
        {"99999999999999999999,995", "EUR", 2147483647},           {"-99999999999999999999", "EUR", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // Set before reading, since the exchange takes the suffix in both directions; the point in
        // "Fr." must not count as a decimal mark.
        suffix = c.suffix;
        Enter(IDC_MONEY_EDIT, c.typed);
        EXPECT_EQ(cents, c.cents) << "\"" << c.typed << "\"";
    }
    for (int amount : {0, 5, 150, -150, 123456, -7}) {
        suffix = "Fr.";
        cents = amount;
        dialog.UpdateData(FALSE);
        // A value that is none of the amounts, so a read that stored nothing would fail the check.
        cents = 42;
        ASSERT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(cents, amount) << "shown and read back";
    }
}

TEST_F(DataExchangeTest, NumbersWithUnitReadTheirLeadingNumber)
{
    seconds = 30;
    dialog.UpdateData(FALSE);
    EXPECT_EQ(Shown(1010), "30 s");

    struct Case {
        std::string typed;
        unsigned seconds;
    };
    // The target is unsigned, yet results stay between 0 and 2147483647. With 97 blanks the 7 is
    // character 98 and is still read; with 98 blanks it is cut off and only blanks remain, which
    // give 0.
    const Case cases[] = {
        {"45 s", 45},
        {"  7", 7},
        {"+3 Sek.", 3},
        {"s", 0},
        {"", 0},
        {"-5", 0},  // was 4294967291
        {"-99999999999", 0},
        {"99999999999", 2147483647},
        {std::string(120, '1'), 2147483647},
        {std::string(97, ' ') + "7", 7},
        {std::string(98, ' ') + "7", 0},  // only the first 98 characters are read
    };
    for (const Case& c : cases) {
        Enter(1010, c.typed);
        EXPECT_EQ(seconds, c.seconds) << "\"" << c.typed << "\"";
    }
}

TEST_F(DataExchangeTest, AModalDialogSavesWhatWasTypedWhenItEndsWithOk)
{
    guitest::ProbeWnd owner;
    owner.CreateTop(RECT{0, 0, 640, 480});
    TestDialog modal(61001, &owner);
    int amount = 150;
    modal.exchange = [&](CDataExchange* dx) { DDX_Money(dx, amount, "EUR"); };
    // The script has to exist before DoModal, which does not return until the dialog ends; the
    // step runs meanwhile, and Return ends the dialog with IDOK.
    guitest::ModalScript script(owner, {[](HWND dialog) {
                                            SetWindowText(GetDlgItem(dialog, IDC_MONEY_EDIT), "2,75 EUR");
                                            guitest::TapKey(VK_RETURN);
                                        }});
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(amount, 275);
    EXPECT_EQ(script.StepsRun(), 1u);
}

TEST_F(DataExchangeTest, TheLanguageChoiceSelectsByItemData)
{
    const HWND combo = dialog.Item(IDC_LANGUAGE_CHOICE);
    for (unsigned value : {0u, 2u, 3u}) {
        const LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Sprache"));
        // The value sits above the low byte: 3 is stored as 785, and 785 / 256 gives 3 again. The
        // 17 must not disturb the match, and the equal labels rule out a match by text. Leaving
        // out value 1 keeps index and value apart, so language 3 is found at index 2.
        SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(value * 256 + 17));
    }
    language = 3;
    dialog.UpdateData(FALSE);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    // An unknown value has to clear the earlier selection rather than leave entry 2 selected.
    language = 9;
    dialog.UpdateData(FALSE);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "no entry has the value";
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(language, 0u) << "nothing selected";
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(language, 2u);
}

} // namespace
