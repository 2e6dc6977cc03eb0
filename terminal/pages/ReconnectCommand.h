#pragma once
// The main frame's command 32806 (kApiReconnectedCommand, posted by the web API's reconnect
// thread once the member service answers again), without the frame: the one re-login it may
// do and whether the status bar goes. UI thread.

// The process-wide first-reconnect flag: set at start, cleared by the first 32806 that does not
// end in a failed login.
bool& FirstReconnectFlag();

// While the flag is set and there is no session: logs in with the stored account when user and
// password are both set; a failed login ends here (false: the bar stays, the flag stays). Then
// the flag is cleared. With a session, options that could not be read at start-up are read
// now. True: the status bar is to be hidden.
bool HandleApiReconnected();
