/*
 * Holds one process-wide pointer to the page hooks without owning it, so whoever installs them
 * must replace them before they are destroyed.
 */
#include "ui/bars/MetroBarPage.h"

namespace {

MetroBarPageHooks* g_pageHooks = nullptr;

} // namespace

void SetMetroBarPageHooks(MetroBarPageHooks* hooks)
{
    g_pageHooks = hooks;
}

MetroBarPageHooks* GetMetroBarPageHooks()
{
    return g_pageHooks;
}
