/*
 * Holds the notice in an atomic pointer without owning it.
 */
#include "devices/webapi/CloudOffline.h"

#include <atomic>

#include "devices/webapi/ApiPingThread.h"

namespace {

std::atomic<CloudOfflineNotice*> g_notice {nullptr};

} // namespace

void InstallCloudOfflineNotice(CloudOfflineNotice* notice) { g_notice = notice; }

void ShowCloudOffline()
{
    // One load serves both test and call, despite concurrent removal.
    if (CloudOfflineNotice* notice = g_notice.load())
        notice->Show();
    StartApiPingThread();
}
