/*
 * Reads the stored form of each device type, field by field in file order. Types on a serial port
 * first let CCommGeraet take the common block, and derived types let their base class read its
 * part before their own. Nothing in the stream marks where a device ends, so one field too many or
 * too few shifts all that follows, including the next type code. The Load methods return true
 * throughout; a short file shows up as an exception from the archive.
 */
#include "devices/takeover/CorvanDevices.h"

#include "devices/takeover/CorvanArchive.h"

namespace Corvan {

bool CMagnetLeser::Load(CorvanArchive& archive)
{
    CCommGeraet::Load(archive);
    const WORD options = archive.ReadUInt16();
    // One word packs four fields: bits 0-7, 8-9, 10-11 and 12; bits 13-15 are ignored. For 0x1A05
    // they come out as 5, 2, 2 and 1.
    m_format = options & 0xFF;
    m_option1 = options >> 8 & 0x3;
    m_option2 = options >> 10 & 0x3;
    m_option3 = options >> 12 & 0x1;
    archive >> m_flag1 >> m_flag2;
    return true;
}

bool CBondrucker::Load(CorvanArchive& archive)
{
    // Begins with its own port field; the common serial block is not read here.
    archive >> m_port >> m_value1 >> m_value2 >> m_text1 >> m_value3 >> m_value4 >> m_columns;
    for (CString& text : m_texts)
        archive >> text;
    return true;
}

bool CBarcodeLeser::Load(CorvanArchive& archive)
{
    CCommGeraet::Load(archive);
    archive >> m_value1 >> m_value2;
    return true;
}

CKassenTastatur::CKassenTastatur() : CGeraet(kKassenTastatur)
{
    // Defaults for a device that has not been loaded; Load overwrites every pair.
    for (auto& pair : m_pairs)
        pair = {0, 1};
}

bool CKassenTastatur::Load(CorvanArchive& archive)
{
    // All keys come first, then all pairs, so the two loops cannot be merged.
    for (Key& key : m_keys)
        archive >> key.text >> key.colour >> key.value;
    for (auto& pair : m_pairs)
        archive >> pair[0] >> pair[1];
    archive >> m_value;
    return true;
}

bool CVideokarte::Load(CorvanArchive& archive)
{
    archive >> m_value;
    return true;
}

bool CQuickCam::Load(CorvanArchive& archive)
{
    archive >> m_camera;
    return true;
}

bool CKassenOeffner::Load(CorvanArchive& archive)
{
    CCommGeraet::Load(archive);
    archive >> m_value1 >> m_value2 >> m_text;
    return true;
}

bool CDisplay8004::Load(CorvanArchive& archive)
{
    CCommGeraet::Load(archive);
    archive >> m_line1 >> m_line2;
    return true;
}

bool CTuerOeffner::Load(CorvanArchive& archive)
{
    // Takes the serial block and the fields of CKassenOeffner; the three values below follow them.
    CKassenOeffner::Load(archive);
    archive >> m_value3 >> m_value4 >> m_value5;
    return true;
}

bool CMBRLeser::Load(CorvanArchive& archive)
{
    // Goes through CMagnetLeser, so the packed options word and both flags precede these values.
    CMagnetLeser::Load(archive);
    archive >> m_value1 >> m_value2 >> m_value3;
    return true;
}

bool CRelaisGeraet::Load(CorvanArchive& archive)
{
    CCommGeraet::Load(archive);
    archive >> m_durationMinutes >> m_waitBeforeMinutes >> m_waitAfterMinutes >> m_kept >> m_sunbedCount
        >> m_groupIndex;
    return true;
}

bool CRelais2Geraet::Load(CorvanArchive& archive)
{
    CCommGeraet::Load(archive);
    archive >> m_onSeconds >> m_lockMinutes >> m_groupIndex >> m_kept;
    return true;
}

bool CRelaisGeraet3::Load(CorvanArchive& archive)
{
    CCommGeraet::Load(archive);
    archive >> m_channelCount >> m_kept;
    // Every element of m_channels is read whatever m_channelCount says, since the file stores a
    // full set; stopping at the count would leave the archive in the middle of this device.
    for (Channel& channel : m_channels)
        archive >> channel.durationMinutes >> channel.waitBeforeMinutes >> channel.waitAfterMinutes
            >> channel.groupIndex >> channel.name >> channel.kept;
    return true;
}

} // namespace Corvan
