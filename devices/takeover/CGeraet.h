#pragma once
// A device of the sibling product's device list (CGeraetListe.h): a type code, then the
// type's stored form. The base classes of the sixteen types (CorvanDevices.h) are here: every
// device on a serial port stores the same serial block first.
#include <memory>

#include "platform/WinTypes.h"

namespace Corvan {

class CorvanArchive;

// The device list's type codes.
enum DeviceType : int {
    kMagnetLeser = 1,
    kBondrucker = 2,
    kBarcodeLeser = 3,
    kChipDecoder = 4,
    kKassenTastatur = 5,
    kVideokarte = 6,
    kQuickCam = 7,
    kKassenOeffner = 8,
    kDisplay8004 = 9,
    kDallasLeser = 10,
    kTuerOeffner = 11,
    kKellnerschloss = 12,
    kMBRLeser = 13,
    kRelaisGeraet = 14,
    kRelais2Geraet = 15,
    kRelaisGeraet3 = 16,
};

class CGeraet {
public:
    explicit CGeraet(int type) : m_type(type) {}
    virtual ~CGeraet() = default;
    CGeraet(const CGeraet&) = delete;
    CGeraet& operator=(const CGeraet&) = delete;

    // Reads the stored form that follows the type code. Throws CArchiveException when the
    // bytes end first; the answer itself says nothing about the stream.
    virtual bool Load(CorvanArchive& archive) = 0;

    int GetType() const { return m_type; }

    // A new device of that type with its defaults; null for a code outside 1..16.
    static std::unique_ptr<CGeraet> Create(int type);

private:
    int m_type;
};

// A device on a serial port. Stored block (11 bytes): int32 COM port, int32 baud rate, uint8
// data bits, uint8 parity, uint8 stop bits.
class CCommGeraet : public CGeraet {
public:
    CCommGeraet(int type, int port, int baudRate) : CGeraet(type), m_port(port), m_baudRate(baudRate) {}
    bool Load(CorvanArchive& archive) override;

    int m_port;
    int m_baudRate;
    BYTE m_dataBits { 8 };
    BYTE m_parity { 0 };
    BYTE m_stopBits { 0 };
};

// A device on a parallel port; it stores its own fields.
class CLptGeraet : public CGeraet {
public:
    using CGeraet::CGeraet;
};

} // namespace Corvan
