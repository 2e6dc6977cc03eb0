/*
 * Supplies one hand cursor, shared by all callers.
 */
#include "ui/theme/HandCursor.h"

#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kResourceHandCursor = 0;

} // namespace

HCURSOR LoadHandCursor()
{
    // Evaluated on the first call only; if the fallback is needed, the resource-id table must be
    // ready by then.
    static const HCURSOR hand = [] {
        if (HCURSOR system = ::LoadCursor(nullptr, IDC_HAND)) return system;
        return ::LoadCursor(nullptr, MAKEINTRESOURCE(GetUniResourceId(kResourceHandCursor)));
    }();
    return hand;
}
