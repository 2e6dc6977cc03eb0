#pragma once
// The framework's settings store: named text values in a profile (ini) file, by default
// "data.ini" in the data folder, either in the shared section "GLOBAL" or in this
// computer's own section (MakeSectionName of the computer name), so that several terminals
// can share one data folder and still keep their own ports and tags.
//
// A store object caches no values: every read and write goes to the file, so a value one
// terminal writes is what the next read of any other terminal sees. Build one where it is
// needed, on any thread, and drop it; an object is used by one thread at a time.
#include <initializer_list>
#include <vector>

#include "foundation/time/CDate.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CUniStammdaten {
public:
    // An empty path works on "data.ini" in the data folder, any other on that file.
    explicit CUniStammdaten(const CString& filePath = CString());
    virtual ~CUniStammdaten() = default;

    // The file's full path, resolved at the first use.
    virtual CString GetFileName();
    // A missing file, section or key gives the default; a value is cut to 59999 characters.
    virtual CString Read(const CString& section, const CString& key, const CString& defaultValue);
    // Creates the file and the section when missing; nonzero when written.
    virtual BOOL Write(const CString& section, const CString& key, const CString& value);
    virtual CString ReadGlobal(const CString& key, const CString& defaultValue);
    virtual BOOL WriteGlobal(const CString& key, const CString& value);
    virtual CString ReadLocal(const CString& key, const CString& defaultValue);
    // Several keys of "GLOBAL" from one reading of the file, in the order asked, each as
    // ReadGlobal(key, "") gives it: for a step that needs a few values at once.
    virtual std::vector<CString> ReadGlobals(std::initializer_list<const char*> keys);
    virtual BOOL WriteLocal(const CString& key, const CString& value);
    // Removes the key from "GLOBAL"; nonzero when done (also when it was not there).
    virtual BOOL DeleteGlobal(const CString& key);

    BOOL WriteGlobalInt(const CString& key, int value);
    // The default for the empty text; else the text's leading number (0 when there is none).
    int ReadLocalInt(const CString& key, int defaultValue);
    BOOL WriteLocalInt(const CString& key, int value);
    // Dates are stored as dd.mm.yyyy; a text that does not read as a date gives the default.
    CDate ReadGlobalDate(const CString& key, const CDate& defaultValue);
    BOOL WriteGlobalDate(const CString& key, const CDate& value);
    CDate ReadLocalDate(const CString& key);
    BOOL WriteLocalDate(const CString& key, const CDate& value);
    // A value with the blanks around it taken away; empty when missing.
    CString ReadGlobalTrimmed(const CString& key);
    // A value stored in the scrambled form, read back as plain text; empty when missing.
    CString ReadGlobalScrambled(const CString& key);

    const CString& GetGlobalSection() const { return m_globalSection; }
    // This computer's section; "GLOBAL" when its name keeps no usable character.
    const CString& GetLocalSection() const { return m_localSection; }

private:
    CString m_filePath;
    CString m_globalSection;
    CString m_localSection;
};

// The profile read under every store read: the value, or the default, cut to 59999 bytes.
CString ReadIniString(const CString& section, const CString& key, const CString& defaultValue, const CString& file);
