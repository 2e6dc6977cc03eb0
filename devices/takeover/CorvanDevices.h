#pragma once
// The sixteen device types of the sibling product's device list, each with the defaults of a
// new device and the reading of its stored form. The list is one stream, so every type reads
// all its fields, also those this program does not use ("kept": read to keep the stream in
// step; their meaning does not matter here). Integers are int32 unless a field says otherwise.
#include <array>

#include "devices/takeover/CGeraet.h"
#include "platform/CString.h"

namespace Corvan {

// 1: magnetic card reader. Serial block; uint16 option word; uint8; uint8 (kept).
class CMagnetLeser : public CCommGeraet {
public:
    explicit CMagnetLeser(int type = kMagnetLeser) : CCommGeraet(type, 2, 9600) {}
    bool Load(CorvanArchive& archive) override;

    // The option word's bits 0-7, 8-9, 10-11 and 12 (kept).
    int m_format { 2 };
    int m_option1 { 0 };
    int m_option2 { 0 };
    int m_option3 { 0 };
    BYTE m_flag1 { 1 };
    BYTE m_flag2 { 0 };
};

// 2: receipt printer. Port, three numbers, a text, three numbers, three texts (kept).
class CBondrucker : public CLptGeraet {
public:
    CBondrucker() : CLptGeraet(kBondrucker) {}
    bool Load(CorvanArchive& archive) override;

    int m_port { 1 };
    int m_value1 { 1 };
    int m_value2 { 0 };
    CString m_text1;
    int m_value3 { 2 };
    int m_value4 { 0 };
    int m_columns { 38 };
    std::array<CString, 3> m_texts;
};

// 3: barcode reader. Serial block; two uint16 (kept).
class CBarcodeLeser : public CCommGeraet {
public:
    CBarcodeLeser() : CCommGeraet(kBarcodeLeser, 2, 9600) {}
    bool Load(CorvanArchive& archive) override;

    WORD m_value1 { 2 };
    WORD m_value2 { 0 };
};

// 4: chip decoder. Serial block only.
class CChipDecoder : public CCommGeraet {
public:
    CChipDecoder() : CCommGeraet(kChipDecoder, 1, 9600) {}
};

// 5: POS keyboard. 100 keys { text, colour, number }, then 20 pairs of numbers, then a number
// (kept).
class CKassenTastatur : public CGeraet {
public:
    static constexpr int kKeyCount = 100;
    static constexpr int kPairCount = 20;

    CKassenTastatur();
    bool Load(CorvanArchive& archive) override;

    struct Key {
        CString text;
        int colour { 0xFFFFFF };
        int value { 0 };
    };
    std::array<Key, kKeyCount> m_keys;
    std::array<std::array<int, 2>, kPairCount> m_pairs;
    int m_value { 0 };
};

// 6: video capture. One number (kept).
class CVideokarte : public CGeraet {
public:
    explicit CVideokarte(int type = kVideokarte) : CGeraet(type) {}
    bool Load(CorvanArchive& archive) override;

    int m_value { 0 };
};

// 7: web camera. One number of its own (kept), read in place of the video card's.
class CQuickCam : public CVideokarte {
public:
    CQuickCam() : CVideokarte(kQuickCam) {}
    bool Load(CorvanArchive& archive) override;

    int m_camera { 0 };
};

// 8: cash drawer opener. Serial block; two numbers; a text (kept).
class CKassenOeffner : public CCommGeraet {
public:
    explicit CKassenOeffner(int type = kKassenOeffner) : CCommGeraet(type, 2, 9600) {}
    bool Load(CorvanArchive& archive) override;

    int m_value1 { -1 };
    int m_value2 { 0 };
    CString m_text;
};

// 9: customer display. Serial block; two texts (kept).
class CDisplay8004 : public CCommGeraet {
public:
    CDisplay8004() : CCommGeraet(kDisplay8004, 2, 9600) {}
    bool Load(CorvanArchive& archive) override;

    CString m_line1;
    CString m_line2;
};

// 10: Dallas key reader. Stores nothing; its Load answers false.
class CDallasLeser : public CGeraet {
public:
    CDallasLeser() : CGeraet(kDallasLeser) {}
    bool Load(CorvanArchive&) override { return false; }
};

// 11: door opener. The cash drawer's fields; uint16; uint8; uint8 (kept).
class CTuerOeffner : public CKassenOeffner {
public:
    CTuerOeffner() : CKassenOeffner(kTuerOeffner) {}
    bool Load(CorvanArchive& archive) override;

    WORD m_value3 { 1 };
    BYTE m_value4 { 0 };
    BYTE m_value5 { 0 };
};

// 12: waiter lock. Serial block only.
class CKellnerschloss : public CCommGeraet {
public:
    CKellnerschloss() : CCommGeraet(kKellnerschloss, 1, 9600) {}
};

// 13: reader. The magnetic reader's fields; three numbers (kept).
class CMBRLeser : public CMagnetLeser {
public:
    CMBRLeser() : CMagnetLeser(kMBRLeser) {}
    bool Load(CorvanArchive& archive) override;

    int m_value1 { 4 };
    int m_value2 { 15 };
    int m_value3 { 1 };
};

// 14: relay board for sunbeds, all alike. Serial block; then the fields below in order.
class CRelaisGeraet : public CCommGeraet {
public:
    CRelaisGeraet() : CCommGeraet(kRelaisGeraet, 2, 19200) {}
    bool Load(CorvanArchive& archive) override;

    int m_durationMinutes { 8 };
    int m_waitBeforeMinutes { 2 };
    int m_waitAfterMinutes { 1 };
    int m_kept { 0 };
    int m_sunbedCount { 1 };
    int m_groupIndex { 0 };  // position in "gruppen.dat"
};

// 15: relay of a drinks dispenser. Serial block; then the fields below in order.
class CRelais2Geraet : public CCommGeraet {
public:
    CRelais2Geraet() : CCommGeraet(kRelais2Geraet, 2, 19200) {}
    bool Load(CorvanArchive& archive) override;

    int m_onSeconds { 50 };
    int m_lockMinutes { 30 };
    int m_groupIndex { 0 };
    int m_kept { 0 };
};

// 16: relay board with named channels. Serial block; channel count; a number (kept); then
// always all 8 channel records, whatever the count.
class CRelaisGeraet3 : public CCommGeraet {
public:
    static constexpr int kChannelCount = 8;

    CRelaisGeraet3() : CCommGeraet(kRelaisGeraet3, 2, 19200) {}
    bool Load(CorvanArchive& archive) override;

    struct Channel {
        int durationMinutes { 8 };
        int waitBeforeMinutes { 2 };
        int waitAfterMinutes { 1 };
        int groupIndex { 0 };
        CString name;
        int kept { 1 };
    };
    int m_channelCount { 1 };
    int m_kept { 0 };
    std::array<Channel, kChannelCount> m_channels;
};

} // namespace Corvan
