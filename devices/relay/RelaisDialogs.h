#pragma once
// The two settings dialogs the relay controller opens, installed by the terminal (which builds
// them): the channel dialog and the drinks dispenser dialog. Each dialog is handed its fields
// filled, lets the staff edit them and returns true when they confirmed with OK; on false the
// fields are not looked at. Install and run on the user-interface thread.
#include <functional>

#include "foundation/containers/MyDWordArray.h"
#include "platform/CString.h"

class CWnd;

// The fields of the channel dialog; times in seconds.
struct RelaisItemDlgFields {
    CMyDWordArray groups;  // customer groups allowed on the channel
    CString name;
    int waitBefore = 0;
    int waitAfter = 0;
    int minimum = 0;
    int maximum = 0;
};

// The fields of the drinks dispenser dialog.
struct GetraenkRelaisDlgFields {
    CMyDWordArray freeGroups;  // groups that drink free
    int feeCents = 0;
    int vatIndex = 2;          // into the VAT rate list
    int onSeconds = 50;        // how long the dispenser's relay stays on
    int lockMinutes = 30;      // between two free drinks of one member
    int port = 0;              // COM port of a serial relay
    int driverType = 0;        // as the controller's driver type
    CString address;           // web relay address
};

using RelaisItemDialog = std::function<bool(RelaisItemDlgFields& fields, CWnd* parent)>;
using GetraenkRelaisDialog = std::function<bool(GetraenkRelaisDlgFields& fields, CWnd* parent)>;

// nullptr (an empty function) removes the dialog.
void SetRelaisItemDialog(RelaisItemDialog dialog);
void SetGetraenkRelaisDialog(GetraenkRelaisDialog dialog);

// False without an installed dialog.
bool RunRelaisItemDialog(RelaisItemDlgFields& fields, CWnd* parent);
bool RunGetraenkRelaisDialog(GetraenkRelaisDlgFields& fields, CWnd* parent);
