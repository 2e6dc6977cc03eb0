// The owner-data list's column sort on 100000 rows, ours (ListData::Sort, plain) against
// std::sort of an index array by the same packed values, both starting from the cell texts:
// by text, by whole number and by date, on sorted, reversed, random and many equal columns.
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "foundation/translation/RegionalSettings.h"
#include "ui/lists/ColumnSort.h"
#include "ui/lists/ListData.h"

namespace {

// Times a column sort for three kinds of cell and four starting orders, 24 benchmarks in all.
// Column turns row positions into cell texts, and Ours and Peer each build the same texts before
// their timed loops. Ours sorts its list data in place, while Peer packs the texts into comparable
// values and sorts row indices by them. The benchmarks are registered while the program's globals
// are initialised, so they exist by the time main runs them.
constexpr int kRows = 100000;

// Row i's value on a scale from 0 to kRows - 1.
int Position(const std::string& table, int i, std::mt19937& random)
{
    if (table == "sorted")
        return i;
    if (table == "reversed")
        return kRows - 1 - i;
    if (table == "random")
        return int(random() % kRows);
    // Sixteen distinct values, 0, 6250 and so on up to 93750, so each is shared by roughly 6250
    // rows.
    return int(random() % 16) * (kRows / 16);
}

std::string Cell(int kind, int position)
{
    char cell[32];
    switch (kind) {
    case kSortNumber:
        snprintf(cell, sizeof cell, "%d", 10000 + 7 * position);
        break;
    case kSortDate: {
        // Four rows a day from 1 January 1990: some 68 years, one worker each.
        const int days = position / 4;
        // Months have 28 days here and years 336, so each date is valid. Position 1344 is day 336
        // and gives 01.01.1991.
        snprintf(cell, sizeof cell, "%02d.%02d.%d", 1 + days % 28, 1 + days / 28 % 12, 1990 + days / 336);
        break;
    }
    default:
        snprintf(cell, sizeof cell, "%s%06d", position % 3 ? "Kunde " : "\xC4rztin ", position);
        break;
    }
    return cell;
}

CStringArray Column(int kind, const std::string& table)
{
    // The fixed seed gives both sides the same column on each call.
    std::mt19937 random(5);
    CStringArray texts;
    for (int i = 0; i < kRows; ++i)
        texts.Add(CString(Cell(kind, Position(table, i, random))));
    return texts;
}

void Ours(benchmark::State& state, int kind, const std::string& table)
{
    SetDateFormatIndex(0);
    const CStringArray texts = Column(kind, table);
    ListData data;
    data.AddColumn();
    for (const CString& text : texts)
        data.AddRow(text, -1, 0);
    for (auto _ : state) {
        data.Sort(0, kind, false);
        benchmark::DoNotOptimize(data.m_displayOrder.GetData());
    }
}

template <typename Pack>
void SortByPacked(const CStringArray& texts, std::vector<int>& order, Pack pack)
{
    std::vector<decltype(pack(CString()))> values;
    values.reserve(texts.Vector().size());
    // Packing is part of the timed work, because each pass has to start from the texts.
    for (const CString& text : texts)
        values.push_back(pack(text));
    // Without this reset, later passes would sort indices already in order.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&values](int a, int b) { return values[size_t(a)] < values[size_t(b)]; });
}

void Peer(benchmark::State& state, int kind, const std::string& table)
{
    SetDateFormatIndex(0);
    const CStringArray texts = Column(kind, table);
    std::vector<int> order(kRows);
    for (auto _ : state) {
        // The packers return different types, so each branch needs its own instance of the
        // template.
        if (kind == kSortNumber)
            SortByPacked(texts, order, PackWholeNumber);
        else if (kind == kSortDate)
            SortByPacked(texts, order, PackDate);
        else
            SortByPacked(texts, order, [](const CString& text) { return SortText(text).str(); });
        benchmark::DoNotOptimize(order.data());
    }
}

const int registered = [] {
    const std::pair<int, const char*> kinds[] = { { kSortText, "text" }, { kSortNumber, "number" }, { kSortDate, "date" } };
    for (const auto& [kind, name] : kinds)
        for (const std::string table : { "sorted", "reversed", "random", "many equal" }) {
            const std::string base = std::string("list sort ") + name + " " + table;
            benchmark::RegisterBenchmark((base + " [ours]").c_str(), Ours, kind, table)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((base + " [peer]").c_str(), Peer, kind, table)->Unit(benchmark::kMillisecond);
        }
    return 0;
}();

} // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv); }
