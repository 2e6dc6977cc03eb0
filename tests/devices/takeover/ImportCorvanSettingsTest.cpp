/*
 * Builds the sibling program's device list, group file and options byte by byte, runs
 * ImportCorvanSettings over them and checks what reaches the terminal. The record builders produce
 * one device each; the fixture closes the list, and the import then fills the relay channels, the
 * stored options and the reader port. Groups are carried over by name: a record holds an index
 * into gruppen.dat, and the name found there is looked up in the terminal's own list. The relay
 * object and the group list are shared by the whole process, so each test starts and ends with
 * them reset. The files have to be written before the import is called.
 */
#include <gtest/gtest.h>

#include "devices/webapi/GroupList.h"
#include "devices/takeover/ImportCorvanSettings.h"
#include "devices/serial/Leser.h"
#include "devices/relay/Relais.h"
#include "devices/Stammdaten.h"
#include "tests/devices/takeover/CorvanFixture.h"

namespace {

// One sunbed board record: device type 14, the serial port, then the times in minutes, the number
// of sunbeds and the index into gruppen.dat. It does not end the list, so records can be chained.
ArchiveBytes SunbedBoard(int port, int duration, int before, int after, int sunbeds, int groupIndex)
{
    return ArchiveBytes().I32(14).Serial(port, 19200).I32(duration).I32(before).I32(after).I32(0).I32(sunbeds).I32(
        groupIndex);
}

// One drinks relay record, device type 15. Its on time is in seconds and its lock time in minutes,
// unlike the sunbed board, where all times are minutes.
ArchiveBytes DrinksRelay(int port, int onSeconds, int lockMinutes, int groupIndex)
{
    return ArchiveBytes().I32(15).Serial(port, 19200).I32(onSeconds).I32(lockMinutes).I32(groupIndex).I32(0);
}

// The three times are minutes; groupIndex is a position in gruppen.dat, not a group id of the
// terminal.
struct NamedChannel {
    const char* name;
    int duration, before, after, groupIndex;
};

// One board record with named channels, device type 16. The count is written as given and does not
// depend on how many channels are passed, so a test can supply more records than the board claims
// to have.
ArchiveBytes NamedBoard(int port, int count, std::initializer_list<NamedChannel> channels)
{
    ArchiveBytes b;
    b.I32(16).Serial(port, 19200).I32(count).I32(0);
    int written = 0;
    for (const NamedChannel& c : channels) {
        b.I32(c.duration).I32(c.before).I32(c.after).I32(c.groupIndex).Str(c.name).I32(1);
        ++written;
    }
    // Fills the record up to eight channel entries: three named ones are followed by five fillers
    // with an empty name.
    for (; written < 8; ++written)
        b.I32(8).I32(2).I32(1).I32(0).Str("").I32(1);
    return b;
}

class ImportCorvanSettingsTest : public CorvanFolderTest {
protected:
    void SetUp() override
    {
        CorvanFolderTest::SetUp();
        InstallKovelIni(SiblingFolder());
        GetRelais().ResetDefaults();
        GetGroupList().RemoveAll();
        // The ids 7 and 8 differ from the file's indexes 3 and 4, so a match by index instead of
        // by name would show.
        GetGroupList().Add("Gold", 7);
        GetGroupList().Add("Silber", 8);
        ArchiveBytes groups;
        // A full group file has 100 entries. Index 3 matches Gold except for case, 4 matches
        // Silber exactly, 5 has no counterpart on the terminal, and the rest have no name.
        for (int i = 0; i < 100; ++i)
            groups.I32(i).Str(i == 3 ? "GOLD" : i == 4 ? "Silber" : i == 5 ? "Bronze" : "");
        WriteSiblingFile("gruppen.dat", groups.Bytes());
    }
    void TearDown() override
    {
        GetRelais().ResetDefaults();
        GetGroupList().RemoveAll();
        CorvanFolderTest::TearDown();
    }
    // The closing 0 stands where the next device type would be and ends the list. It goes onto a
    // copy, so the caller's builder stays as it was.
    void WriteDeviceList(const ArchiveBytes& devices) { WriteSiblingFile("geraete_KASSE-1.dat", ArchiveBytes(devices).I32(0).Bytes()); }
    void WriteSiblingOptions(const std::string& lines) { WriteSiblingFile("data.ini", "[GLOBAL]\r\n" + lines); }

    static Stammdaten Settings() { return Stammdaten(); }
};

// Copies the channel's group ids into a vector, so that a test compares count, order and values in
// one step.
std::vector<DWORD> Groups(const RelaisItem& channel)
{
    std::vector<DWORD> ids;
    for (int i = 0; i < channel.groups.GetSize(); ++i)
        ids.push_back(channel.groups[i]);
    return ids;
}

} // namespace

