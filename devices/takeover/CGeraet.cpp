/*
 * Turns a stored type code into an empty device object and reads the serial block that port
 * devices have in common. The caller reads the code, calls Create, then calls the new object's
 * Load on the same archive, which must stand just behind the code.
 */
#include "devices/takeover/CGeraet.h"

#include "devices/takeover/CorvanArchive.h"
#include "devices/takeover/CorvanDevices.h"

namespace Corvan {

std::unique_ptr<CGeraet> CGeraet::Create(int type)
{
    switch (type) {
    case kMagnetLeser: return std::make_unique<CMagnetLeser>();
    case kBondrucker: return std::make_unique<CBondrucker>();
    case kBarcodeLeser: return std::make_unique<CBarcodeLeser>();
    case kChipDecoder: return std::make_unique<CChipDecoder>();
    case kKassenTastatur: return std::make_unique<CKassenTastatur>();
    case kVideokarte: return std::make_unique<CVideokarte>();
    case kQuickCam: return std::make_unique<CQuickCam>();
    case kKassenOeffner: return std::make_unique<CKassenOeffner>();
    case kDisplay8004: return std::make_unique<CDisplay8004>();
    case kDallasLeser: return std::make_unique<CDallasLeser>();
    case kTuerOeffner: return std::make_unique<CTuerOeffner>();
    case kKellnerschloss: return std::make_unique<CKellnerschloss>();
    case kMBRLeser: return std::make_unique<CMBRLeser>();
    case kRelaisGeraet: return std::make_unique<CRelaisGeraet>();
    case kRelais2Geraet: return std::make_unique<CRelais2Geraet>();
    case kRelaisGeraet3: return std::make_unique<CRelaisGeraet3>();
    // A new type needs its case here as well as its enum value; without it the list reader gets
    // null and stops at that device.
    default: return nullptr;
    }
}

bool CCommGeraet::Load(CorvanArchive& archive)
{
    // The operand types choose how many bytes are taken, 4 + 4 + 1 + 1 + 1, so changing a member's
    // type changes the file layout that is read.
    archive >> m_port >> m_baudRate >> m_dataBits >> m_parity >> m_stopBits;
    return true;
}

} // namespace Corvan
