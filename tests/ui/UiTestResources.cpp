/*
 * Joins the program's resource tables with the tests' own into one set that serves both. The first
 * call of UiResources merges each kind by id into vectors and points the set at them. Later calls
 * return the same set, which lives until the program ends.
 */
#include <algorithm>
#include <iterator>
#include <vector>

#include "tests/ui/UiTestSupport.h"

namespace uitest {

namespace {

template <typename T>
std::vector<T> Joined(const T* first, size_t firstCount, const T* second, size_t secondCount)
{
    std::vector<T> joined;
    // Both inputs must already be sorted by id; the result is then sorted too. Entries with equal
    // ids both stay, the first table's ahead.
    std::merge(first, first + firstCount, second, second + secondCount, std::back_inserter(joined),
               [](const T& a, const T& b) { return a.id < b.id; });
    return joined;
}

struct JoinedTables {
    std::vector<platform::gui::DialogResource> dialogs;
    std::vector<platform::gui::MenuResource> menus;
    std::vector<platform::gui::AcceleratorResource> accelerators;
    std::vector<platform::gui::ImageResource> bitmaps;
    std::vector<platform::gui::ImageResource> icons;
    platform::gui::ResourceTables tables{};
};

} // namespace

const platform::gui::ResourceTables& UiResources()
{
    static const JoinedTables joined = [] {
        const platform::gui::ResourceTables& program = resources::GuiResources();
        const platform::gui::ResourceTables& tests = TestDialogResources();
        JoinedTables j;
        j.dialogs = Joined(program.dialogs, program.dialogCount, tests.dialogs, tests.dialogCount);
        j.menus = Joined(program.menus, program.menuCount, tests.menus, tests.menuCount);
        j.accelerators = Joined(program.accelerators, program.acceleratorCount, tests.accelerators, tests.acceleratorCount);
        j.bitmaps = Joined(program.bitmaps, program.bitmapCount, tests.bitmaps, tests.bitmapCount);
        j.icons = Joined(program.icons, program.iconCount, tests.icons, tests.iconCount);
        // The pointers are taken once the vectors are full. Returning j moves or elides it, which
        // keeps the buffers where they are, so the pointers stay valid.
        j.tables = {j.dialogs.data(), j.dialogs.size(), j.menus.data(), j.menus.size(), j.accelerators.data(),
                    j.accelerators.size(), j.bitmaps.data(), j.bitmaps.size(), j.icons.data(), j.icons.size()};
        return j;
    }();
    return joined.tables;
}

} // namespace uitest
