#pragma once
// How the cloud drive client reaches the framework frame's offline bar when it switches to offline
// mode: the frame installs its bar before worker threads start and removes it after they have
// stopped. Show is called from the thread that went offline (any thread) while that thread holds
// no lock of the client; the bar reaches the user-interface thread itself: shown, its reconnect
// worker started, its look brought up to date and the frame laid out again. Without an installed
// bar nothing is shown.

class DriveOfflineBar {
public:
    virtual ~DriveOfflineBar() = default;
    virtual void Show() = 0;
};

// nullptr removes the bar.
void InstallDriveOfflineBar(DriveOfflineBar* bar);

// The installed bar's Show; nothing without one.
void ShowDriveOfflineBar();
