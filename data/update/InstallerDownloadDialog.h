#pragma once
// The installer download dialog, which the user interface installs at its start: it shows the
// download of one file from the maker's web host with its progress, lets the operator cancel,
// and is true when the file arrived whole. Without it the update downloads nothing.
//
// Install on the user-interface thread before the update runs; the dialog runs on the thread
// that calls RunInstallerDownloadDialog (the user interface's).
#include <functional>

#include "platform/CString.h"

class CWnd;

struct InstallerDownload {
    CString path;    // on the maker's web host: "download/<installer name>"
    CString target;  // full path of the file to write
    int range = 0;   // end of the progress range: the installer's size from the version query, in KiB
};

using InstallerDownloadDialog = std::function<bool(const InstallerDownload& download, CWnd* parent)>;

// nullptr (an empty function) removes the dialog.
void SetInstallerDownloadDialog(InstallerDownloadDialog dialog);

// False without an installed dialog.
bool RunInstallerDownloadDialog(const InstallerDownload& download, CWnd* parent);
