#pragma once
// The update at start-up: when the maker's web host offers a newer version of this program, the
// operator is asked whether to install it; on Yes the installer is downloaded into the program
// folder through the installer download dialog (InstallerDownloadDialog.h), checked and started.
//
// Runs on the user-interface thread: the version query and the signature's fetch block it for
// at most the HTTP client's time-outs (a refused or unknown host fails at once), the question
// waits for the operator at most 60 s, and the download runs in the dialog.
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CWnd;

// String resource 29038: the question whether to load and install the newer version.
inline constexpr UINT kNewVersionQuestionId = 29038;
// No is the default, and the answer when the box closes by itself after
// kNewVersionQuestionSeconds.
inline constexpr UINT kNewVersionQuestionStyle = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
inline constexpr int kNewVersionQuestionSeconds = 60;

// This program's version number: the string resource the product descriptor names as its
// version resource, read as a decimal number (0 when there is none).
int OwnVersionNumber();

// True only when a newer installer was downloaded, verified and started: the caller then ends
// the program at once. Every failure (no server, no body, no newer version, no Yes within 60 s,
// a download that failed, was cancelled or grew past its bound, no dialog installed, a
// signature that does not verify for the announced version) is false, without a message; a
// partly written installer stays until the next download replaces it (one past its bound is
// removed). parent may be null (the start-up has no window over which to ask).
bool SilentInternetUpdate(const CString& installerFileName, CWnd* parent);

// The download dialog for "download/<installer name>" on the maker's web host into the
// installer's name in the program folder, its progress range installerSize; true when it ended
// with OK, false also when no dialog is installed.
bool DownloadInstaller(const CString& installerFileName, int installerSize, CWnd* parent);
