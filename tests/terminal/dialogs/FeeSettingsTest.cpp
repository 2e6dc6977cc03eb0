// The sunbed fee and the free uses as the device control dialog edits them through its links,
// with the fee dialog and the free-use dialog on the off-screen host: the fee keys are written
// at once, the free uses go with the relay settings, and a changed article name is sent to the
// member service once. gebuehr-dlg.png and kostenlos-dlg.png in the build folder show the two
// dialogs.
#include <string>
#include <vector>

#include "terminal/dialogs/GebuehrDlg.h"
#include "terminal/dialogs/RelaisDlg.h"
#include "devices/webapi/ApiValues.h"
#include "tests/terminal/dialogs/FeeSettingsFixture.h"

namespace {

using dialogtest::FeeSettingsTest;
using dialogtest::NestedModalScript;
using dialogtest::Step;

// The numbers 1009 and 1018 return below for controls of other dialogs. Each step looks an id up
// in the window handed to it, so the constant must fit the dialog that is open at that step.
constexpr int kFeeLink = 1009;
constexpr int kFreeUseLink = 1018;
// The fee dialog.
constexpr int kPrice = 1009;
constexpr int kArticleName = 1011;
constexpr int kVatLink = 1033;
constexpr int kBillingLink = 1034;
// The free-use dialog.
constexpr int kPeriodLink = 1017;
constexpr int kNumber = 1018;

// The fee link's entries: "Keine Nutzung gegen Gebühr", a separator, "Gebühr festlegen...".
constexpr int kNoFee = 1;
constexpr int kSetFee = 2;

// The dialog is a member so that steps can ask it for IsChanged while it runs and the test can ask
// again afterwards. As a member of the derived class it is destroyed before the base fixture
// destroys its owner window.
class RelaisDlgFeeTest : public FeeSettingsTest {
protected:
    // Runs the device control dialog through the steps, each of which must run.
    void Run(std::vector<Step> steps)
    {
        // Taken before the steps are moved into the script, after which the vector can no longer
        // be relied on for its size.
        const size_t count = steps.size();
        NestedModalScript script(owner, std::move(steps));
        // The last step has to close the device control dialog with OK, so the lists end in
        // Key(VK_RETURN), even where an inner dialog was cancelled.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(script.StepsRun(), count) << "a step did not run";
        EXPECT_FALSE(script.RanOut()) << "a dialog or box more than the steps expected";
    }