TEST_F(ImportCorvanSettingsTest, SunbedBoardFillsOneChannelPerSunbed)
{
    // Both options start with values other than 0, so the "0" read at the end proves that the
    // import wrote them.
    Settings().WriteGlobalInt("GebuehrSolar", 250);
    Settings().WriteGlobalInt("TerminalTyp", 1);
    // Port 3, 8 minutes of use, 2 before, 1 after, three sunbeds, group index 3. The channels hold
    // seconds: 8 * 60 = 480, 2 * 60 = 120, 1 * 60 = 60.
    WriteDeviceList(SunbedBoard(3, 8, 2, 1, 3, 3));
    EXPECT_EQ(ImportCorvanSettings(), 1);

    Relais& relais = GetRelais();
    EXPECT_EQ(relais.GetComPort(), 3);
    EXPECT_EQ(relais.GetFreeUsePeriod(), 0);
    EXPECT_EQ(relais.GetFreeUses(), 1);
    for (int i = 0; i < 3; ++i) {
        const RelaisItem channel = relais.GetChannel(i);
        EXPECT_EQ(channel.name, CString(("Sonnenbank " + std::to_string(i + 1)).c_str()));
        EXPECT_EQ(channel.minimum, 480u);
        EXPECT_EQ(channel.maximum, 480u);
        EXPECT_EQ(channel.waitBefore, 120u);
        EXPECT_EQ(channel.waitAfter, 60u);
        EXPECT_EQ(Groups(channel), std::vector<DWORD> {7}) << "GOLD is the terminal's Gold, ignoring case";
    }
    // Channels without a sunbed keep the defaults of 60 to 600 seconds and no group.
    for (int i = 3; i < 8; ++i) {
        const RelaisItem channel = relais.GetChannel(i);
        EXPECT_EQ(channel.name, "");
        EXPECT_EQ(channel.minimum, 60u);
        EXPECT_EQ(channel.maximum, 600u);
        EXPECT_TRUE(Groups(channel).empty());
    }
    EXPECT_EQ(Settings().ReadGlobal("GebuehrSolar", ""), "0");
    EXPECT_EQ(Settings().ReadGlobal("TerminalTyp", ""), "0");
}

TEST_F(ImportCorvanSettingsTest, SunbedsBeyondTheEighthShareTheLastChannel)
{
    // Sunbeds 8 to 11 all land on channel index 7 and the last one written stays, hence
    // "Sonnenbank 11" there and "Sonnenbank 7" just before it.
    WriteDeviceList(SunbedBoard(2, 10, 0, 0, 11, 5));
    EXPECT_EQ(ImportCorvanSettings(), 1);
    EXPECT_EQ(GetRelais().GetChannel(6).name, "Sonnenbank 7");
    EXPECT_EQ(GetRelais().GetChannel(7).name, "Sonnenbank 11");
    EXPECT_TRUE(Groups(GetRelais().GetChannel(7)).empty()) << "Bronze is no group of the terminal";
}

TEST_F(ImportCorvanSettingsTest, DrinksFeeFromTheSiblingsPrice)
{
    // The price becomes a fee in cents: 1.5 gives 150, 2.345 is rounded up to 235, and 1e30 is
    // held at INT_MAX. With charging switched off, or without data.ini, the fee is 0.
    const struct {
        const char* options;
        int fee;
    } cases[] = {
        {"GetraenkePreis=1.5\r\nGetraenkeBerechnen=1\r\n", 150},
        {"GetraenkePreis=1.5\r\nGetraenkeBerechnen=0\r\n", 0},
        {"GetraenkePreis=-1.25\r\nGetraenkeBerechnen=1\r\n", -125},
        {"GetraenkePreis=2.345\r\nGetraenkeBerechnen=1\r\n", 235},
        {"GetraenkePreis=1e30\r\nGetraenkeBerechnen=1\r\n", INT_MAX},
        {nullptr, 0},
    };
    // Nothing is reset between the cases, so each import has to overwrite the fee of the one
    // before. The last case must bring INT_MAX back to 0 without an options file.
    for (const auto& c : cases) {
        if (c.options)
            WriteSiblingOptions(c.options);
        else
            std::filesystem::remove(SiblingFolder() / "data0" / "data.ini");
        WriteDeviceList(DrinksRelay(6, 45, 20, 4));
        EXPECT_EQ(ImportCorvanSettings(), 1);
        EXPECT_EQ(Settings().GetGebuehrGetraenk(), c.fee) << (c.options ? c.options : "no data.ini");
    }
    EXPECT_EQ(Settings().GetSperrenGetraenk(), 20);
    EXPECT_EQ(Settings().ReadGlobal("TerminalTyp", ""), "1");
    const RelaisItem channel = GetRelais().GetChannel(0);
    EXPECT_EQ(GetRelais().GetComPort(), 6);
    EXPECT_EQ(channel.name, "") << "the dispenser's channel keeps no name";
    EXPECT_EQ(channel.minimum, 45u) << "the on time stays in seconds";
    EXPECT_EQ(channel.maximum, 45u);
    EXPECT_EQ(channel.waitBefore, 0u);
    EXPECT_EQ(Groups(channel), std::vector<DWORD> {8});
}

