/*
 * Writes binary and ini files byte by byte, loads them through the takeover classes and checks
 * both the values and how loading ends. Archive strings are tested on their own first, because the
 * device list and the group file are built from the same integers and strings. The folder tests
 * share one main path: once it is non-empty it is kept until ForgetCorvanMainPathForTesting, while
 * an empty one is looked up again. A damaged file makes Load return false, but what was read
 * before the fault stays in the object.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "devices/takeover/CCorvanGruppen.h"
#include "devices/takeover/CDataRegistry.h"
#include "devices/takeover/CGeraetListe.h"
#include "devices/takeover/CorvanArchive.h"
#include "devices/takeover/CorvanDevices.h"
#include "devices/takeover/CorvanPaths.h"
#include "foundation/settings/CUniStammdaten.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/ManualClock.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/devices/takeover/CorvanFixture.h"

using namespace Corvan;

namespace {

// The position is taken after the read, so it tells how many bytes the prefix and text used
// together. If ReadString throws, consumed keeps its old value.
CString ReadOneString(const std::string& bytes, size_t* consumed = nullptr)
{
    CorvanArchive archive(bytes);
    const CString text = archive.ReadString();
    if (consumed)
        *consumed = archive.GetPosition();
    return text;
}

// A wrong index or a wrong type throws, which fails the test with a message instead of going
// through a null pointer. The reference is good only while the list keeps the device.
template <typename T>
const T& DeviceAt(const CGeraetListe& list, size_t index)
{
    const auto* device = dynamic_cast<const T*>(list.GetDevices().at(index).get());
    if (!device)
        throw std::runtime_error("unexpected device type");
    return *device;
}

// Every device type once, with the relay board of named channels last: a single wrong
// field width anywhere before it would misplace its channels.
ArchiveBytes EveryDeviceType()
{
    ArchiveBytes b;
    // The 16-bit word carries more than the format: 0x1502 is expected to give m_format 2, not the
    // whole number.
    b.I32(1).Serial(3, 9600).U16(0x1502).U8(1).U8(0);
    b.I32(2).I32(1).I32(1).I32(0).Str("Epson").I32(2).I32(0).I32(38).Str("Kopf").Str("").Str("Fuss");
    b.I32(3).Serial(2, 9600).U16(2).U16(0);
    b.I32(4).Serial(1, 9600);
    b.I32(5);
    // All 100 keys are written, empty ones too, since the records have no index of their own. Only
    // key 99 has a text, so finding "Cola" there proves that the 99 before it were read at the
    // right width.
    for (int key = 0; key < 100; ++key)
        b.Str(key == 99 ? "Cola" : "").I32(0xFFFFFF).I32(key);
    for (int pair = 0; pair < 20; ++pair)
        b.I32(0).I32(1);
    b.I32(0);
    b.I32(6).I32(0);
    b.I32(7).I32(0);
    b.I32(8).Serial(2, 9600).I32(-1).I32(0).Str("Lade");
    b.I32(9).Serial(2, 9600).Str("Willkommen").Str(std::string(300, 'x'));
    b.I32(10);
    b.I32(11).Serial(5, 9600).I32(-1).I32(0).Str("Tuer").U16(1).U8(0).U8(0);
    b.I32(12).Serial(1, 9600);
    b.I32(13).Serial(6, 9600).U16(2).U8(1).U8(0).I32(4).I32(15).I32(1);
    b.I32(14).Serial(7, 19200).I32(12).I32(3).I32(2).I32(0).I32(4).I32(5);
    b.I32(15).Serial(8, 19200).I32(45).I32(20).I32(6).I32(0);
    b.I32(16).Serial(9, 19200).I32(2).I32(0);
    // Eight channel records follow although the channel count above is 2: the count does not
    // shorten the file. Channel 7 gets 10 + 7 = 17 minutes and group 7, which the device list test
    // looks for.
    for (int channel = 0; channel < 8; ++channel)
        b.I32(10 + channel).I32(1).I32(2).I32(channel).WideStr(channel == 7 ? u"Kabine Süd" : u"").I32(1);
    return b.I32(0);
}

} // namespace

TEST(CorvanArchiveTest, StringPrefixes)
{
    // 300 does not fit the one-byte length and needs 0xFF plus 16 bits; 70000 is above 0xFFFF and
    // needs the 32-bit length as well.
    const std::string long300(300, 'a');
    const std::string long70000(70000, 'b');
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {ArchiveBytes().U8(0).Bytes(), ""},
        {ArchiveBytes().U8(3).Raw("abc").Bytes(), "abc"},
        {ArchiveBytes().U8(0xFE).Raw(std::string(254, 'z')).Bytes(), std::string(254, 'z')},
        {ArchiveBytes().U8(0xFF).U16(300).Raw(long300).Bytes(), long300},
        {ArchiveBytes().U8(0xFF).U16(0xFFFF).U32(70000).Raw(long70000).Bytes(), long70000},
        {ArchiveBytes().WideStr(u"Grüße €").Bytes(), "Gr\xFC\xDF" "e \x80"},
        {ArchiveBytes().U8(0xFF).U16(0xFFFE).U8(0xFF).U16(300).Raw(std::string(600, '\0')).Bytes(),
         std::string(300, '\0')},
        {ArchiveBytes().U8(2).Raw(std::string("a\0", 2)).Bytes(), std::string("a\0", 2)},
    };
    for (const auto& c : cases) {
        size_t consumed = 0;
        EXPECT_EQ(ReadOneString(c.bytes, &consumed).str(), c.text) << c.text.size();
        // A string that left bytes over or took too many would shift every field after it, even if
        // its text were right.
        EXPECT_EQ(consumed, c.bytes.size()) << "the string takes exactly its bytes";
    }
    // Checks the test's own writer: 300 is 0x012C, stored low byte first as 2C 01 after the 0xFF
    // mark.
    EXPECT_EQ(ArchiveBytes().Str(long300).Bytes().substr(0, 3), std::string("\xFF\x2C\x01", 3));
}

TEST(CorvanArchiveTest, ShortOrImpossibleDataThrows)
{
    // Each entry promises more than it holds. The wide string of 0x80000000 characters would need
    // 2^32 bytes, a size that becomes 0 in 32-bit arithmetic, so the length check must not wrap.
    // The last one needs 3 * 2 = 6 bytes and has 5.
    const std::string cases[] = {
        "",
        ArchiveBytes().U8(5).Raw("abcd").Bytes(),
        ArchiveBytes().U8(0xFF).U8(1).Bytes(),
        ArchiveBytes().U8(0xFF).U16(0xFFFF).U32(0xFFFFFFFF).Raw("abc").Bytes(),
        ArchiveBytes().U8(0xFF).U16(0xFFFE).U8(0xFF).U16(0xFFFF).U32(0x80000000).Raw("abcd").Bytes(),
        ArchiveBytes().U8(0xFF).U16(0xFFFE).U8(3).Raw("abcde").Bytes(),
    };
    for (const auto& bytes : cases)
        EXPECT_THROW(ReadOneString(bytes), CArchiveException) << bytes.size();
    const std::string three("\x01\x02\x03", 3);
    // The first read takes two of the three bytes, low byte first. One byte is left, too few for a
    // 32-bit value, so the second read must throw and not return a partial number.
    CorvanArchive archive(three);
    EXPECT_EQ(archive.ReadUInt16(), 0x0201);
    EXPECT_THROW(archive.ReadInt32(), CArchiveException);
}

using CorvanFilesTest = CorvanFolderTest;

TEST_F(CorvanFilesTest, WithoutKovelIniTheSiblingIsNotInstalled)
{
    EXPECT_EQ(GetCorvanMainPath(), "");
    EXPECT_EQ(GetCorvanDataPath("gruppen.dat"), "data0/gruppen.dat");
    // The list lies where a copied installation would have it, yet Load must fail: without
    // kovel.ini the main path is empty and this folder is not searched.
    WriteSiblingFile("geraete_KASSE-1.dat", ArchiveBytes().I32(0).Bytes());
    CGeraetListe list;
    EXPECT_FALSE(list.Load(GetCorvanComputerName()));

    InstallKovelIni(SiblingFolder(), "");
    EXPECT_EQ(GetCorvanMainPath(), "") << "an empty MainPath is no installation either";
    // The default MainPath is a Windows path, but the result is the folder of kovel.ini. The entry
    // only has to be non-empty to count as an installation.
    InstallKovelIni(SiblingFolder());
    EXPECT_EQ(GetCorvanMainPath(), CString((SiblingFolder().string() + "/").c_str()))
        << "read again while it was empty";
    EXPECT_TRUE(list.Load(GetCorvanComputerName()));
    EXPECT_TRUE(list.GetDevices().empty());
}

TEST_F(CorvanFilesTest, SettingsSayWhereTheCopiedFilesAre)
{
    const std::filesystem::path windows = m_folder / "alt-pc" / "WINDOWS";
    const std::filesystem::path main = m_folder / "alt-pc" / "Corvan";
    InstallKovelIni(windows);
    std::filesystem::create_directories(main / "Data0");
    // The folder and file names differ in case from the "data0" and "geraete_" used elsewhere, so
    // a plain case-sensitive open would miss them.
    WriteFile((main / "Data0" / "GERAETE_ALTPC.DAT").string(), ArchiveBytes().I32(4).Serial(1, 9600).I32(0).Bytes());

    CUniStammdaten settings;
    settings.WriteLocal(kWindowsFolderKey, windows.string().c_str());
    EXPECT_EQ(GetKovelIniPath(), CString((windows / "kovel.ini").string().c_str()));
    EXPECT_EQ(GetCorvanMainPath(), CString((windows.string() + "/").c_str())) << "beside kovel.ini by default";

    // The path found above is non-empty and therefore kept; without this call the new main folder
    // setting would have no effect.
    ForgetCorvanMainPathForTesting();
    settings.WriteLocal(kMainFolderKey, main.string().c_str());
    EXPECT_EQ(GetCorvanComputerName(), "KASSE-1");
    settings.WriteLocal(kComputerNameKey, "altpc");
    EXPECT_EQ(GetCorvanComputerName(), "altpc");
    EXPECT_EQ(GetCorvanDeviceListPath("altpc"), CString((main / "Data0" / "GERAETE_ALTPC.DAT").string().c_str()))
        << "names differing in case are found, as on Windows";
    CGeraetListe list;
    ASSERT_TRUE(list.Load(GetCorvanComputerName()));
    ASSERT_EQ(list.GetDevices().size(), 1u);
    EXPECT_EQ(DeviceAt<CChipDecoder>(list, 0).m_port, 1);

    // Only the last part of the path survives, so even the "geraete_" prefix is gone and "../../x"
    // ends as x.dat inside Data0.
    EXPECT_EQ(GetCorvanDeviceListPath("../../x"), CString((main / "Data0" / "x.dat").string().c_str()))
        << "a name never leads out of the data folder";
}

TEST_F(CorvanFilesTest, DeviceListOfEveryType)
{
    InstallKovelIni(SiblingFolder());
    // The end code 0 stops the reading, so the text behind it must neither fail the load nor add a
    // device.
    WriteSiblingFile("geraete_KASSE-1.dat", EveryDeviceType().Raw("trailing bytes are never read").Bytes());
    CGeraetListe list;
    ASSERT_TRUE(list.Load("KASSE-1"));
    ASSERT_EQ(list.GetDevices().size(), 16u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(list.GetDevices()[i]->GetType(), int(i + 1));

    const auto& reader = DeviceAt<CMagnetLeser>(list, 0);
    EXPECT_EQ(reader.m_port, 3);
    EXPECT_EQ(reader.m_format, 2);
    EXPECT_EQ(reader.m_option1, 1);
    EXPECT_EQ(reader.m_option2, 1);
    EXPECT_EQ(reader.m_option3, 1);
    EXPECT_EQ(DeviceAt<CKassenTastatur>(list, 4).m_keys[99].text, "Cola");
    EXPECT_EQ(DeviceAt<CDisplay8004>(list, 8).m_line2.GetLength(), 300);
    EXPECT_EQ(DeviceAt<CTuerOeffner>(list, 10).m_port, 5);
    EXPECT_EQ(DeviceAt<CMBRLeser>(list, 12).m_value2, 15);

    // The integers after the serial settings are 12, 3, 2, 0, 4 and 5. The 0 between the waiting
    // time and the sunbed count must be read past, or the last two fields would be off by one.
    const auto& board = DeviceAt<CRelaisGeraet>(list, 13);
    EXPECT_EQ(board.m_port, 7);
    EXPECT_EQ(board.m_durationMinutes, 12);
    EXPECT_EQ(board.m_waitBeforeMinutes, 3);
    EXPECT_EQ(board.m_waitAfterMinutes, 2);
    EXPECT_EQ(board.m_sunbedCount, 4);
    EXPECT_EQ(board.m_groupIndex, 5);
    const auto& drinks = DeviceAt<CRelais2Geraet>(list, 14);
    EXPECT_EQ(drinks.m_onSeconds, 45);
    EXPECT_EQ(drinks.m_lockMinutes, 20);
    EXPECT_EQ(drinks.m_groupIndex, 6);
    const auto& named = DeviceAt<CRelaisGeraet3>(list, 15);
    EXPECT_EQ(named.m_port, 9);
    EXPECT_EQ(named.m_channelCount, 2);
    EXPECT_EQ(named.m_channels[0].durationMinutes, 10);
    EXPECT_EQ(named.m_channels[7].durationMinutes, 17);
    EXPECT_EQ(named.m_channels[7].groupIndex, 7);
    EXPECT_EQ(named.m_channels[7].name, "Kabine S\xFC" "d");
}

TEST_F(CorvanFilesTest, DeviceListStopsAtTheFirstFault)
{
    InstallKovelIni(SiblingFolder());
    // The writer's methods append to the object itself, so each case below starts from a copy and
    // this one stays a single complete reader.
    const ArchiveBytes reader = ArchiveBytes().I32(1).Serial(4, 9600).U16(2).U8(1).U8(0);
    // A device is in the list before its fields are read, so one cut short still counts: reader
    // plus broken relay board gives 2. An unknown type such as 17 creates nothing and leaves 1. A
    // missing end code is a failure even when each device is complete.
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
        size_t devices;
    } cases[] = {
        {"only the end code", ArchiveBytes().I32(0).Bytes(), true, 0},
        {"a negative end code", ArchiveBytes(reader).I32(-3).Bytes(), true, 1},
        {"a Dallas reader takes no bytes",
         ArchiveBytes(reader).I32(10).I32(14).Serial(2, 19200).I32(8).I32(2).I32(1).I32(0).I32(1).I32(0).I32(0).Bytes(),
         true, 3},
        {"type 17", ArchiveBytes(reader).I32(17).I32(0).Bytes(), false, 1},
        {"no end code", reader.Bytes(), false, 1},
        {"cut inside a device", ArchiveBytes(reader).I32(14).Serial(2, 19200).I32(8).Bytes(), false, 2},
        {"a string longer than the file", ArchiveBytes(reader).I32(9).Serial(2, 9600).U8(0xFF).U16(0xFFFF)
                                              .U32(0x7FFFFFFF).Bytes(), false, 2},
        {"empty file", "", false, 0},
    };
    for (const auto& c : cases) {
        WriteSiblingFile("geraete_KASSE-1.dat", c.bytes);
        // A new list for each case keeps devices of the previous file out of the count.
        CGeraetListe list;
        EXPECT_EQ(list.Load("KASSE-1"), c.loads) << c.what;
        EXPECT_EQ(list.GetDevices().size(), c.devices) << c.what;
    }
    CGeraetListe missing;
    EXPECT_FALSE(missing.Load("KASSE-2"));
    // Valid types run from 1 to 16; the numbers on either side give null, which callers have to
    // check.
    EXPECT_EQ(CGeraet::Create(0), nullptr);
    EXPECT_EQ(CGeraet::Create(17), nullptr);
    EXPECT_EQ(dynamic_cast<CCommGeraet&>(*CGeraet::Create(kRelaisGeraet3)).m_baudRate, 19200);
}

TEST_F(CorvanFilesTest, CustomerGroups)
{
    InstallKovelIni(SiblingFolder());
    CCorvanKundengruppen groups;
    EXPECT_FALSE(groups.Load()) << "no file";
    EXPECT_EQ(groups.GetId(0), -1);

    ArchiveBytes file;
    // The file holds 100 records of ID and name without a count. Records 3 and 99 are filled to
    // check one in the middle and the last.
    for (int i = 0; i < 100; ++i)
        file.I32(i == 3 ? 42 : -1).Str(i == 3 ? "Gold" : i == 99 ? "Letzte" : "");
    WriteSiblingFile("gruppen.dat", file.Bytes());
    ASSERT_TRUE(groups.Load());
    EXPECT_EQ(groups.GetName(3), "Gold");
    EXPECT_EQ(groups.GetId(3), 42);
    EXPECT_EQ(groups.GetName(99), "Letzte");
    EXPECT_EQ(groups.GetName(100), "");
    EXPECT_EQ(groups.GetName(-1), "");

    ArchiveBytes shortFile;
    for (int i = 0; i < 10; ++i)
        shortFile.I32(i).Str("G" + std::to_string(i));
    // After ten whole records comes an ID with no name. Reading the name fails, so ID 10 must not
    // be stored and the entry keeps its -1.
    WriteSiblingFile("gruppen.dat", shortFile.I32(10).Bytes());
    // A fresh object is needed, because the one above still holds the groups of the complete file.
    CCorvanKundengruppen partial;
    EXPECT_FALSE(partial.Load());
    EXPECT_EQ(partial.GetName(9), "G9") << "what was read before the end stays";
    EXPECT_EQ(partial.GetId(10), -1) << "a record cut in two is not taken";
}

TEST_F(CorvanFilesTest, AFileThatCannotBeOpenedIsWaitedForFiveSeconds)
{
    InstallKovelIni(SiblingFolder());
    // A folder in the file's place exists but never opens as a file.
    std::filesystem::create_directory(SiblingFolder() / "data0" / "gruppen.dat");
    std::filesystem::create_directory(SiblingFolder() / "data0" / "geraete_KASSE-1.dat");
    // Waiting moves this clock instead of real time, so the five seconds pass at once and can be
    // measured exactly.
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    platform::ScopedFakeUi ui;

    const ULONGLONG start = clock.NowMs();
    CCorvanKundengruppen groups;
    EXPECT_FALSE(groups.Load());
    EXPECT_GE(clock.NowMs() - start, 5000u);
    // The upper limit leaves room for one last waiting step beyond the five seconds, but not for a
    // second round of waiting.
    EXPECT_LE(clock.NowMs() - start, 5500u);
    ASSERT_EQ(ui.boxes.size(), 1u) << "the file-error box names the group file";
    EXPECT_NE(ui.boxes[0].text.Find("gruppen.dat"), -1);

    CGeraetListe list;
    EXPECT_FALSE(list.Load("KASSE-1"));
    // The count is still the one box from the group file, so the failed device list has added
    // none.
    EXPECT_EQ(ui.boxes.size(), 1u) << "the device list fails quietly";
}

TEST_F(CorvanFilesTest, SiblingDataIni)
{
    InstallKovelIni(SiblingFolder());
    CDataRegistry registry;
    EXPECT_EQ(registry.GetRelaisZutritt(), 0);
    EXPECT_EQ(registry.GetGetraenkePreis(), 0.0);
    EXPECT_EQ(registry.GetGetraenkeBerechnen(), 0);
    // Written after the registry was created and already asked: the same object must return the
    // new values, so it may not keep the earlier zeros. "2x" gives 2, as reading stops at the
    // first character that is not a digit.
    WriteSiblingFile("data.ini", "[GLOBAL]\r\nRelaisZutritt=1\r\nGetraenkePreis=1.5\r\nGetraenkeBerechnen=2x\r\n");
    EXPECT_EQ(registry.GetIniPath(), GetCorvanDataPath("data.ini"));
    EXPECT_EQ(registry.GetRelaisZutritt(), 1);
    EXPECT_EQ(registry.GetGetraenkePreis(), 1.5);
    EXPECT_EQ(registry.GetGetraenkeBerechnen(), 2);
}

TEST(CorvanPriceTest, ReadsAsTheCLocaleReads)
{
    // Reading stops at the first character that does not fit, so "1,5" gives 1 whatever decimal
    // sign the system uses. Unlike with strtod, "nan", "inf" and the overflowing "1e400" give 0,
    // which keeps a price finite.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {"  -1.25", -1.25}, {"+2", 2.0}, {"1,5", 1.0}, {"3.5 EUR", 3.5}, {"2e1", 20.0},
        {"", 0.0},    {"abc", 0.0},       {"+-1", 0.0}, {"nan", 0.0}, {"inf", 0.0},     {"1e400", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLeadingDouble(c.text), c.value) << c.text;
}
