#pragma once
// The relay choices of the device dialogs: the COM port (none, or COM 1 to 20) and the relay
// driver, each a link that opens its pop-up choice just below it. UI thread.
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CWnd;

// String 138 with the port, or string 157 for port 0.
CString PortLinkText(int port);
// String 157 (port 0), a separator, string 138 with 1 to 20. False when nothing was chosen.
bool ChoosePort(CWnd& dialog, UINT linkId, int& port);

// The driver's name: string 1088 + driver.
CString DriverName(int driver);
// The three drivers' names (values 0 to 2). False when nothing was chosen.
bool ChooseDriver(CWnd& dialog, UINT linkId, int& driver);