TEST_F(ImportCorvanSettingsTest, NamedChannelsTakeTheirRecords)
{
    WriteSiblingOptions("RelaisZutritt=1\r\n");
    // The count of 2 leaves "Aus" out although its record is there. Index 99 leads to an entry
    // without a name, so the second channel gets no group.
    WriteDeviceList(NamedBoard(4, 2, {{"Turbo", 12, 3, 2, 4}, {"Kabine Süd", 20, 0, 5, 99}, {"Aus", 1, 1, 1, 3}}));
    EXPECT_EQ(ImportCorvanSettings(), 1);
    Relais& relais = GetRelais();
    EXPECT_EQ(relais.GetComPort(), 4);
    EXPECT_EQ(relais.GetFreeUsePeriod(), 1) << "per week";
    const RelaisItem first = relais.GetChannel(0), second = relais.GetChannel(1), third = relais.GetChannel(2);
    EXPECT_EQ(first.name, "Turbo");
    EXPECT_EQ(first.minimum, 720u);
    EXPECT_EQ(first.waitBefore, 180u);
    EXPECT_EQ(first.waitAfter, 120u);
    EXPECT_EQ(Groups(first), std::vector<DWORD> {8});
    EXPECT_EQ(second.name, "Kabine Süd");
    EXPECT_EQ(second.maximum, 1200u);
    EXPECT_TRUE(Groups(second).empty());
    EXPECT_EQ(third.name, "") << "only as many channels as the board has";
}

TEST_F(ImportCorvanSettingsTest, ReaderAloneIsNoRelayTakeover)
{
    // Device type 1 is a card reader on port 4. The port is taken over, yet the import returns 0,
    // because its result speaks of relays only.
    WriteDeviceList(ArchiveBytes().I32(1).Serial(4, 9600).U16(2).U8(1).U8(0));
    EXPECT_EQ(ImportCorvanSettings(), 0);
    EXPECT_EQ(Settings().ReadLocalInt("Leser", 0), 4);
    EXPECT_EQ(Settings().ReadGlobal("Leser", ""), "") << "a port of this computer only";
    EXPECT_EQ(GetCardReader().GetPort(), 4);
}

TEST_F(ImportCorvanSettingsTest, LastRelayDeviceDecides)
{
    WriteSiblingOptions("GetraenkePreis=2\r\nGetraenkeBerechnen=1\r\n");
    // Two relay devices in one list: the sunbed board comes second and sets the terminal type,
    // port and channels, while the drinks fee of 2 * 100 = 200 from the first remains.
    WriteDeviceList(ArchiveBytes(DrinksRelay(6, 45, 20, 4)).Raw(SunbedBoard(3, 8, 2, 1, 2, 3).Bytes()));
    EXPECT_EQ(ImportCorvanSettings(), 1);
    EXPECT_EQ(Settings().ReadGlobal("TerminalTyp", ""), "0");
    EXPECT_EQ(Settings().GetGebuehrGetraenk(), 200) << "the drinks settings stay";
    EXPECT_EQ(GetRelais().GetComPort(), 3);
    EXPECT_EQ(GetRelais().GetChannel(0).name, "Sonnenbank 1");
}

TEST_F(ImportCorvanSettingsTest, DamagedFilesTakeNothingOver)
{
    GetRelais().SetComPort(9);
    // A complete sunbed record is followed by 17 where the next device type is due. The good
    // record must leave no trace either, so port 9 set above has to survive.
    WriteSiblingFile("geraete_KASSE-1.dat", SunbedBoard(3, 8, 2, 1, 3, 3).I32(17).I32(0).Bytes());
    EXPECT_EQ(ImportCorvanSettings(), 0);
    EXPECT_EQ(GetRelais().GetComPort(), 9);
    EXPECT_EQ(GetRelais().GetChannel(0).name, "");
    EXPECT_EQ(Settings().ReadGlobal("TerminalTyp", ""), "");

    // The check asks only whether the list exists; the damaged one still counts.
    EXPECT_TRUE(HasCorvanDeviceList());
    std::filesystem::remove(SiblingFolder() / "data0" / "geraete_KASSE-1.dat");
    EXPECT_FALSE(HasCorvanDeviceList());
    EXPECT_EQ(ImportCorvanSettings(), 0);

    // Only 50 of the 100 entries. Index 3 lies within them and is named Gold, but the short file
    // is not used at all; the relay itself is still taken over.
    ArchiveBytes groups;
    for (int i = 0; i < 50; ++i)
        groups.I32(i).Str(i == 3 ? "Gold" : "");
    WriteSiblingFile("gruppen.dat", groups.Bytes());
    WriteDeviceList(SunbedBoard(3, 8, 2, 1, 1, 3));
    EXPECT_EQ(ImportCorvanSettings(), 1);
    EXPECT_TRUE(Groups(GetRelais().GetChannel(0)).empty()) << "a short group file names no group";
}
