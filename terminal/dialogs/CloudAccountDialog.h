#pragma once
// The web API account dialog (dialog 322, `EditCloudAccount`) as start-up reaches it when the
// stored account is incomplete. The dialog itself comes with the staff's settings dialogs and
// installs itself here; until then, and in tests without a double, no dialog runs and the
// account counts as unchanged. UI thread.
#include <functional>

class CWnd;

// True when the operator changed the account (start-up then reads it again).
using CloudAccountDialog = std::function<bool(CWnd* parent)>;

// nullptr removes it.
void SetCloudAccountDialog(CloudAccountDialog dialog);

// Runs the installed dialog over parent; false without one.
bool EditCloudAccount(CWnd* parent);
