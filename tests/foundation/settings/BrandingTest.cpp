/*
 * Checks how texts and addresses that name the portal are changed to those of the maker, depending
 * on the edition and on stored settings. A test sets the edition in the shared product descriptor,
 * writes the keys it needs through the store and then compares what the branding functions return.
 * The descriptor and the current language outlive a test, so the fixture puts both back at the
 * end. With edition zero texts stay as they are.
 */
#include <gtest/gtest.h>

#include "tests/foundation/SettingsFolder.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/translation/Translation.h"

class BrandingTest : public SettingsFolderTest {
protected:
    void TearDown() override
    {
        // Assigning a default descriptor resets all its fields, including the edition, so a test
        // need not undo what it set.
        GetProductDescriptor() = ProductDescriptor();
        SetCurrentLanguage(0);
        SettingsFolderTest::TearDown();
    }
    void SetEdition(DWORD edition) { GetProductDescriptor().edition = edition; }
    CUniStammdaten store;
};

TEST_F(BrandingTest, EditionZeroShowsThePortal)
{
    for (const char* text : {"Nubilo-Clouddrive Fehler", "Siehe www.nubilo.de/hilfe"})
        EXPECT_EQ(ApplyBranding(text), text);
    EXPECT_EQ(ProductDescriptor().languageFile, "lang_mylib.ini");
    EXPECT_EQ(ProductDescriptor().registryKey, "Nubilo");
}

TEST_F(BrandingTest, HigherEditionsShowTheMaker)
{
    SetEdition(2);
    store.WriteGlobal(kMakerDomainKey, "maker.test");
    // The name is replaced in any case of its letters when a hyphen or another word follows, but
    // the bare word before a comma or at the end of the text stays. With a domain ending, be it
    // de, com or nl, the whole domain is exchanged. Paths, quotes, tags and closing full stops
    // around it are kept.
    struct Case { const char* text; const char* shown; } cases[] = {
        {"Nubilo-Clouddrive Fehler", "Kovel Software-Clouddrive Fehler"},
        {"Die NUBILO Cloud", "Die Kovel Software Cloud"},
        {"nubilo, oder am Ende nubilo", "nubilo, oder am Ende nubilo"},
        {"Siehe www.nubilo.de/hilfe/x.html jetzt", "Siehe www.maker.test/hilfe/x.html jetzt"},
        {"'https://Nubilo.com' und nubilo.nl", "'https://maker.test' und maker.test"},
        {"Nubilo Cloud auf nubilo.de", "Kovel Software Cloud auf maker.test"},
        {"<link>www.nubilo.de</link>", "<link>www.maker.test</link>"},
        {"<a href=\"https://nubilo.de\">nubilo.de</a>", "<a href=\"https://maker.test\">maker.test</a>"},
        {"Mehr auf nubilo.de. Danke", "Mehr auf maker.test. Danke"},
        {"Mehr auf www.nubilo.de...", "Mehr auf www.maker.test..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyBranding(c.text), c.shown) << c.text;
    EXPECT_EQ(LoadBrandedText(29142), "Kovel Software-Clouddrive Fehler");

    // The new domain itself contains the portal's name. The replacement must not be searched
    // again, or it would be replaced inside its own result.
    store.WriteGlobal(kMakerDomainKey, "nubilo.maker.test");
    EXPECT_EQ(ReplacePortalDomain("a nubilo.de b"), "a nubilo.maker.test b");
}

TEST_F(BrandingTest, WwwStandsOnlyBeforeAPlainDomainName)
{
    SetEdition(2);
    struct Case { const char* domain; const char* shown; } cases[] = {
        {"maker.test", "unter www.maker.test/hilfe oder https://WWW.maker.test"},
        {"127.0.0.1:35641", "unter 127.0.0.1:35641/hilfe oder https://127.0.0.1:35641"},
        {"127.0.0.1", "unter 127.0.0.1/hilfe oder https://127.0.0.1"},
        {"maker.test:8443", "unter maker.test:8443/hilfe oder https://maker.test:8443"},
        {"localhost", "unter localhost/hilfe oder https://localhost"},
    };
    for (const auto& c : cases) {
        store.WriteGlobal(kMakerDomainKey, c.domain);
        EXPECT_EQ(ReplacePortalDomain("unter www.nubilo.de/hilfe oder https://WWW.nubilo.de"), c.shown) << c.domain;
    }
    // An empty domain counts as not set, so the host written next is used.
    store.WriteGlobal(kMakerDomainKey, "");
    store.WriteGlobal(kMakerHostKey, "127.0.0.1:35641");
    EXPECT_EQ(ReplacePortalDomain("<html>finden Sie unter www.nubilo.de"), "<html>finden Sie unter 127.0.0.1:35641")
        << "the maker's host in place of a domain";
}

TEST_F(BrandingTest, AddressesAreSettings)
{
    // Nothing has been written yet: the maker's host falls back to the local machine, and the
    // portal's addresses are empty.
    EXPECT_EQ(GetMakerHost(), "127.0.0.1");
    EXPECT_EQ(GetPortalUrl(), "");
    EXPECT_EQ(GetPortalHomeUrl(), "");
    // The host is stored without its ending, which GetPortalUrl adds by language: ".com" for
    // language 2. The home addresses are complete and are returned as stored.
    store.WriteGlobal(kPortalHostKey, "www.portal");
    store.WriteGlobal(kPortalHomeUrlKey, "https://www.portal.de");
    store.WriteGlobal(kMakerHomeUrlKey, "https://www.maker.test");
    store.WriteGlobal(kMakerHostKey, "api.maker.test");
    SetCurrentLanguage(2);
    EXPECT_EQ(GetPortalUrl(), "https://www.portal.com");
    EXPECT_EQ(GetMakerHost(), "api.maker.test");
    EXPECT_EQ(GetPortalHomeUrl(), "https://www.portal.de");
    // The edition alone switches the home address from the portal's setting to the maker's.
    SetEdition(2);
    EXPECT_EQ(GetPortalHomeUrl(), "https://www.maker.test");
}

namespace {
// ApplyBrandingToDlgItem accepts any type with these two methods, so no window is needed. The item
// number is ignored because there is only one text.
struct FakeDialog {
    CString text;
    void GetDlgItemText(int, CString& out) const { out = text; }
    void SetDlgItemText(int, const CString& in) { text = in; }
};
} // namespace

TEST_F(BrandingTest, DialogItemText)
{
    SetEdition(1);
    FakeDialog dialog{"Nubilo-Konto"};
    ApplyBrandingToDlgItem(1001, dialog);
    EXPECT_EQ(dialog.text, "Kovel Software-Konto");
}
