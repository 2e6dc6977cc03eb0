/*
 * Keeps one installed function per dialog behind a mutex and runs a copy of it on request, so the
 * lock is free while a dialog is open and installing or removing one meanwhile neither blocks nor
 * disturbs the running call.
 */
#include "devices/relay/RelaisDialogs.h"

#include <mutex>

namespace {

std::mutex g_dialogLock;
RelaisItemDialog g_itemDialog;
GetraenkRelaisDialog g_drinksDialog;

// A copy of the installed dialog, so that it runs without the lock.
template <typename Dialog>
Dialog Installed(const Dialog& dialog)
{
    std::lock_guard lock(g_dialogLock);
    return dialog;
}

} // namespace

void SetRelaisItemDialog(RelaisItemDialog dialog)
{
    std::lock_guard lock(g_dialogLock);
    g_itemDialog = std::move(dialog);
}

void SetGetraenkRelaisDialog(GetraenkRelaisDialog dialog)
{
    std::lock_guard lock(g_dialogLock);
    g_drinksDialog = std::move(dialog);
}

bool RunRelaisItemDialog(RelaisItemDlgFields& fields, CWnd* parent)
{
    const RelaisItemDialog dialog = Installed(g_itemDialog);
    // An empty function tests false, so a missing dialog gives the same answer as a cancel.
    return dialog && dialog(fields, parent);
}

bool RunGetraenkRelaisDialog(GetraenkRelaisDlgFields& fields, CWnd* parent)
{
    const GetraenkRelaisDialog dialog = Installed(g_drinksDialog);
    return dialog && dialog(fields, parent);
}
