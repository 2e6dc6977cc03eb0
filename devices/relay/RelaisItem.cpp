/*
 * Moves a relay channel through its timed cycle and turns its settings into a one-line record and
 * back. Times are kept in seconds, while Step writes deadlines in milliseconds of the tick count.
 * ToText and FromText rely on the same field order, so a change to one needs the same change in
 * the other and in RecordField.
 */
#include "devices/relay/RelaisItem.h"

#include <algorithm>
#include <climits>

#include "devices/relay/RelaisDialogs.h"
#include "foundation/containers/MyStringArray.h"
#include "foundation/text/ParseHelpers.h"
#include "platform/Clock.h"

namespace {

// Fields of the stored record, in order.
enum RecordField { NameField, WaitBeforeField, WaitAfterField, MinimumField, MaximumField, GroupsField };

UINT ReadSeconds(const CString& field) { return RelaisItem::BoundSeconds(ReadLeadingInteger(field.str())); }

} // namespace

// Clamps before narrowing, so -5 becomes 0 and not a huge unsigned number.
UINT RelaisItem::BoundSeconds(long long seconds) { return UINT(std::clamp<long long>(seconds, 0, INT_MAX)); }

void RelaisItem::Reset() { *this = RelaisItem(); }

bool RelaisItem::Step()
{
    const int entered = state;
    // With waitBefore 0, duration 60 and waitAfter 0, a call from Off passes WaitBefore and stops
    // in On with a deadline 60000 ms ahead; the next call passes WaitAfter and ends in Off.
    // Reaching Off ends the loop, so a cycle without times cannot spin.
    do {
        state = (state + 1) % 4;
        deadline = 0;
        const ULONGLONG now = GetTickCount64();
        switch (state) {
        case Off:
            start = 0;
            break;
        case WaitBefore:
            start = now;
            if (waitBefore > 0)
                deadline = now + ULONGLONG(waitBefore) * 1000;
            break;
        case On:
            if (duration > 0)
                deadline = now + ULONGLONG(duration) * 1000;
            break;
        case WaitAfter:
            if (waitAfter > 0)
                deadline = now + ULONGLONG(waitAfter) * 1000;
            break;
        }
    } while (state != Off && deadline == 0);
    return state != entered;
}

CString RelaisItem::ToText() const
{
    CString cleanName = name;
    // A ";" left in the name would shift the later fields when the record is split.
    cleanName.Remove(';');
    CString text;
    text.Format("%s;%d;%d;%d;%d;%s", cleanName.GetString(), int(waitBefore), int(waitAfter), int(minimum),
                int(maximum), groups.ToText().GetString());
    return text;
}

void RelaisItem::FromText(const CString& text)
{
    // Fields absent from a short record keep their defaults: "Bar;5" gives waitBefore 5 and leaves
    // minimum 60 and maximum 600.
    Reset();
    if (text.IsEmpty())
        return;
    CMyStringArray fields;
    const int count = fields.Split(text, ";");
    if (count > NameField)
        name = fields[NameField];
    if (count > WaitBeforeField)
        waitBefore = ReadSeconds(fields[WaitBeforeField]);
    if (count > WaitAfterField)
        waitAfter = ReadSeconds(fields[WaitAfterField]);
    if (count > MinimumField)
        minimum = ReadSeconds(fields[MinimumField]);
    if (count > MaximumField)
        maximum = ReadSeconds(fields[MaximumField]);
    if (count > GroupsField)
        groups.ParseList(fields[GroupsField]);
}

bool RelaisItem::Edit(CWnd* parent)
{
    RelaisItemDlgFields fields;
    fields.groups.Copy(groups);
    fields.name = name;
    fields.waitBefore = int(waitBefore);
    fields.waitAfter = int(waitAfter);
    fields.minimum = int(minimum);
    fields.maximum = int(maximum);
    if (!RunRelaisItemDialog(fields, parent))
        return false;
    groups.Copy(fields.groups);
    name = fields.name;
    waitBefore = UINT(fields.waitBefore);
    waitAfter = UINT(fields.waitAfter);
    minimum = UINT(fields.minimum);
    maximum = UINT(fields.maximum);
    return true;
}

void RelaisItem::CopySettingsFrom(const RelaisItem& other)
{
    // duration is left alone as well, since it belongs to the current start.
    name = other.name;
    waitBefore = other.waitBefore;
    waitAfter = other.waitAfter;
    minimum = other.minimum;
    maximum = other.maximum;
    groups.Copy(other.groups);
}
