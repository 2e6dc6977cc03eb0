/*
 * Exercises a registry kept in an INI file below the user's configuration folder, and the
 * application profile that sits on top of it. Key paths are first brought to one canonical form,
 * on which lookups ignoring case rely. Values then go through the file and must come back with
 * type and text unchanged. AppProfile turns a section and entry into a registry key and value once
 * a company key is set, and otherwise uses an INI file named after the application. The
 * environment decides the folder, so it must be set before the first registry call of a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "platform/profile/AppProfile.h"
#include "platform/profile/Registry.h"
#include "tests/platform/FileBytes.h"
#include "tests/platform/TempDir.h"

using platform::Registry;
using platform::RegistryValue;

namespace {

// Every test keeps its registry in a folder of its own.
class RegistryTest : public testing::Test {
protected:
    // m_dir is built before this body runs, although it is declared further down, so its path is
    // ready to use.
    RegistryTest() { setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1); }
    // The body runs before m_dir is destroyed, so the variable never names a folder that is
    // already gone.
    ~RegistryTest() override { unsetenv("XDG_CONFIG_HOME"); }

    platform::TempDir m_dir;
};

constexpr const char* kVendor = "HKEY_CURRENT_USER/Software/KovelSoftware";

} // namespace

TEST(Registry, KeyPathsTakeTheirCanonicalForm)
{
    // Short root names, backslashes and doubled, leading or trailing separators all lead to one
    // form. An empty result means the path is not valid: it names no root, or one that is not
    // supported.
    struct Case {
        const char* path;
        const char* canonical;
    } const cases[] = {
        { "HKEY_CURRENT_USER/Software/KovelSoftware", "HKEY_CURRENT_USER/Software/KovelSoftware" },
        { "hkey_current_user/Software", "HKEY_CURRENT_USER/Software" },
        { "HKCU\\Software\\A", "HKEY_CURRENT_USER/Software/A" },
        { "HKEY_LOCAL_MACHINE//Software/A/", "HKEY_LOCAL_MACHINE/Software/A" },
        { "/HKLM", "HKEY_LOCAL_MACHINE" },
        { "HKEY_CLASSES_ROOT/x", "" },
        { "Software/A", "" },
        { "", "" },
        { nullptr, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Registry::CanonicalKeyPath(c.path), c.canonical) << (c.path ? c.path : "null");
}

TEST_F(RegistryTest, StringsAndDwordsComeBackAsWritten)
{
    // These texts would upset a plain INI file: blanks at the ends, '=', line breaks, brackets,
    // quotes of the escape sign itself. Each serves as value and as name, so both sides need
    // escaping; the empty name is valid too.
    const char* const texts[] = {
        "", "plain", " leading", "trailing ", "a=b", "x\r\ny\n[Evil]\nk=v", "C:\\Programme\\Vek\\",
        "[section]", ";not a comment", "\tTab", "K\xFC\x68le", "\\s\\e",
    };
    const std::string key = std::string(kVendor) + "/vek/Texts";
    for (const char* text : texts) {
        ASSERT_TRUE(Registry::WriteString(key.c_str(), text, text)) << text;  // as the name too
        const auto value = Registry::ReadValue(key.c_str(), text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(value->type, RegistryValue::Type::String);
        EXPECT_EQ(value->text, text);
    }
    // One text contains a line "k=v". Written without escaping, it would have become a value named
    // k.
    EXPECT_FALSE(Registry::ReadValue(key.c_str(), "k").has_value()) << "no value injected";

    // The largest DWORD does not fit a signed 32-bit number, so it shows whether the full range
    // survives. Its text form is decimal.
    ASSERT_TRUE(Registry::WriteDword(key.c_str(), "Count", 0xFFFFFFFF));
    const auto number = Registry::ReadValue(key.c_str(), "COUNT");
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(number->type, RegistryValue::Type::Dword);
    EXPECT_EQ(number->number, 0xFFFFFFFFu);
    EXPECT_EQ(number->text, "4294967295");

    EXPECT_TRUE(Registry::DeleteValue(key.c_str(), "count"));
    EXPECT_FALSE(Registry::ReadValue(key.c_str(), "Count").has_value());
    // Deleting reports whether there was something to delete, so the second call returns false.
    EXPECT_FALSE(Registry::DeleteValue(key.c_str(), "Count"));
    EXPECT_TRUE(platform::PathExists(m_dir / "vek/registry.ini"));
}

TEST_F(RegistryTest, KeysExistOnceCreatedWithTheKeysAboveThem)
{
    // The roots and Software count as existing even while there is no registry file.
    EXPECT_TRUE(Registry::KeyExists("HKEY_CURRENT_USER/Software"));
    EXPECT_TRUE(Registry::KeyExists("HKEY_LOCAL_MACHINE"));
    EXPECT_FALSE(Registry::KeyExists(kVendor));
    EXPECT_FALSE(Registry::KeyExists("NOROOT/Software"));
    EXPECT_FALSE(platform::PathExists(m_dir / "vek/registry.ini")) << "reading creates nothing";

    ASSERT_TRUE(Registry::CreateKey("HKCU/Software/KovelSoftware/vek/Empty"));
    EXPECT_TRUE(Registry::KeyExists("hkey_current_user/software/kovelsoftware"));
    EXPECT_TRUE(Registry::KeyExists("HKEY_CURRENT_USER/Software/KovelSoftware/vek/empty"));
    // Key names must match up to a separator; comparing only the leading characters would accept
    // this one.
    EXPECT_FALSE(Registry::KeyExists("HKEY_CURRENT_USER/Software/KovelSoft")) << "a prefix is no key";
    EXPECT_FALSE(Registry::KeyExists("HKEY_LOCAL_MACHINE/Software/KovelSoftware")) << "roots are apart";

    ASSERT_TRUE(Registry::WriteString("HKEY_CURRENT_USER/Software/KovelSoftware/vek/Settings", "Path", "/srv"));
    EXPECT_TRUE(Registry::DeleteKey("HKEY_CURRENT_USER/Software/KovelSoftware/vek"));
    // Deleting vek takes its subkeys along. KovelSoftware was only created as a parent of vek, so
    // it disappears with it, and deleting it afterwards finds nothing.
    EXPECT_FALSE(Registry::KeyExists(kVendor));
    EXPECT_FALSE(Registry::ReadValue("HKEY_CURRENT_USER/Software/KovelSoftware/vek/Settings", "Path").has_value());
    EXPECT_FALSE(Registry::DeleteKey(kVendor));
}

TEST(RegistryFolder, DefaultsToDotConfigBelowHome)
{
    // This test does without the fixture, which would set XDG_CONFIG_HOME and hide the fallback to
    // HOME.
    platform::TempDir home;
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home.Path().c_str(), 1);
    EXPECT_EQ(Registry::FilePath(), home / ".config/vek/registry.ini");
    // The home folder starts empty, so the write has to create .config and vek as well.
    ASSERT_TRUE(Registry::WriteDword("HKCU/Software/A", "n", 1));
    EXPECT_TRUE(platform::PathExists(home / ".config/vek/registry.ini"));
}

TEST_F(RegistryTest, ApplicationProfileLivesBelowTheCompanyKey)
{
    platform::AppProfile profile;
    profile.SetAppName("vek");
    profile.SetRegistryKey("KovelSoftware");
    EXPECT_EQ(profile.GetSectionKey("Settings"), "HKEY_CURRENT_USER/Software/KovelSoftware/vek/Settings");

    // The call returns an unsigned number, so a default of -1 comes back as 4294967295; the cast
    // restores it for the comparison.
    EXPECT_EQ(int(profile.GetProfileInt("Settings", "Language", -1)), -1);
    EXPECT_EQ(profile.GetProfileString("vek", "Path", ""), "");
    ASSERT_TRUE(profile.WriteProfileInt("Settings", "Language", 3));
    ASSERT_TRUE(profile.WriteProfileInt("Settings", "DateFormat", 5));
    ASSERT_TRUE(profile.WriteProfileString("vek", "Path", "/home/kasse/vek"));
    EXPECT_EQ(profile.GetProfileInt("Settings", "Language", -1), 3u);
    EXPECT_EQ(profile.GetProfileInt("settings", "dateformat", -1), 5u);
    EXPECT_EQ(profile.GetProfileString("vek", "Path"), "/home/kasse/vek");
    // Reading past the profile shows that the number really is in the registry, under the key
    // GetSectionKey names.
    const auto stored = Registry::ReadValue("HKEY_CURRENT_USER/Software/KovelSoftware/vek/Settings", "Language");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->number, 3u);

    // A text is no number and a number no text: the default, as MFC answers.
    EXPECT_EQ(int(profile.GetProfileInt("vek", "Path", -1)), -1);
    EXPECT_EQ(profile.GetProfileString("Settings", "Language", "none"), "none");

    // A null value removes the entry, and below a null entry removes the whole section; reads then
    // give the default again.
    ASSERT_TRUE(profile.WriteProfileString("vek", "Path", nullptr));
    EXPECT_EQ(profile.GetProfileString("vek", "Path", "gone"), "gone");
    ASSERT_TRUE(profile.WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(int(profile.GetProfileInt("Settings", "Language", -1)), -1);
}

TEST_F(RegistryTest, WithoutRegistryKeyTheProfileIsAnIniFile)
{
    // SetRegistryKey is not called, which is what selects the INI file. The application name
    // supplies the file name, vek.ini.
    platform::AppProfile profile;
    profile.SetAppName("vek");
    ASSERT_TRUE(profile.WriteProfileInt("Settings", "Language", 2));
    EXPECT_EQ(profile.GetProfileInt("Settings", "Language", -1), 2u);
    EXPECT_TRUE(platform::PathExists(m_dir / "vek/vek.ini"));
    EXPECT_FALSE(platform::PathExists(m_dir / "vek/registry.ini"));
}
