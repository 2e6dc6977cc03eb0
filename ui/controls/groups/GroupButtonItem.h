#pragma once
// One row of the group button bar (CGroupCtrl2): a group header (command 0) or a button with the
// command it posts, its command image and the number of its group, which gives its colours.
#include "platform/CString.h"
#include "platform/WinGeometry.h"

struct GroupButtonItem {
    CString text;      // translated when built; may carry "<b>", "<red>", "<green>"
    int command = 0;   // 0 for a group header
    int image = -1;    // index into the command-image lists; -1 for headers
    int group = -1;    // 1 to 7 for buttons, -1 for headers
    CRect rect;        // set at every paint
    int enabled = 1;   // set through CGroupBtCmdUI::Enable

    bool IsHeader() const { return command == 0; }
};
