#pragma once
// SIGTERM and SIGINT end the terminal as its exit command does: the ordered shut-down runs and
// every relay goes off. The signal handler itself only writes one byte into a pipe (the one
// thing it may safely do); a watcher thread turns each signal into WM_COMMAND ID_APP_EXIT
// posted to the main window, trying again every 100 ms while there is no main window yet.
//
// Install before the first window, Remove after the message loop ended; both on the
// user-interface thread. A second Install while installed does nothing.
class ExitSignals {
public:
    static constexpr int kRetryMs = 100;

    // False when the pipe or the watcher cannot be made (the signals then keep their default
    // action, which ends the program at once).
    static bool Install();
    // The signals get their default action back; the watcher ends.
    static void Remove();
};
