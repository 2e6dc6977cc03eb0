#pragma once
// The program's dialog templates, menus, accelerator tables, bitmaps and icons, compiled in
// from resources/{dialogs,menus,accelerators,bitmaps,icons} at build time (library
// resources_gui). The user interface installs them at start-up:
//     platform::gui::InstallResources(&resources::GuiResources());
#include "platform/gui/dialogs/ResourceTypes.h"

namespace resources {

const platform::gui::ResourceTables& GuiResources();

} // namespace resources
