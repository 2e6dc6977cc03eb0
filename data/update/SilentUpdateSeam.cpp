/*
 * Holds one plain function pointer, without a lock, through which start-up code reaches the
 * update.
 */
#include "data/update/SilentUpdateSeam.h"

namespace {

SilentUpdateFunction g_silentUpdate = nullptr;

} // namespace

void SetSilentUpdateFunction(SilentUpdateFunction function)
{
    g_silentUpdate = function;
}

bool RunSilentInternetUpdate(const CString& installerName, CWnd* parent)
{
    return g_silentUpdate ? g_silentUpdate(installerName, parent) : false;
}
