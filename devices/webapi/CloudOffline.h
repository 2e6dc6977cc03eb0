#pragma once
// What the terminal does when the member service cannot be reached: the main frame shows its
// notice (the status bar saying that the cloud cannot be reached) and the reconnect thread
// pings until the service answers again.
//
// The main frame installs its notice before worker threads start and removes it after they
// have stopped. Show is called on the thread of the request that failed (any thread); the
// notice reaches the user-interface thread itself and does nothing when it shows already.

class CloudOfflineNotice {
public:
    virtual ~CloudOfflineNotice() = default;
    virtual void Show() = 0;
};

// nullptr removes the notice.
void InstallCloudOfflineNotice(CloudOfflineNotice* notice);

// Shows the installed notice, then starts the reconnect thread (StartApiPingThread).
void ShowCloudOffline();
