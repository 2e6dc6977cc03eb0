/*
 * Supplies the look tables in force: the installed object, or a built-in default whose virtual
 * methods answer with fixed values. The installed pointer is not owned.
 */
#include "foundation/gui/LookTables.h"

#include <atomic>

namespace {

const LookTables g_defaults;
std::atomic<const LookTables*> g_installed{nullptr};

} // namespace

int LookTables::GetOption(unsigned) const
{
    return 0;
}

COLORREF LookTables::GetColor(unsigned entry) const
{
    return entry == LOOK_COLOR_LIGHT_GLYPH ? 0xE6E6E6 : 0xFFFFFF;
}

int LookTables::GetResourceId(unsigned entry) const
{
    switch (entry) {
    case LOOK_ID_FLAT_COLOR_FIRST: return 24697;
    case LOOK_ID_FLAT_COLOR_SECOND: return 24699;
    case LOOK_ID_FLAT_MONO_FIRST: return 24696;
    case LOOK_ID_FLAT_MONO_SECOND: return 24698;
    default: return 0;
    }
}

void SetLookTables(const LookTables* tables)
{
    g_installed = tables;
}

const LookTables& GetLookTables()
{
    // Loaded once into a local, so the null test and the dereference use the same pointer even if
    // the tables are exchanged meanwhile.
    const LookTables* tables = g_installed;
    return tables ? *tables : g_defaults;
}
