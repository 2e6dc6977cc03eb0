// The drinks control dialog as Relais::EditDrinksSettings runs it, on the off-screen host: what
// a fresh installation shows, what OK takes over into channel 0 and the drinks keys, the web
// relay's address line, and what cancelling leaves (only an article name already sent to the
// member service). getraenk-relais-dlg.png and getraenk-relais-web.png in the build folder show the
// dialog with a serial relay and with the web relay.
#include <string>
#include <vector>

#include "devices/webapi/ApiValues.h"
#include "tests/terminal/dialogs/FeeSettingsFixture.h"

namespace {

using dialogtest::FeeSettingsTest;
using dialogtest::NestedModalScript;
using dialogtest::Step;

constexpr int kPortLink = 1008;
// The same number is used for the price field of the fee dialog, so a step must use the constant
// that belongs to the window it is given.
constexpr int kFeeLink = 1009;
constexpr int kGroupLink = 1016;
constexpr int kOnTime = 1037;
constexpr int kLockTime = 1038;
constexpr int kDriverLink = 1045;
constexpr int kAddressExample = 1047;
constexpr int kAddress = 1050;
// The fee dialog.
constexpr int kPrice = 1009;
constexpr int kArticleName = 1011;
constexpr int kVatLink = 1033;

constexpr int kSetFee = 2;  // past "Keine Nutzung gegen Gebühr" and a separator

// Each test runs the dialog through the controller rather than creating it, so the steps also
// cover what EditDrinksSettings loads beforehand and takes over afterwards.
class GetraenkRelaisDlgTest : public FeeSettingsTest {
protected:
    // Runs the drinks settings through the steps, each of which must run; whether OK took them.
    bool Edit(std::vector<Step> steps)
    {
        // Read before the move below, which leaves the vector without a dependable size.
        const size_t count = steps.size();
        NestedModalScript script(owner, std::move(steps));
        const bool taken = GetRelais().EditDrinksSettings(&owner);
        EXPECT_EQ(script.StepsRun(), count) << "a step did not run";
        EXPECT_FALSE(script.RanOut()) << "a dialog or box more than the steps expected";
        return taken;
    }
    // Type replaces a text without moving the focus. A field must first be given the focus here if
    // a following Key(VK_TAB) is to make it lose it and normalise its text.
    static Step Focus(int id)
    {
        return [id](HWND dialog) { ::SetFocus(::GetDlgItem(dialog, id)); };
    }
};

TEST_F(GetraenkRelaisDlgTest, AFreshInstallationShowsTheDefaults)
{
    // Escape is the last step, so the settings are not taken and the result is false.
    EXPECT_FALSE(Edit({[this](HWND dialog) {
                           EXPECT_EQ(Text(dialog, kOnTime), "60 Sekunden") << "channel 0's default minimum";
                           EXPECT_EQ(Text(dialog, kLockTime), "30 Minuten");
                           EXPECT_EQ(Text(dialog, kGroupLink), "<link>Keine Gruppe gewählt</link>");
                           EXPECT_EQ(Text(dialog, kFeeLink), "<link><red>Keine Nutzung gegen Gebühr</red></link>");
                           EXPECT_EQ(Text(dialog, kDriverLink), "<h1><link>Standardrelais</link>");
                           EXPECT_EQ(Text(dialog, kPortLink), "<link>Kein Port gewählt (Simulieren)</link>");
                           // Port link and address field exclude each other: with the standard
                           // relay only the port is shown.
                           EXPECT_TRUE(Visible(dialog, kPortLink));
                           EXPECT_FALSE(Visible(dialog, kAddress));
                           WritePng(dialog, "getraenk-relais-dlg.png");
                       },
                       Key(VK_ESCAPE)}));
}

TEST_F(GetraenkRelaisDlgTest, OkTakesTheSettingsIntoChannelZeroAndTheDrinksKeys)
{
    StartService();
    // The groups must be set at the service before Load fetches them. Their order, 9 before 4, is
    // the order of the items in the group choice.
    ASSERT_TRUE(service.SetGroups("gruppen", {{9, "Gold"}, {4, "Silber"}}));
    ASSERT_TRUE(GetGroupList().Load());
    RelaisItem dispenser;
    dispenser.name = "Zapfanlage";
    // A value that the drinks dialog does not keep: in the row expected at the end no field is 5,
    // while the name is still there.
    dispenser.waitBefore = 5;
    GetRelais().SetChannelSettings(0, dispenser);

    // CheckGroups takes positions, not group numbers: items 0 and 1 are the groups 9 and 4. The
    // Return after it closes the group choice, the one after the VAT choice closes the fee dialog,
    // and the last one confirms the drinks dialog.
    EXPECT_TRUE(Edit({Click(kGroupLink), CheckGroups({0, 1}), Key(VK_RETURN),
                      [](HWND dialog) { EXPECT_EQ(Text(dialog, kGroupLink), "<link>2 Gruppen gewählt</link>"); },
                      Focus(kOnTime), Type(kOnTime, "45"), Key(VK_TAB),
                      [](HWND dialog) { EXPECT_EQ(Text(dialog, kOnTime), "45 Sekunden") << "normalised"; },
                      Type(kLockTime, "20"), Click(kFeeLink), Choose(kSetFee),
                      [](HWND fee) { EXPECT_EQ(Text(fee, kArticleName), "Getränke"); }, Type(kPrice, "1,50"),
                      Click(kVatLink), Choose(2), Key(VK_RETURN),
                      [](HWND dialog) {
                          EXPECT_EQ(Text(dialog, kFeeLink), "<link>Pro Nutzung 1,50 EUR berechnen</link>");
                      },
                      Click(kPortLink), Choose(3),
                      [](HWND dialog) { EXPECT_EQ(Text(dialog, kPortLink), "<link>COM 2</link>"); }, Key(VK_RETURN)}));
    GetRelais().SaveSettings();
    // "1,50" is stored as 150 cents, and the second VAT entry as index 1.
    EXPECT_EQ(Setting("GebuehrGetraenk"), "150");
    EXPECT_EQ(Setting("SperrenGetraenk"), "20");
    EXPECT_EQ(Setting("UstGetraenk"), "1");
    EXPECT_EQ(Setting("Relais"), "2");
    EXPECT_EQ(Setting("RelaisTyp"), "0");
    // The on-time typed as 45 fills two fields of the channel's row, and the last field lists the
    // chosen groups separated by a comma.
    EXPECT_EQ(Setting("Relais0"), "Zapfanlage;0;0;45;45;9,4");
    // The fee dialog was confirmed, but with "Getränke" left as it was, so nothing may be sent.
    EXPECT_TRUE(OptionWrites().empty()) << "the article name was not changed";
}

TEST_F(GetraenkRelaisDlgTest, TheWebRelayShowsItsAddressInPlaceOfThePort)
{
    // The driver goes to the web relay, to another one and back. The address is typed only the
    // first time, so finding it at the end shows that it survives the change of driver.
    EXPECT_TRUE(Edit({Click(kDriverLink), Choose(3),
                      [](HWND dialog) {
                          EXPECT_EQ(Text(dialog, kDriverLink), "<h1><link>KMTronic webRelais (LAN)</link>");
                          EXPECT_TRUE(Visible(dialog, kAddress));
                          EXPECT_TRUE(Visible(dialog, kAddressExample));
                          EXPECT_FALSE(Visible(dialog, kPortLink));
                      },
                      Type(kAddress, "192.168.1.199"),
                      [this](HWND dialog) { WritePng(dialog, "getraenk-relais-web.png"); }, Click(kDriverLink), Choose(2),
                      [](HWND dialog) {
                          EXPECT_FALSE(Visible(dialog, kAddress));
                          EXPECT_FALSE(Visible(dialog, kAddressExample));
                          EXPECT_TRUE(Visible(dialog, kPortLink));
                      },
                      Click(kDriverLink), Choose(3), Key(VK_RETURN)}));
    EXPECT_EQ(GetRelais().GetDriverType(), Relais::WebRelay);
    EXPECT_EQ(GetRelais().GetWebRelayAddress(), "192.168.1.199");
}

TEST_F(GetraenkRelaisDlgTest, CancellingKeepsOnlyTheArticleNameAlreadySent)
{
    StartService();
    // The Return confirms only the fee dialog, which sends the name. The Escape then cancels the
    // drinks dialog around it.
    EXPECT_FALSE(Edit({Type(kOnTime, "99"), Type(kLockTime, "5"), Click(kFeeLink), Choose(kSetFee),
                       Type(kArticleName, "S\xe4" "fte"), Type(kPrice, "2,00"), Key(VK_RETURN),
                       [this](HWND) { EXPECT_EQ(OptionWrites().size(), 1u) << "sent at once"; }, Key(VK_ESCAPE)}));
    // Split because 'f' would count as another hexadecimal digit of the escape.
    const CString name = "S\xe4" "fte";
    EXPECT_EQ(OptionWrites(), (std::vector<std::vector<std::pair<CString, CString>>>{
                                  {{"name", "NameGetraenke"}, {"section", "GLOBAL"}, {"section", EscapeApiValue(name)}}}))
        << "the value escaped as on the wire";
    EXPECT_EQ(GetCloudOptions().Get("NameGetraenke"), name);
    EXPECT_EQ(service.Options()["NameGetraenke"], name);
    // The fee dialog was confirmed with 2,00, yet its price and VAT stay unwritten: here they wait
    // for the OK of the drinks dialog. Setting returns "(none)" for a key that does not exist.
    for (const char* key : {"GebuehrGetraenk", "SperrenGetraenk", "UstGetraenk"}) EXPECT_EQ(Setting(key), "(none)") << key;
    EXPECT_EQ(GetRelais().GetChannel(0).minimum, 60u);
}

TEST_F(GetraenkRelaisDlgTest, NegativeTimesAreTakenAsZero)
{
    EXPECT_TRUE(Edit({Type(kOnTime, "-5"), Type(kLockTime, "-30 Minuten"), Key(VK_RETURN)}));
    const RelaisItem dispenser = GetRelais().GetChannel(0);
    // Turned into an unsigned 32-bit number, -5 would be 4294967296 - 5 = 4294967291, so the limit
    // at zero has to come before the conversion.
    EXPECT_EQ(dispenser.minimum, 0u) << "not 4294967291 seconds";
    EXPECT_EQ(dispenser.maximum, 0u);
    EXPECT_EQ(dispenser.duration, 0u);
    // The test calls no SaveSettings, so this also shows that OK itself writes the lock time.
    EXPECT_EQ(Setting("SperrenGetraenk"), "0");
}

} // namespace
