#pragma once
// Reads values of one section of one of the sibling product's ini files. Built where it is
// needed; one thread uses an object at a time.
#include "platform/CString.h"

namespace Corvan {

class CKovelReg {
public:
    // Where the file name is looked for.
    enum PathMode {
        InDataFolder = 0,  // the sibling's data folder (GetCorvanDataPath)
        InMainFolder = 1,  // its main folder
        // any other value: the file name as it stands
    };

    CKovelReg() = default;
    virtual ~CKovelReg() = default;

    virtual CString GetIniPath();
    // The value, or defaultValue when the file, section or key is missing; at most 8095 bytes.
    virtual CString GetString(const CString& key, const CString& defaultValue);
    // Writes the value. Nothing of this program writes the sibling's files.
    virtual BOOL WriteString(const CString& key, const CString& value);

    int m_pathMode { InDataFolder };
    CString m_fileName;
    CString m_section;
};

} // namespace Corvan
