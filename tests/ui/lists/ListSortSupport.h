#pragma once
// Row stores of one column built from cell texts, and their display order read back.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/lists/ListData.h"

namespace listtest {

// Row i holds cells[i] with key 1 = keys[i] (0 beyond the keys).
inline void FillColumn(ListData& data, const std::vector<std::string>& cells, const std::vector<uint64_t>& keys = {})
{
    data.Clear();
    data.AddColumn();
    for (size_t i = 0; i < cells.size(); ++i)
        data.AddRow(CString(cells[i]), -1, i < keys.size() ? keys[i] : 0);
}

inline std::vector<int> DisplayOrder(const ListData& data)
{
    std::vector<int> rows;
    for (int position = 0; position < data.GetRowCount(); ++position)
        rows.push_back(data.GetStoredRow(position));
    return rows;
}

inline std::vector<int> SortRows(const std::vector<std::string>& cells, int kind, bool withKeys,
                                 const std::vector<uint64_t>& keys = {})
{
    ListData data;
    FillColumn(data, cells, keys);
    data.Sort(0, kind, withKeys);
    return DisplayOrder(data);
}

// The cells in the given row order.
inline std::vector<std::string> CellsInOrder(const std::vector<std::string>& cells, const std::vector<int>& rows)
{
    std::vector<std::string> ordered;
    for (const int row : rows)
        ordered.push_back(cells[size_t(row)]);
    return ordered;
}

} // namespace listtest