    RelaisDlg dialog{&owner};
};

TEST_F(RelaisDlgFeeTest, NoUseAgainstAFeeIsWrittenAtOnceAndTurnsTheLinkRed)
{
    Stammdaten settings;
    // The fee is stored in cents: 150 reads "1,50 EUR" in the link.
    settings.WriteGlobalInt("GebuehrSolar", 150);
    settings.WriteGlobalInt("UstSolar", 1);
    // The Escape near the end closes only the pop-up choice opened by the second click. The Return
    // after it closes the dialog.
    Run({[](HWND window) { EXPECT_EQ(Text(window, kFeeLink), "<h1><link>Pro Nutzung 1,50 EUR berechnen</link>"); },
         Click(kFeeLink), Choose(kNoFee),
         [](HWND window) {
             EXPECT_EQ(Setting("GebuehrSolar"), "0") << "before the dialog closes";
             EXPECT_EQ(Setting("UstSolar"), "1") << "the other keys stay";
             EXPECT_EQ(Text(window, kFeeLink), "<h1><link><red>Keine Nutzung gegen Gebühr</red></link>");
         },
         Click(kFeeLink), Key(VK_ESCAPE), Key(VK_RETURN)});
    EXPECT_FALSE(dialog.IsChanged()) << "the fee keys need no saving of the relay settings";
}

TEST_F(RelaisDlgFeeTest, AFeePerMinuteIsWrittenWhenTheFeeDialogConfirms)
{
    // Return confirms the fee dialog, so the next step receives the device control window again
    // and can compare both the keys and the link.
    Run({Click(kFeeLink), Choose(kSetFee),
         [](HWND fee) {
             EXPECT_EQ(Text(fee, kBillingLink), "<link>Gebühr pro Nutzung</link>");
             EXPECT_EQ(Text(fee, kPrice), "0,00 EUR");
             EXPECT_EQ(Text(fee, kVatLink), "<link>19 %</link>") << "index 2 of the default rates";
             EXPECT_EQ(Text(fee, kArticleName), "Sonnenbank");
         },
         Click(kBillingLink), Choose(2), Type(kPrice, "0,40"),
         [](HWND fee) { EXPECT_EQ(Text(fee, kBillingLink), "<link>Gebühr pro Minute</link>"); },
         Key(VK_RETURN),
         [](HWND window) {
             // "0,40" becomes 40 cents, and ProMinute is 1 because the billing choice was moved to
             // its second entry. The second round types 9,99 and leaves by Escape, after which 40
             // must still be there.
             EXPECT_EQ(Setting("GebuehrSolar"), "40");
             EXPECT_EQ(Setting("ProMinute"), "1");
             EXPECT_EQ(Setting("UstSolar"), "2");
             EXPECT_EQ(Text(window, kFeeLink), "<h1><link>Pro Minute 0,40 EUR berechnen</link>");
         },
         Click(kFeeLink), Choose(kSetFee), Type(kPrice, "9,99"), Key(VK_ESCAPE),
         [](HWND) { EXPECT_EQ(Setting("GebuehrSolar"), "40") << "a cancelled fee dialog writes nothing"; },
         Key(VK_RETURN)});
}

TEST_F(RelaisDlgFeeTest, FreeUsesGoIntoTheControllerAndTheLinkCountsThem)
{
    // The first visit types 7 and cancels. The second visit must therefore show the old 1 again
    // before 3 is entered.
    Run({[](HWND window) { EXPECT_EQ(Text(window, kFreeUseLink), "<h1><link>1-mal pro Tag</link>"); },
         Click(kFreeUseLink), Type(kNumber, "7"), Key(VK_ESCAPE),
         [this](HWND) {
             EXPECT_FALSE(dialog.IsChanged()) << "cancelled";
             EXPECT_EQ(GetRelais().GetFreeUses(), 1);
         },
         Click(kFreeUseLink),
         [this](HWND uses) {
             // The number field is given the focus here so that the Tab later takes it away, which
             // is what brings the text into its normal form.
             EXPECT_EQ(Text(uses, kNumber), "1 -mal");
             EXPECT_EQ(Text(uses, kPeriodLink), "<link>pro Tag</link>");
             ::SetFocus(::GetDlgItem(uses, kNumber));
         },
         Type(kNumber, "3x"), Key(VK_TAB),
         [this](HWND uses) {
             // From "3x" the leading number is used and the rest dropped.
             EXPECT_EQ(Text(uses, kNumber), "3 -mal") << "its normal form once it lost the focus";
             WritePng(uses, "kostenlos-dlg.png");
         },
         Click(kPeriodLink), Choose(2),
         [](HWND uses) { EXPECT_EQ(Text(uses, kPeriodLink), "<link>pro Woche</link>"); },
         Key(VK_RETURN),
         [this](HWND window) {
             EXPECT_TRUE(dialog.IsChanged());
             EXPECT_EQ(Text(window, kFreeUseLink), "<h1><link>3-mal pro Woche</link>");
         },
         Key(VK_RETURN)});
    // The test saves the controller itself, then reads the keys: 3 uses, and 1 for the week, the
    // second entry of the period choice.
    GetRelais().SaveSettings();
    EXPECT_EQ(Setting("RelaisAnzahl"), "3");
    EXPECT_EQ(Setting("RelaisWdh"), "1");
}

TEST_F(RelaisDlgFeeTest, AChangedArticleNameIsSentToTheMemberServiceOnce)
{
    // The login comes first, since a changed name can only reach the service through a session.
    StartService();
    // The first round confirms the fee dialog with the name untouched and must send nothing. The
    // second round changes the name and the price.
    Run({Click(kFeeLink), Choose(kSetFee), Key(VK_RETURN),
         [this](HWND) { EXPECT_TRUE(OptionWrites().empty()) << "the name was not changed"; },
         Click(kFeeLink), Choose(kSetFee), Type(kArticleName, "Solarium S\xfc" "d"),
         [](HWND fee) { ::SetFocus(::GetDlgItem(fee, kPrice)); }, Type(kPrice, "2,5 Euro"), Key(VK_TAB),
         [this](HWND fee) {
             EXPECT_EQ(Text(fee, kPrice), "2,50 EUR") << "its normal form once it lost the focus";
             WritePng(fee, "gebuehr-dlg.png");
         },
         Key(VK_RETURN), Key(VK_RETURN)});
    // The literal is split because 'd' is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    const CString name = "Solarium S\xfc" "d";
    // The whole list of writes is compared, so a second sending would fail as well. The value
    // travels in a second field that is also called "section".
    EXPECT_EQ(OptionWrites(), (std::vector<std::vector<std::pair<CString, CString>>>{
                                  {{"name", "NameSolarium"}, {"section", "GLOBAL"}, {"section", EscapeApiValue(name)}}}))
        << "the value escaped as on the wire";
    // The program and the service both hold the plain name; the escaping exists only in the
    // request. The price "2,5 Euro" ends as 250 cents.
    EXPECT_EQ(GetCloudOptions().Get("NameSolarium"), name);
    EXPECT_EQ(service.Options()["NameSolarium"], name);
    EXPECT_EQ(Setting("GebuehrSolar"), "250");
}

TEST_F(RelaisDlgFeeTest, AnUnreachableServiceKeepsTheNewNameInThisProgramOnly)
{
    // The service is not started here, so there is no login. The fixture has emptied the options,
    // and "Kabine" can only come from the fee dialog.
    Run({Click(kFeeLink), Choose(kSetFee), Type(kArticleName, "Kabine"), Key(VK_RETURN), Key(VK_RETURN)});
    EXPECT_EQ(GetCloudOptions().Get("NameSolarium"), "Kabine");
}

// The fee dialog alone, on the studio's VAT rates.
class GebuehrDlgTest : public FeeSettingsTest {};

TEST_F(GebuehrDlgTest, TheVatChoiceOffersTheThreeRatesAndAZeroRateReadsNoVat)
{
    // Rates are in hundredths of a percent, so 700 is 7 %. Only two are given, and the third is
    // filled from the defaults as 1900.
    GetCloudOptions().Set("Mwst", "0,700");
    GebuehrDlg fee(&owner);
    fee.m_vatIndex = 0;
    NestedModalScript script(owner, {[](HWND window) { EXPECT_EQ(Text(window, kVatLink), "<link>Keine USt.</link>"); },
                                     Click(kVatLink), Choose(3),
                                     [](HWND window) { EXPECT_EQ(Text(window, kVatLink), "<link>19 %</link>"); },
                                     Click(kVatLink), Choose(2), Key(VK_RETURN)});
    EXPECT_EQ(fee.DoModal(), IDOK);
    EXPECT_EQ(script.StepsRun(), 7u);
    EXPECT_EQ(fee.m_vatRates.GetCount(), 3);
    EXPECT_EQ(fee.m_vatRates[0], 0);
    EXPECT_EQ(fee.m_vatRates[1], 700);
    EXPECT_EQ(fee.m_vatRates[2], 1900) << "the third rate from the defaults";
    // The choice counts its entries from one and the index from zero: Choose(2) gives index 1, the
    // 7 % rate.
    EXPECT_EQ(fee.m_vatIndex, 1);
}

// A price below 0 would pay the member at every booking: it is refused in a message box and
// the dialog stays open until the price is 0 or more.
TEST_F(GebuehrDlgTest, APriceBelowZeroIsRefusedAndTheDialogStaysOpen)
{
    GebuehrDlg fee(&owner);
    fee.m_price = 150;
    std::string box;
    // The first Return tries to confirm and brings up the message box. The third step reads the
    // box and the second Return closes it, so the steps after it meet the fee dialog again.
    NestedModalScript script(owner, {Type(kPrice, "-0,50"), Key(VK_RETURN),
                                     [&](HWND window) { box = Text(window, 49158); }, Key(VK_RETURN),
                                     [](HWND window) { EXPECT_TRUE(::IsWindowVisible(window)) << "still open"; },
                                     Type(kPrice, "0,50"), Key(VK_RETURN)});
    EXPECT_EQ(fee.DoModal(), IDOK);
    EXPECT_EQ(script.StepsRun(), 7u);
    EXPECT_NE(box.find("Ungültiger Betrag"), std::string::npos) << box;
    // The result is the 50 cents typed last, neither the 150 set at the start nor the refused -50.
    EXPECT_EQ(fee.m_price, 50);
}

TEST(VatLinkText, ShowsNoVatOnlyWhereTheRateIsZero)
{
    struct Case {
        std::vector<int> rates;
        int index;
        const char* shown;
    };
    // The rate decides, not the index: 500 at index 0 reads "5 %". An index outside the list is
    // drawn to its nearest end, so 7 shows the last rate and -1 the first. Decimals appear only
    // where needed, as in 750 for "7,50 %".
    const Case cases[] = {
        {{0, 700, 1900}, 0, "Keine USt."}, {{500, 700, 1900}, 0, "5 %"}, {{0, 750, 1900}, 1, "7,50 %"},
        {{0, 700, 0}, 2, "Keine USt."},    {{0, 700, 1900}, 7, "19 %"},  {{500, 700, 1900}, -1, "5 %"},
    };
    for (const Case& c : cases) {
        Uni::ArrayT<int> rates;
        for (int rate : c.rates) rates.Add(rate);
        EXPECT_EQ(VatLinkText(rates, c.index), c.shown) << c.rates[0] << " index " << c.index;
    }
}

} // namespace
