// Per-channel serial relays: one frame for each channel that has a name; the all-off state goes
// to every channel, so that it also switches off a relay that an earlier configuration named.
#include "devices/relay/Relais.h"

bool Relais::SendChannelRelays(int port, BYTE mask, BYTE named)
{
    SetBaudRate(ChannelRelaysBaud);
    if (!Open(port, true)) {
        NoteFault(Fault::PortOpen, GetOpenError());
        return false;
    }
    const BYTE addressed = mask == 0 ? BYTE(0xFF) : named;
    bool written = true;
    for (int channel = 0; channel < ChannelCount && written; ++channel) {
        const BYTE bit = BYTE(1u << channel);
        if (!(addressed & bit))
            continue;
        // FF, the relay's number (1 to 8), 1 on or 0 off.
        const BYTE frame[3] = {0xFF, BYTE(channel + 1), BYTE((mask & bit) ? 1 : 0)};
        written = Write(frame, sizeof frame);
    }
    Close();
    if (!written)
        NoteFault(Fault::PortWrite);
    return written;
}
