#pragma once
// The map from command ids to images of the framework's command-image strips, used by menus,
// toolbars and bars: 300 entries of a 16-bit image index and a 16-bit command id (0 marks a free
// entry). The application class sets the defaults at start-up; any later call may change them.
// UI thread.
#include <cstdint>

#include "platform/WinTypes.h"

struct CommandImageMap {
    static constexpr int kEntries = 300;
    struct Entry {
        uint16_t image;
        uint16_t command;
    };
    Entry entries[kEntries];
};

// The image of the first entry with that command id, as stored (0-65535); -1 when the id is 0
// or not in the map (an id above 65535 is never found).
int GetCommandImage(UINT command);
// Replaces the image of the command's entry, else fills the first free entry; with the map full
// a new command is ignored. Ids 0 and above 65535 are not stored: they could never be found,
// and stored in 16 bits they would free an entry or shadow another command.
void SetCommandImage(UINT command, int image);
// For tests that share a process: the map counts as unused again, so it is cleared at its next use.
void ResetCommandImagesForTests();
