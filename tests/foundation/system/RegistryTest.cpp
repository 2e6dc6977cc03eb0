/*
 * Checks reading and writing registry values by a slash-separated path whose first part names the
 * root key. Each test gets its own empty folder as the base for user settings, so the values it
 * needs are written first and vanish afterwards. Test data goes in through the platform class, and
 * the functions under test work on the same store.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/system/Registry.h"
#include "platform/profile/Registry.h"

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/vek-registry-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        setenv("XDG_CONFIG_HOME", folder, 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        // The error_code form of remove_all does not throw, so a failed cleanup cannot fail a
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path m_folder;
};

TEST_F(RegistryTest, ReadsByPath)
{
    ASSERT_TRUE(platform::Registry::WriteString("HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek", "IconName", "Vek"));
    ASSERT_TRUE(platform::Registry::WriteString("HKEY_LOCAL_MACHINE/Software/Corvan", "MainPath", "/srv/corvan"));
    // The root name is matched without regard to case, and doubled or trailing slashes are
    // ignored. An unknown root such as SOMEWHERE reads from the local machine root, which is why
    // it finds the Corvan value. Missing keys, missing names and paths without a subkey give an
    // empty string.
    struct Case { const char* path; const char* name; const char* value; } cases[] = {
        {"HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek", "IconName", "Vek"},
        {"hkey_current_user/Software/KovelSoftware/Vek/Vek", "IconName", "Vek"},
        {"HKEY_CURRENT_USER/Software//KovelSoftware/Vek/Vek/", "IconName", "Vek"},
        {"HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek", "Missing", ""},
        {"HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Other", "IconName", ""},
        {"SOMEWHERE/Software/Corvan", "MainPath", "/srv/corvan"},
        {"HKEY_CURRENT_USER/Software/Corvan", "MainPath", ""},
        {"HKEY_CURRENT_USER", "IconName", ""},
        {"", "IconName", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegReadValue(c.path, c.name), c.value) << c.path;
}

TEST_F(RegistryTest, WritesOnlyBelowAnExistingFirstKeyOfTheCurrentUser)
{
    // Writes are refused for the local machine root, for a first key that does not exist, and for
    // a bare root. Software counts as existing even in the fresh folder, and the deeper keys below
    // it are created by the write.
    EXPECT_FALSE(RegWriteValue("HKEY_LOCAL_MACHINE/Software/Vek", "x", "1"));
    EXPECT_FALSE(RegWriteValue("HKEY_CURRENT_USER/NoSuchKey/Vek", "x", "1"));
    EXPECT_FALSE(RegWriteValue("HKEY_CURRENT_USER", "x", "1"));
    EXPECT_TRUE(RegWriteValue("HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek", "IconName", "Vek Terminal"));
    EXPECT_EQ(RegReadValue("HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek", "IconName"), "Vek Terminal");
}
