/*
 * Holds one process-wide factory pointer, which the setter replaces and the getter returns.
 */
#include "ui/dialogs/factory/ControlFactoryOptions.h"

namespace {

ControlFactory g_factory = nullptr;

} // namespace

void SetControlFactory(ControlFactory factory)
{
    g_factory = factory;
}

ControlFactory GetControlFactory()
{
    return g_factory;
}
