// The serial relay board: the whole relay mask in one frame per send.
#include "devices/relay/Relais.h"

bool Relais::SendSerialBoard(int port, BYTE mask)
{
    SetBaudRate(SerialBoardBaud);
    if (!Open(port, true)) {
        NoteFault(Fault::PortOpen, GetOpenError());
        return false;
    }
    // 01 00 mask check, the check byte being the XOR of the three before it.
    const BYTE frame[4] = {0x01, 0x00, mask, BYTE(mask ^ 0x01)};
    const bool written = Write(frame, sizeof frame);
    Close();
    if (!written)
        NoteFault(Fault::PortWrite);
    return written;
}
