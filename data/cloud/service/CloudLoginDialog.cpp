/*
 * Holds one process-wide dialog function that the user interface installs and the service runs;
 * while it is empty, running gives false.
 */
#include "data/cloud/service/CloudLoginDialog.h"

#include <utility>

namespace {

CloudLoginDialog& Dialog()
{
    static CloudLoginDialog dialog;
    return dialog;
}

} // namespace

void SetCloudLoginDialog(CloudLoginDialog dialog)
{
    Dialog() = std::move(dialog);
}

bool RunCloudLoginDialog(CloudLogin& login, CWnd* parent)
{
    const CloudLoginDialog& dialog = Dialog();
    return dialog ? dialog(login, parent) : false;
}
