/*
 * Tests a row against a condition object, joining the members with AND: the first one that fails
 * ends the test.
 */
#include "foundation/json/XJsonValue.h"

bool XJsonValue::MatchesConditions(const XJsonValue& row) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const XJsonValue& condition = At(i);
        const CString& column = condition.GetName();
        if (!row.Has(column))
            return false;
        const XJsonValue& actual = row.Get(column);
        const XJsonValue& value = condition.Get("value");
        bool holds = false;
        switch (condition.Get("op").GetInt()) {
        case 0: holds = actual == value; break;
        case 1: holds = actual < value; break;
        case 2: holds = actual > value; break;
        // Ordering ignores case but equality does not, so the text "abc" against "ABC" satisfies
        // op 3 and also op 5.
        case 3: holds = !(actual > value); break;
        case 4: holds = !(actual < value); break;
        case 5: holds = !(actual == value); break;
        default: return false;
        }
        if (!holds)
            return false;
    }
    return true;
}
