/*
 * Clears usage, lists and tables through Reset, which the constructor shares; a later Reset leaves
 * idLists untouched.
 */
#include "data/cloud/CloudState.h"

CloudState::CloudState()
{
    Reset();
}

void CloudState::Reset()
{
    usedBytes[0] = usedBytes[1] = 0;
    usedCount = 0;
    names.RemoveAll();
    pointers.RemoveAll();
    timeStamps.RemoveAll();
    tables.DeleteAll();
}

CloudState& GetCloudState()
{
    static CloudState state;
    return state;
}
