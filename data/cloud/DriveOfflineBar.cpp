/*
 * Holds the installed bar in one atomic pointer, loaded once per Show for both test and call.
 */
#include "data/cloud/DriveOfflineBar.h"

#include <atomic>

namespace {

std::atomic<DriveOfflineBar*> g_bar {nullptr};

} // namespace

void InstallDriveOfflineBar(DriveOfflineBar* bar) { g_bar = bar; }

void ShowDriveOfflineBar()
{
    if (DriveOfflineBar* bar = g_bar.load())
        bar->Show();
}
