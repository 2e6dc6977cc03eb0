/*
 * Checks a row of named text fields and the list that collects such rows. A row is filled from a
 * line of name-value pieces, from names plus separated values, or field by field, then read back
 * as text or numbers or passed through a record archive. The list tests feed it the same inputs
 * and look at whether rows with equal ids are merged or kept.
 */
#include "data/rows/CSqlItem.h"

#include <climits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/archive/RecordArchive.h"
#include "data/rows/SqlResult.h"

namespace {

std::vector<std::string> FieldNames(const CSqlItem& item)
{
    Uni::ArrayT<CString> names;
    item.GetFieldNames(names);
    std::vector<std::string> out;
    for (int i = 0; i < names.GetCount(); ++i)
        out.push_back(names[i].str());
    return out;
}

CMyStringArray Names(const char* list)
{
    CMyStringArray names;
    names.Split(list, ";");
    return names;
}

TEST(CSqlItem, ParseTakesTabSeparatedNameValuePieces)
{
    // A piece without a name is dropped, a name without := gets an empty value, and text after a
    // second := is ignored. The written-out \t in d becomes a tab inside the value and does not
    // split it. Of two equal names the later wins.
    const struct {
        const char* line;
        std::vector<std::pair<const char*, const char*>> fields;
    } cases[] = {
        {"a:=1\tb:=x&#61;y\t\t:=z", {{"a", "1"}, {"b", "x=y"}}},
        {"flag", {{"flag", ""}}},
        {"c:=1:=2\td:=tab\\there\\\\", {{"c", "1"}, {"d", "tab\there\\"}}},
        {"n:=1\tn:=2", {{"n", "2"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CSqlItem item;
        // Parse has to drop this field, also for the empty line, or the count below is one too
        // high.
        item.SetString("stale", "x");
        EXPECT_EQ(item.Parse(c.line), !c.fields.empty());
        ASSERT_EQ(item.GetFieldCount(), int(c.fields.size()));
        for (const auto& [name, value] : c.fields)
            EXPECT_EQ(item.GetString(name), value) << name;
    }
}

TEST(CSqlItem, ParseRowPutsValuesUnderTheirNames)
{
    CSqlItem item;
    // \x3b is decoded only after the split at the separator, so name becomes A;B instead of two
    // values.
    EXPECT_TRUE(item.ParseRow(Names("id;name"), "5;A\\x3bB;beyond the names", ";"));
    EXPECT_EQ(FieldNames(item), (std::vector<std::string> {"id", "name"}));
    EXPECT_EQ(item.GetInt("id"), 5);
    EXPECT_EQ(item.GetString("name"), "A;B");

    EXPECT_TRUE(item.ParseRow(Names("id;name;city"), "7", ";"));
    EXPECT_EQ(FieldNames(item), std::vector<std::string> {"id"});
    EXPECT_FALSE(item.ParseRow(CMyStringArray(), "7", ";"));
}

TEST(CSqlItem, NumbersAreConvertedOnceAndMissingFieldsReadEmpty)
{
    CSqlItem item;
    item.SetString("n", " -42xyz");
    item.SetString("big", "99999999999");
    EXPECT_EQ(item.GetInt("n"), -42);
    EXPECT_EQ(item.GetLong("n"), -42);
    EXPECT_EQ(item.GetInt("big"), INT_MAX);
    // n has already been read as a number, so a conversion kept from " -42xyz" would show here.
    item.SetString("n", "17");
    EXPECT_EQ(item.GetInt("n"), 17);

    EXPECT_EQ(item.GetInt("missing"), 0);
    EXPECT_EQ(item.GetString("missing"), "");
    EXPECT_FALSE(item.HasField("missing"));
    EXPECT_FALSE(item.HasField("N"));
    EXPECT_EQ(item.GetFieldCount(), 2);
}

TEST(CSqlItem, FieldNamesAreInByteOrder)
{
    CSqlItem item;
    for (const char* name : {"alpha", "\xc4rger", "Zeta", "_x", "10"})
        item.SetString(name, "v");
    // Bytes compare as unsigned: 0xC4 sorts after the letters of ASCII, where a signed char would
    // put it first.
    EXPECT_EQ(FieldNames(item), (std::vector<std::string> {"10", "Zeta", "_x", "alpha", "\xc4rger"}));
}

TEST(CSqlItem, SerializeWritesTheValuesInTheOrderOfTheNames)
{
    CSqlItem row;
    row.Parse("id:=3\tname:=Eva\tcity:=");
    Uni::ArrayT<CString> names;
    row.GetFieldNames(names);

    auto storing = std::make_unique<RecordArchive>(true);
    row.Serialize(names, *storing);
    const std::string bytes(reinterpret_cast<const char*>(storing->GetBuffer()), storing->GetUsed());
    // Each value ends in a zero byte: 1 for the empty city, 2 for the id, 4 for the name, 7 in
    // all. The literal is split so that \0 and 3 are not read as one octal escape.
    EXPECT_EQ(bytes, std::string("\0" "3\0" "Eva\0", 7));  // city, id, name

    std::vector<BYTE> blocks(size_t(storing->GetBlockCount()) * RecordArchive::kBlockSize);
    storing->ToBlocks(blocks.data());
    auto loading = std::make_unique<RecordArchive>(false);
    loading->FromBlocks(blocks.data(), storing->GetBlockCount());
    CSqlItem loaded;
    loaded.SetString("stale", "x");
    loaded.Serialize(names, *loading);
    EXPECT_EQ(FieldNames(loaded), (std::vector<std::string> {"city", "id", "name"}));
    EXPECT_EQ(loaded.GetString("name"), "Eva");
    EXPECT_EQ(loaded.GetInt("id"), 3);

    // Other names than the row's own: missing ones are added empty.
    Uni::ArrayT<CString> other;
    other.Add("name");
    other.Add("zip");
    auto second = std::make_unique<RecordArchive>(true);
    row.Serialize(other, *second);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second->GetBuffer()), second->GetUsed()),
              std::string("Eva\0\0", 5));
    EXPECT_TRUE(row.HasField("zip"));
}

TEST(SqlResult, AKeyedResultKeepsOneRowPerId)
{
    SqlResult result(true);
    EXPECT_EQ(result.AddParsed("id:=4\tname:=first"), 0);
    EXPECT_EQ(result.AddParsed("id:=9\tname:=other"), 1);
    // Id 4 is already at index 0, so its row is replaced there and the index is returned again.
    EXPECT_EQ(result.AddParsed("id:=4\tname:=later"), 0);
    EXPECT_EQ(result.AddRow(Names("id;name"), "9;row", ";"), 1);
    ASSERT_EQ(result.GetCount(), 2);
    EXPECT_EQ(result.GetRow(0).GetString("name"), "later");
    EXPECT_EQ(result.GetRow(1).GetString("name"), "row");
    EXPECT_EQ(result.m_ids.Vector(), (std::vector<DWORD> {4, 9}));
    // An index outside the list yields an empty row instead of failing.
    EXPECT_EQ(result.GetRow(2).GetFieldCount(), 0);
    EXPECT_EQ(result.GetRow(-1).GetString("name"), "");
    EXPECT_EQ(result.Add(nullptr), -1);

    result.m_serverTime.SetPacked(1 | 1 << 8 | 2025 << 16, 0);
    result.Empty();
    EXPECT_EQ(result.GetCount(), 0);
    EXPECT_EQ(result.m_ids.GetSize(), 0);
    EXPECT_TRUE(result.m_serverTime.IsEmpty());
}

TEST(SqlResult, AnUnkeyedResultKeepsEveryRow)
{
    SqlResult result(false);
    CSqlItem row;
    row.Parse("id:=1");
    EXPECT_EQ(result.AddCopy(row), 0);
    EXPECT_EQ(result.AddCopy(row), 1);
    EXPECT_EQ(result.Add(std::make_unique<CSqlItem>(row)), 2);
    EXPECT_EQ(result.GetCount(), 3);
    EXPECT_EQ(result.m_ids.GetSize(), 0);
}

} // namespace
