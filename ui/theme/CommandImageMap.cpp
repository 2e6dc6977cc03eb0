/*
 * Keeps one process-wide table of command images, searched from the front by Find. Both public
 * functions reach it through Map, which clears it at first use, so no set-up call is needed.
 */
#include "ui/theme/CommandImageMap.h"

namespace {

CommandImageMap g_map;
bool g_used = false;

// Cleared when first used.
CommandImageMap& Map()
{
    if (!g_used) {
        g_map = CommandImageMap{};
        g_used = true;
    }
    return g_map;
}

CommandImageMap::Entry* Find(CommandImageMap& map, UINT command)
{
    for (auto& entry : map.entries)
        if (entry.command == command) return &entry;
    return nullptr;
}

} // namespace

int GetCommandImage(UINT command)
{
    CommandImageMap& map = Map();
    // Id 0 would match a free entry and return that entry's image instead of -1.
    if (command == 0) return -1;
    const CommandImageMap::Entry* entry = Find(map, command);
    return entry ? entry->image : -1;
}

void SetCommandImage(UINT command, int image)
{
    CommandImageMap& map = Map();
    if (command == 0 || command > 0xFFFF) return;
    CommandImageMap::Entry* entry = Find(map, command);
    // Free entries carry id 0, so the same search finds the first one.
    if (!entry) entry = Find(map, 0);
    if (!entry) return;
    entry->command = static_cast<uint16_t>(command);
    entry->image = static_cast<uint16_t>(image);
}

void ResetCommandImagesForTests()
{
    g_used = false;
}
