/*
 * Exercises the row store behind the lists without a window: rows go into columns, are sorted, and
 * are read back or searched by display position. Where order matters, a case fills one column
 * through FillColumn, sorts it by text and reads the stored row numbers through DisplayOrder,
 * which keeps stored rows and display positions apart. The vectors that hold each row's images,
 * colours, flags and keys are checked directly, indexed by stored row. A column has to exist
 * before the first row is added.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "tests/ui/lists/ListSortSupport.h"
#include "ui/lists/ColumnSort.h"
#include "ui/lists/ListData.h"

using listtest::DisplayOrder;
using listtest::FillColumn;

TEST(ListData, RowsNeedAColumnAndFillEveryMember)
{
    ListData data;
    EXPECT_EQ(data.AddRow("lost", 0, 1), -1);
    EXPECT_EQ(data.GetRowCount(), 0);

    ASSERT_EQ(data.AddColumn(), 0);
    // The key has bits in both halves, so a store that cut it to 32 bits would keep 1 and fail the
    // check on m_key1.
    EXPECT_EQ(data.AddRow("Anna", 4, 0xFFFFFFFF00000001ull), 0);
    EXPECT_EQ(data.AddRow("Ben", -1, 7), 1);
    // A column added later has an empty text for every row, and rows added after it do too.
    ASSERT_EQ(data.AddColumn(), 1);
    EXPECT_EQ(data.AddRow("Clara", 0, 0), 2);

    EXPECT_EQ(data.GetRowCount(), 3);
    EXPECT_EQ(data.GetCellText(0, 0), "Anna");
    EXPECT_EQ(data.GetCellText(2, 0), "Clara");
    for (int position = 0; position < 3; ++position)
        EXPECT_EQ(data.GetCellText(position, 1), "");
    // The stored image is the argument plus one: 4 is kept as 5, -1 as 0 and 0 as 1, which lets -1
    // fit an unsigned vector.
    EXPECT_EQ(data.m_images.Vector(), (std::vector<uint32_t> { 5, 0, 1 }));
    EXPECT_EQ(data.m_key1.Vector(), (std::vector<uint64_t> { 0xFFFFFFFF00000001ull, 7, 0 }));
    for (const auto* zeros : { &data.m_secondImages, &data.m_rowColors, &data.m_rowFlags })
        EXPECT_EQ(zeros->Vector(), (std::vector<uint32_t> { 0, 0, 0 }));
    EXPECT_EQ(data.m_key2.Vector(), (std::vector<uint64_t> { 0, 0, 0 }));
    EXPECT_EQ(data.m_key3.Vector(), (std::vector<uint64_t> { 0, 0, 0 }));
}

TEST(ListData, PositionsGoThroughTheDisplayOrder)
{
    ListData data;
    FillColumn(data, { "b", "c", "a" });
    // Set by stored row. Row 2 is the "a" that the sort brings to position 0, so GetRowColor(0)
    // has to find this colour.
    data.m_rowColors.SetAt(2, 0x00FF00);
    const int added = data.AddRow("z", 0, 0);
    EXPECT_EQ(added, 3);
    data.Sort(0, kSortText, false);
    EXPECT_EQ(DisplayOrder(data), (std::vector<int> { 2, 0, 1, 3 }));
    EXPECT_EQ(data.GetCellText(0, 0), "a");
    EXPECT_EQ(data.GetRowColor(0), 0x00FF00u);
    EXPECT_EQ(data.GetRowColor(1), 0u);

    // A row added after a sort is shown last.
    EXPECT_EQ(data.AddRow("0", 0, 0), 4);
    // "0" would sort ahead of the letters, so finding it at position 4 shows that AddRow appends
    // to the order and does not sort again.
    EXPECT_EQ(data.GetCellText(4, 0), "0");

    for (const int outside : { -1, 5, 1000 }) {
        EXPECT_EQ(data.GetCellText(outside, 0), "");
        EXPECT_EQ(data.GetRowColor(outside), 0u);
        EXPECT_EQ(data.GetStoredRow(outside), -1);
    }
}

TEST(ListData, ColumnsOutsideTheStoreAreRefused)
{
    ListData data;
    FillColumn(data, { "b", "a" });
    data.Sort(0, kSortText, false);
    // The store has one column, so 1 is the first index past the end.
    for (const int column : { -1, 1 }) {
        EXPECT_THROW(data.GetCellText(0, column), CInvalidArgException);
        EXPECT_THROW(data.Sort(column, kSortText, false), CInvalidArgException);
        EXPECT_EQ(DisplayOrder(data), (std::vector<int> { 1, 0 })) << "the order stays";
        EXPECT_EQ(data.FindPrefix("a", column, 0), -1);
    }
}

TEST(ListData, ClearRemovesColumnsRemoveAllRowsKeepsThem)
{
    ListData data;
    FillColumn(data, { "a", "b" });
    data.AddColumn();

    data.RemoveAllRows();
    EXPECT_EQ(data.GetColumnCount(), 2);
    EXPECT_EQ(data.GetRowCount(), 0);
    for (const auto* rows : { &data.m_images, &data.m_secondImages, &data.m_rowColors, &data.m_rowFlags })
        EXPECT_TRUE(rows->IsEmpty());
    EXPECT_TRUE(data.m_key1.IsEmpty() && data.m_key2.IsEmpty() && data.m_key3.IsEmpty());
    EXPECT_EQ(data.AddRow("c", 0, 0), 0);
    EXPECT_EQ(data.GetCellText(0, 1), "");

    data.Clear();
    EXPECT_EQ(data.GetColumnCount(), 0);
    EXPECT_EQ(data.GetRowCount(), 0);
    EXPECT_EQ(data.AddRow("d", 0, 0), -1);
}

TEST(ListData, FindPrefixIgnoresCaseFromTheStartWithoutWrapping)
{
    ListData data;
    // Display order after the sort: Äpfel, apfel, birke, Birne, Zeder.
    FillColumn(data, { "Zeder", "birke", "apfel", "\xC4pfel", "Birne" });
    data.Sort(0, kSortText, false);
    // DisplayOrder gives stored row numbers, so the cells are repeated here in the order they were
    // filled in.
    ASSERT_EQ(listtest::CellsInOrder({ "Zeder", "birke", "apfel", "\xC4pfel", "Birne" }, DisplayOrder(data)),
              (std::vector<std::string> { "\xC4pfel", "apfel", "birke", "Birne", "Zeder" }));

    const struct {
        const char* text;
        int start;
        int found;
    } cases[] = {
        { "b", 0, 2 },
        { "BIR", 3, 3 },          // from the start position on
        { "bir", 4, -1 },         // no wrap-around
        { "\xE4", 0, 0 },         // ä finds Ä by the code page's case table
        { "apfel", -3, 1 },       // a start before the first row searches from it
        { "", 1, 1 },
        { "zederholz", 0, -1 },
        { "a", 5, -1 },           // start not below the row count
    };
    // Both start and found are display positions: "b" from 0 passes two rows and stops at birke,
    // position 2.
    for (const auto& c : cases)
        EXPECT_EQ(data.FindPrefix(c.text, 0, c.start), c.found) << c.text << " from " << c.start;
}
