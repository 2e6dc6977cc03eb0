/*
 * Keeps one replaceable callback in a function-local static, created at its first use, so
 * installing it works even during static initialisation.
 */
#include "terminal/dialogs/CloudAccountDialog.h"

#include <utility>

namespace {

CloudAccountDialog& Installed()
{
    static CloudAccountDialog dialog;
    return dialog;
}

} // namespace

void SetCloudAccountDialog(CloudAccountDialog dialog) { Installed() = std::move(dialog); }

bool EditCloudAccount(CWnd* parent)
{
    const CloudAccountDialog& dialog = Installed();
    return dialog && dialog(parent);
}
