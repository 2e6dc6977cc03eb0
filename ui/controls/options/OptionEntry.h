#pragma once
// One entry of an option list (COptionCtrl.h): an image, a title, a description and a
// link line whose click runs the entry's command. The list shows an entry only while its title is
// not empty; the link area and the height are the list's, set when it lays the entries out.
#include "platform/CString.h"
#include "platform/WinGeometry.h"

struct OptionEntry {
    CString title;
    CString description;
    CString linkText;
    RECT linkArea{};  // content coordinates; empty until laid out, and for an empty link text
    int image = -1;   // index in the list's images; -1: none
    int command = 0;  // posted when the link is clicked; 0: none
    int height = 0;   // pixels, set at layout; 0 for an entry without a title
};
