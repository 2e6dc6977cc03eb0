#pragma once
// The one-time takeover of the sibling product's devices for this computer (its device list,
// "data.ini" and "gruppen.dat", see CorvanPaths.h): the card reader's port, the relay
// controller's port and channels, the terminal type, the sunbed fee and the drinks
// dispenser's fee, lock time and channel become this terminal's settings.
//
// Start-up runs it on the user-interface thread, once per installation and only when the
// staff agree, after the customer groups were loaded (GroupList.h), so that the sibling's
// groups are matched with the terminal's by name.

// 1 when a relay device (types 14, 15 or 16) was taken over, else 0. Changes the card reader
// (GetCardReader), the relay controller (GetRelais) and the settings store; the caller saves
// the relay settings (Relais::SaveSettings). A device list that cannot be read completely
// takes nothing over; neither does a customer-group file that cannot.
int ImportCorvanSettings();

// True when the sibling's device list of the computer named by the settings is there, which
// is when start-up offers the takeover.
bool HasCorvanDeviceList();
