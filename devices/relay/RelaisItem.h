#pragma once
// One relay channel: its settings (name, waits, duration limits, allowed groups) and its
// running cycle: off -> wait before switching on -> on -> wait after switching off -> off.
// A plain record; the relay controller (Relais.h) guards the channels it holds.
#include "foundation/containers/MyDWordArray.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CWnd;

class RelaisItem {
public:
    enum State { Off = 0, WaitBefore = 1, On = 2, WaitAfter = 3 };

    RelaisItem() = default;

    // A time in seconds as a channel keeps it: below 0 is 0, above INT_MAX is INT_MAX, so that
    // the stored record (numbers as "%d") reads back the same.
    static UINT BoundSeconds(long long seconds);

    // Back to the defaults of a new channel, settings and running cycle alike.
    void Reset();

    // Moves on to the next state whose time is not 0 and sets its deadline from the current
    // tick count (states without time are passed through). True when the state changed; a
    // cycle whose three times are all 0 comes back to Off and gives false.
    bool Step();

    // The stored record "name;wait before;wait after;minimum;maximum;groups": every ";" is
    // taken out of the name, the numbers as "%d", the groups as "%lu" joined by ",". The
    // duration is not stored.
    CString ToText() const;
    // Resets the channel, then takes the fields of a record that are present, in order; each
    // time is read as atoi does (letters and an empty field are 0) and bounded by BoundSeconds.
    void FromText(const CString& text);

    // Runs the channel's settings dialog on a copy of its settings and takes them over when
    // the staff confirmed (true). Without a dialog installed: false, nothing changed.
    bool Edit(CWnd* parent);

    // Copies name, waits, minimum, maximum and groups; the running cycle stays.
    void CopySettingsFrom(const RelaisItem& other);

    bool IsOn() const { return state == On; }

    int state = Off;
    ULONGLONG deadline = 0;  // tick count at which the current state ends; 0: none
    ULONGLONG start = 0;     // tick count at which the current cycle began; 0 while off
    CString name;            // a channel without a name is not offered to customers
    UINT waitBefore = 0;     // seconds in WaitBefore
    UINT waitAfter = 0;      // seconds in WaitAfter
    UINT duration = 60;      // seconds in On; set for every start
    UINT minimum = 60;       // shortest duration a customer may choose, seconds
    UINT maximum = 600;      // longest duration a customer may choose, seconds
    CMyDWordArray groups;    // customer groups allowed on the channel
};
