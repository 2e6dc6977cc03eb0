#include "data/update/InstallerDownloadDialog.h"

#include <mutex>

namespace {

std::mutex g_dialogLock;
InstallerDownloadDialog g_dialog;

} // namespace

void SetInstallerDownloadDialog(InstallerDownloadDialog dialog)
{
    std::lock_guard lock(g_dialogLock);
    g_dialog = std::move(dialog);
}

bool RunInstallerDownloadDialog(const InstallerDownload& download, CWnd* parent)
{
    InstallerDownloadDialog dialog;
    {
        std::lock_guard lock(g_dialogLock);
        dialog = g_dialog;  // a copy, so that the dialog runs without the lock
    }
    return dialog && dialog(download, parent);
}
