/*
 * Holds the one print state, created on the first call.
 */
#include "ui/print/PrintState.h"

PrintState& GetPrintState()
{
    static PrintState state;
    return state;
}
