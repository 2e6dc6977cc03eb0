/*
 * Checks the desktop side of the terminal: time texts, the background picture chosen for a
 * terminal type, and the autostart link written as a desktop entry. The helpers at the top read an
 * entry back independently of the code that writes it, undoing the value escapes first and the
 * Exec quoting second, so the tests compare meanings and not spellings. The autostart tests
 * redirect the configuration folder and the base folder to temporary ones, and then create,
 * replace and delete links there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "devices/desktop/Autostart.h"
#include "devices/desktop/DesktopEntry.h"
#include "devices/desktop/ShellLink.h"
#include "devices/desktop/TerminalType.h"
#include "devices/desktop/TimeText.h"
#include "foundation/system/Folders.h"
#include "platform/profile/Registry.h"
#include "platform/SystemInfo.h"
#include "tests/platform/TempDir.h"

namespace {

// The reading side of a desktop entry, as a session's launcher does it: the value escapes
// first, then Exec's quoting and its "%%".
std::string UnescapeValue(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        // A character without a special meaning stands for itself, which is also how a doubled
        // backslash becomes a single one.
        out += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    return out;
}

// Splits a command line at the blanks outside quotes. For example, "a b" c with the quotes as
// shown gives the two arguments a b and c.
std::vector<std::string> SplitExec(const std::string& exec)
{
    std::vector<std::string> arguments;
    std::string current;
    // 'any' records that an argument has begun, even if it has no characters yet. It tells an
    // empty quoted argument, which counts, from a run of blanks, which does not.
    bool quoted = false, any = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char ch = exec[i];
        // Tested before the quote itself, so an escaped quote inside an argument does not end it.
        if (quoted && ch == '\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (ch == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && ch == ' ') {
            if (any)
                arguments.push_back(current);
            current.clear();
            // Two percent signs stand for one. A single one falls through to the last branch and
            // is kept, so a program path of 100% written without doubling the sign would read the
            // same here.
            any = false;
        } else if (ch == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            current += exec[++i];
            any = true;
        } else {
            current += ch;
            any = true;
        }
    }
    if (any)
        arguments.push_back(current);
    return arguments;
}

struct ParsedEntry {
    std::vector<std::string> groups;
    std::map<std::string, std::string> keys;  // unescaped values
    // Counts lines, not distinct keys. A second Exec line would vanish in the map but still raise
    // this number.
    int keyLines = 0;
};

ParsedEntry ParseEntry(const std::string& text)
{
    ParsedEntry parsed;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            parsed.groups.push_back(line);
            continue;
        }
        // The first '=' separates key and value, so further ones stay in the value. A line without
        // one is stored with the whole line as both key and value, because npos + 1 wraps to 0,
        // and it is counted too.
        const size_t equals = line.find('=');
        ++parsed.keyLines;
        parsed.keys[line.substr(0, equals)] = UnescapeValue(line.substr(equals + 1));
    }
    return parsed;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

TEST(TimeTextTest, MinutesAndSeconds)
{
    // Minutes are not carried over into hours: 3725 seconds are 62 * 60 + 5 and give "62:05". A
    // negative time gives an empty text.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "0:00"}, {59, "0:59"}, {60, "1:00"}, {600, "10:00"}, {3725, "62:05"}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatMinutesSeconds(c.seconds), c.text) << c.seconds;
}

TEST(TerminalTypeTest, ThePicturesFileFollowsItsNameElseTheTerminalType)
{
    // The type is shared by the whole process, so this holds only as long as nothing has set it
    // before. The sunbed type is put back below for the same reason.
    EXPECT_EQ(GetTerminalType(), kSunbedTerminal) << "until start-up sets it";
    SetTerminalType(kDrinksTerminal);
    EXPECT_EQ(GetTerminalType(), kDrinksTerminal);
    SetTerminalType(kSunbedTerminal);
    const struct {
        const char* name;
        int type;
        const char* file;
    } cases[] = {{"", kSunbedTerminal, "vek_sky.jpg"},
                 {"", kDrinksTerminal, "orangejuice.jpg"},
                 {"", 2, "orangejuice.jpg"},  // every type but the sunbed terminal
                 {"studio.jpg", kSunbedTerminal, "studio.jpg"},
                 {"studio.jpg", kDrinksTerminal, "studio.jpg"}};
    for (const auto& c : cases) {
        // Rows with a name are left out here, since their file is the given name and not the
        // default for the type.
        if (!*c.name) EXPECT_EQ(GetDefaultBackground(c.type), c.file) << c.type;
        EXPECT_EQ(GetBackgroundPicturePath(c.name, c.type), GetPicturePath(c.file)) << c.name << " " << c.type;
    }
}

TEST(DesktopEntryTest, HostileValuesStayInTheirKeys)
{
    DesktopEntry entry;
    // Written out raw, the line break would start a second Exec line. The entry has to carry it as
    // part of the name; of all the characters here, only the control character \x01 is dropped.
    entry.name = " Vek\nExec=rm -rf ~\r\t\x01\\";
    entry.comment = "Kommentar";
    // Quotes, $, backticks, %, a backslash and a line break each mean something to the Exec
    // quoting or to the file format. The path has to come back as one argument with all of them in
    // place.
    entry.program = "/opt/studio \"1\"/$HOME/`id`/100%/a\\b;x&y\nHidden=true";
    entry.workingFolder = "/srv/studio\nTerminal=true";

    const ParsedEntry parsed = ParseEntry(FormatDesktopEntry(entry));
    ASSERT_EQ(parsed.groups, std::vector<std::string> {"[Desktop Entry]"});
    EXPECT_EQ(parsed.keyLines, 7) << "Type, Version, Name, Comment, Exec, Path, Terminal and nothing else";
    EXPECT_EQ(parsed.keys.at("Type"), "Application");
    EXPECT_EQ(parsed.keys.at("Name"), " Vek\nExec=rm -rf ~\r\t\\");
    EXPECT_EQ(parsed.keys.at("Path"), "/srv/studio\nTerminal=true");
    EXPECT_EQ(parsed.keys.at("Terminal"), "false");
    EXPECT_EQ(SplitExec(parsed.keys.at("Exec")), std::vector<std::string> {entry.program})
        << "the program stays one argument, and nothing is added to it";
}

class AutostartTest : public ::testing::Test {
protected:
    // The links and the test registry both land below the temporary configuration folder, so a run
    // leaves the user's own autostart folder alone.
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        SetCurrentFolderForTesting((m_base.Path() + "/").c_str());
    }
    void TearDown() override
    {
        SetCurrentFolderForTesting("");
        unsetenv("XDG_CONFIG_HOME");
    }
    std::string LinkPath(const std::string& name) const { return m_config.Path() + "/autostart/" + name + ".desktop"; }

    platform::TempDir m_config;
    platform::TempDir m_base;
};

TEST_F(AutostartTest, LinkStartsThisProgramInTheBaseFolder)
{
    EXPECT_EQ(GetStartupFolder(), CString((m_config.Path() + "/autostart/").c_str()));
    EXPECT_EQ(GetIconName(), "Vek") << "string 128 while the registry has no name";
    ASSERT_TRUE(platform::Registry::WriteString("HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek", "IconName",
                                                "Sonnenstudio Mitte"));
    EXPECT_EQ(GetIconName(), "Sonnenstudio Mitte");

    SetAutostart(true);
    const std::string path = LinkPath("Sonnenstudio Mitte");
    ASSERT_TRUE(std::filesystem::exists(path)) << "the autostart folder is made when missing";
    EXPECT_TRUE(FileExistsInFolder(GetStartupFolder(), GetShellLinkFileName(GetIconName())));
    const ParsedEntry parsed = ParseEntry(ReadText(path));
    EXPECT_EQ(parsed.keys.at("Name"), "Sonnenstudio Mitte");
    EXPECT_EQ(parsed.keys.at("Path"), m_base.Path());
    // The link carries the path of the running program, here the test executable itself, and no
    // arguments.
    EXPECT_EQ(SplitExec(parsed.keys.at("Exec")),
              std::vector<std::string> {platform::GetExecutablePath().GetString()});

    SetAutostart(false);
    EXPECT_FALSE(std::filesystem::exists(path));
    SetAutostart(false);  // nothing there: nothing happens
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(AutostartTest, LinkNameNeverLeavesTheFolder)
{
    // Only the part behind the last separator becomes the file name, and both '/' and '\' count as
    // separators. "../../Vek\Kasse" therefore gives "Kasse" inside the autostart folder.
    ASSERT_TRUE(platform::Registry::WriteString("HKEY_CURRENT_USER/Software/KovelSoftware/Vek/Vek", "IconName",
                                                "../../Vek\\Kasse"));
    SetAutostart(true);
    EXPECT_TRUE(std::filesystem::exists(LinkPath("Kasse")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_config.Path()), {}), 2)
        << "autostart/ and registry.ini only";
    // Deleting is given the same raw name and has to shorten it the same way, or the link would
    // stay behind.
    EXPECT_EQ(DeleteStartupLink(GetIconName()), 1);
    EXPECT_FALSE(std::filesystem::exists(LinkPath("Kasse")));

    // ".." leaves no usable file name, so the link is refused.
    EXPECT_FALSE(CreateShellLink("/usr/bin/vek", "..", GetStartupFolder()));
}

TEST_F(AutostartTest, WorkingFolderDefaultsToTheTargetsFolder)
{
    const CString folder = GetStartupFolder();
    // The call names no working folder, so the target's own folder is taken: /opt/vek/bin/vek
    // gives /opt/vek/bin.
    ASSERT_TRUE(CreateShellLink("/opt/vek/bin/vek", "Vek", folder));
    EXPECT_EQ(ParseEntry(ReadText(LinkPath("Vek"))).keys.at("Path"), "/opt/vek/bin");
    ASSERT_TRUE(CreateShellLink("vek", "Vek", folder)) << "an existing link is replaced";
    EXPECT_EQ(ParseEntry(ReadText(LinkPath("Vek"))).keys.count("Path"), 0u) << "a bare name has no folder";
}
