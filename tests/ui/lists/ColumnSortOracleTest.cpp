// GNU sort (coreutils, in the C locale: byte order) as an independent judge of the orders.
// Each line carries its row number as the last field, and the with-keys sort gets the row
// number as key, so that both sides must give one and the same full order.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/foundation/time/CalendarFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/lists/ListSortSupport.h"
#include "ui/lists/ColumnSort.h"

using listtest::CellsInOrder;
using listtest::SortRows;

namespace {

class ColumnSortOracle : public CalendarTest {
protected:
    // The rows in the order GNU sort gives lines "cell<separator>row" with the given options.
    std::vector<int> OracleRows(const std::vector<std::string>& cells, char separator, std::vector<std::string> options)
    {
        std::string input;
        for (size_t row = 0; row < cells.size(); ++row)
            input += cells[row] + separator + std::to_string(row) + "\n";
        TempFolder::WriteBytes(m_folder / "in", input);
        std::vector<std::string> argv { "env", "LC_ALL=C", "sort", "-t", std::string(1, separator) };
        argv.insert(argv.end(), options.begin(), options.end());
        argv.insert(argv.end(), { "-o", m_folder / "out", m_folder / "in" });
        EXPECT_EQ(RunCommand(argv), 0);
        std::vector<int> rows;
        std::istringstream lines(TempFolder::ReadBytes(m_folder / "out"));
        for (std::string line; std::getline(lines, line);)
            rows.push_back(std::stoi(line.substr(line.rfind(separator) + 1)));
        return rows;
    }

    static std::vector<uint64_t> RowKeys(size_t count)
    {
        std::vector<uint64_t> keys;
        for (size_t row = 0; row < count; ++row)
            keys.push_back(row);
        return keys;
    }

    TempFolder m_folder;
    std::mt19937 m_random { 2024 };
};

} // namespace

TEST_F(ColumnSortOracle, WholeNumbersAsSortReadsThem)
{
    std::vector<std::string> cells;
    for (int i = 0; i < 2000; ++i) {
        const int value = int(m_random() % 4001) - 2000;
        char cell[32];
        snprintf(cell, sizeof cell, m_random() % 5 ? "%d" : "%05d", value);
        cells.push_back(cell);
    }
    const std::vector<int> oracle = OracleRows(cells, '\t', { "-k1,1n", "-k2,2n" });
    ASSERT_EQ(oracle.size(), cells.size());
    EXPECT_EQ(SortRows(cells, kSortNumber, true, RowKeys(cells.size())), oracle);
    // Plain, equal numbers may come in any order: the numbers themselves must match.
    const auto numbers = [&cells](const std::vector<int>& rows) {
        std::vector<int> values;
        for (const int row : rows)
            values.push_back(std::stoi(cells[size_t(row)]));
        return values;
    };
    EXPECT_EQ(numbers(SortRows(cells, kSortNumber, false)), numbers(oracle));
}

TEST_F(ColumnSortOracle, DatesByTheirFields)
{
    std::vector<std::string> cells;
    for (int i = 0; i < 3000; ++i) {
        char cell[16];
        snprintf(cell, sizeof cell, "%02d.%02d.%04d", 1 + int(m_random() % 28), 1 + int(m_random() % 12),
                 1990 + int(m_random() % 12));
        cells.push_back(cell);
    }
    const std::vector<int> oracle = OracleRows(cells, '.', { "-k3,3n", "-k2,2n", "-k1,1n", "-k4,4n" });
    ASSERT_EQ(oracle.size(), cells.size());
    EXPECT_EQ(SortRows(cells, kSortDate, true, RowKeys(cells.size())), oracle);
    // The plain sort, one worker per year, gives the same dates; equal dates in any order.
    EXPECT_EQ(CellsInOrder(cells, SortRows(cells, kSortDate, false)), CellsInOrder(cells, oracle));
}

TEST_F(ColumnSortOracle, TextsInByteOrder)
{
    // Bytes that lowering and spelling out leave as they are, above and below 0x80.
    static const char kAlphabet[] = "abz09 -~\x80\xE0\xE7\xFF";
    std::vector<std::string> cells;
    for (int i = 0; i < 2000; ++i) {
        std::string cell;
        for (unsigned length = m_random() % 4; length > 0; --length)
            cell += kAlphabet[m_random() % (sizeof kAlphabet - 1)];
        cells.push_back(cell);
    }
    const std::vector<int> oracle = OracleRows(cells, '\t', { "-k1,1", "-k2,2n" });
    ASSERT_EQ(oracle.size(), cells.size());
    EXPECT_EQ(SortRows(cells, kSortText, true, RowKeys(cells.size())), oracle);
    EXPECT_EQ(CellsInOrder(cells, SortRows(cells, kSortText, false)), CellsInOrder(cells, oracle));
}
