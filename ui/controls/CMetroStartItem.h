#pragma once
// One tile of a start-tile control (CMetroStartCtrl2.h): an image of the control's image strip
// above a one-line caption, and the command a tap sends. A tile with command 0 is an empty
// place in the grid: neither drawn nor hit.
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CMetroStartItem {
public:
    int m_image = -1;  // index in the image strip; -1: no image
    CString m_caption;
    UINT m_command = 0;
    int m_x = 0;  // client pixels, set by the layout
    int m_y = 0;
    BOOL m_enabled = TRUE;
    BOOL m_bold = FALSE;
    // An enabled tile that is not hovered shows red text in a light red frame.
    BOOL m_alert = FALSE;
};
