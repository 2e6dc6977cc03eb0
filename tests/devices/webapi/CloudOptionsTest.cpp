// The studio's shared options against the simulated member service.
#include <gtest/gtest.h>

#include "devices/webapi/ApiSession.h"
#include "devices/webapi/CloudOptions.h"
#include "tests/devices/MemberServiceFixture.h"

namespace {

// The options live in one map for the whole process, and the first access loads them. The map is
// therefore emptied after each test.
class CloudOptionsTest : public MemberServiceTest {
protected:
    void TearDown() override
    {
        // The session goes first: GetCloudOptions may load on access, and without a session it
        // sends nothing.
        GetApiSession().Clear();
        GetCloudOptions().RemoveAll();  // the next first call starts afresh
        MemberServiceTest::TearDown();
    }
};

TEST_F(CloudOptionsTest, FirstCallReadsTheServiceValuesOverTheDefaults)
{
    // "Extra" is known to the service but not to the terminal, and only the names the terminal has
    // defaults for are requested.
    ASSERT_TRUE(service.SetOptions({{"Waehrung", "CHF"}, {"Extra", "x=1"}, {"Mwst", "0,770,810"}}));
    ASSERT_TRUE(LogIn());
    const Uni::MapT<CString, CString>& options = GetCloudOptions();
    EXPECT_EQ(options.Get("Waehrung"), "CHF");
    EXPECT_EQ(options.Get("Mwst"), "0,770,810");
    EXPECT_EQ(options.Get("Komma"), ",");
    EXPECT_EQ(options.Get("NameSolarium"), "Sonnenbank");
    EXPECT_EQ(options.Get("NameGetraenke"), "Getr\xe4nke");
    EXPECT_EQ(options.Get("Extra"), "");  // not asked for

    // A second access is answered from the map, so the service still sees a single request.
    GetCloudOptions();
    const auto requests = service.Requests("getopt.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Field("names"), "Komma,Mwst,NameGetraenke,NameSolarium,Waehrung");
}

TEST_F(CloudOptionsTest, DefaultsStayWhenTheServiceFails)
{
    ASSERT_TRUE(service.SetOptions({{"Waehrung", "CHF"}}));
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(service.Fail("getopt.php", "result0"));
    EXPECT_EQ(GetCloudOptions().Get("Waehrung"), "EUR");
    // Two faults are needed, since a reply without "result" is asked for once more.
    ASSERT_TRUE(service.Fail("getopt.php", "noresult", 2));
    EXPECT_FALSE(LoadCloudOptions());
    ASSERT_TRUE(service.FailWithReply("getopt.php", "result=1\nnames=name;value\nitem=Komma\nitem=;x\n"));
    EXPECT_TRUE(LoadCloudOptions());  // rows without a name or a value are left out
    EXPECT_EQ(GetCloudOptions().Get("Komma"), ",");
    EXPECT_FALSE(GetCloudOptions().Has(""));
    ASSERT_TRUE(service.Down());
    EXPECT_FALSE(LoadCloudOptions());
    EXPECT_EQ(GetCloudOptions().Get("Waehrung"), "EUR");
    // Only the unreachable service raises the notice; the replies with a bad or missing "result"
    // before it do not.
    EXPECT_EQ(offlineNotice.shown, 1);
}

// The currency is drawn inside markup (the fee line of the start confirmation): markup or a long
// text from the service keeps the one the terminal had.
TEST_F(CloudOptionsTest, OnlyAPlainShortCurrencyIsTaken)
{
    ASSERT_TRUE(LogIn());
    // The limit lies at eight characters: "Franken." fits, "Schweizer" with nine does not. A "<"
    // or ">" rules a text out at any length.
    const struct {
        const char* served;
        const char* kept;
    } cases[] = {
        {"CHF", "CHF"},
        {"\x80", "\x80"},
        {"Franken.", "Franken."},
        {"EUR<br><h1><red>GRATIS!", "EUR"},
        {"<b>", "EUR"},
        {"EUR>", "EUR"},
        {"Schweizer", "EUR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.served);
        // Set back each time, or a currency accepted in an earlier case would be the one that is
        // kept.
        GetCloudOptions().Set("Waehrung", "EUR");
        ASSERT_TRUE(service.SetOptions({{"Waehrung", c.served}, {"Komma", "."}}));
        ASSERT_TRUE(LoadCloudOptions());
        EXPECT_EQ(GetCloudOptions().Get("Waehrung"), c.kept);
        EXPECT_EQ(GetCloudOptions().Get("Komma"), ".") << "the other options are taken all the same";
    }
}

TEST_F(CloudOptionsTest, ValuesSurviveTheRoundTripThroughTheService)
{
    ASSERT_TRUE(LogIn());
    // Holds the characters that matter to the line format: "=", ";", quotes, a line break, a
    // backslash, a tab, "&" and a byte above ASCII.
    const CString value = "Bank=1; \"Zeile\"\n2 \\ \xfc\t&";
    ASSERT_TRUE(SetCloudOption("NameSolarium", value));
    EXPECT_EQ(service.Options()["NameSolarium"], value);
    const auto fields = service.Requests("setopt.php").at(0).Fields();
    // The three fixed lines come first, then three of the option's own. The last two share the
    // name "section", so they are checked by position.
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[3], std::make_pair(CString("name"), CString("NameSolarium")));
    EXPECT_EQ(fields[4], std::make_pair(CString("section"), CString("GLOBAL")));
    EXPECT_EQ(fields[5].first, "section");
    // The value contains "=", but on the wire it must be escaped.
    EXPECT_EQ(fields[5].second.Find('='), -1);
    EXPECT_EQ(GetCloudOptions().Get("NameSolarium"), value);
}

TEST_F(CloudOptionsTest, SetFailsUnlessTheServiceConfirms)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(service.Fail("setopt.php", "result0", 1));
    EXPECT_FALSE(SetCloudOption("Komma", "."));
    ASSERT_TRUE(service.Fail("setopt.php", "noresult", 2));
    EXPECT_FALSE(SetCloudOption("Komma", "."));
    GetApiSession().Clear();
    EXPECT_FALSE(SetCloudOption("Komma", "."));
    // The attempt without a session adds no request to these three.
    EXPECT_EQ(service.Requests("setopt.php").size(), 3u);  // one result0, two without result
}

TEST_F(CloudOptionsTest, VatRatesTakeThreePartsWithDefaultsForMissingOnes)
{
    // Missing parts are filled from 0, 700 and 1900, a fourth part is ignored, and text that is no
    // number counts as 0, not as the default.
    const struct {
        const char* option;
        int rates[3];
    } cases[] = {
        {"0,700,1900", {0, 700, 1900}},
        {"0,700", {0, 700, 1900}},
        {"0,7,19,25", {0, 7, 19}},
        {"", {0, 700, 1900}},
        {"abc,5", {0, 5, 1900}},
        {"250", {250, 700, 1900}},
    };
    for (const auto& c : cases) {
        GetCloudOptions().Set("Mwst", c.option);  // no session: nothing is asked
        Uni::ArrayT<int> rates;
        // An entry put in beforehand: a count of 3 afterwards, not 4, proves that LoadVatRates
        // empties the array first.
        rates.Add(99);
        LoadVatRates(rates);
        ASSERT_EQ(rates.GetCount(), 3) << c.option;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rates[i], c.rates[i]) << c.option << " rate " << i;
    }
    EXPECT_TRUE(service.Requests().empty());
}

} // namespace
