/*
 * Reads and writes settings as text in a profile file. The typed calls convert to or from text and
 * end in the global or local calls, which add the section and pass on to the virtual Read and
 * Write. ReadGlobals and DeleteGlobal go straight to the file instead, so overriding Read or Write
 * does not affect them; GetFileName supplies the path on all these routes.
 */
#include "foundation/settings/CUniStammdaten.h"

#include <vector>

#include "foundation/system/ComputerName.h"
#include "foundation/system/Folders.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/bytes/Scrambler.h"
#include "platform/profile/IniFile.h"
#include "platform/profile/ProfileApi.h"

namespace {
constexpr const char* kGlobalSection = "GLOBAL";
constexpr DWORD kReadBufferSize = 60000;
} // namespace

CString ReadIniString(const CString& section, const CString& key, const CString& defaultValue, const CString& file)
{
    // The size counts the closing zero, which leaves 59999 characters for a value; a longer one
    // comes back cut.
    std::vector<char> buffer(kReadBufferSize);
    GetPrivateProfileStringA(section, key, defaultValue, buffer.data(), kReadBufferSize, file);
    return CString(buffer.data());
}

CUniStammdaten::CUniStammdaten(const CString& filePath)
    : m_filePath(filePath), m_globalSection(kGlobalSection), m_localSection(MakeSectionName(GetComputerNameCached()))
{
    // Without a usable computer name the local calls work on the shared section, so local and
    // global keys then coincide.
    if (m_localSection.IsEmpty())
        m_localSection = kGlobalSection;
}

CString CUniStammdaten::GetFileName()
{
    // Resolved once, then kept for the object's life.
    if (m_filePath.IsEmpty())
        m_filePath = GetDataPath("data.ini");
    return m_filePath;
}

CString CUniStammdaten::Read(const CString& section, const CString& key, const CString& defaultValue)
{
    return ReadIniString(section, key, defaultValue, GetFileName());
}

BOOL CUniStammdaten::Write(const CString& section, const CString& key, const CString& value)
{
    return WritePrivateProfileStringA(section, key, value, GetFileName());
}

CString CUniStammdaten::ReadGlobal(const CString& key, const CString& defaultValue)
{
    return Read(m_globalSection, key, defaultValue);
}

BOOL CUniStammdaten::WriteGlobal(const CString& key, const CString& value) { return Write(m_globalSection, key, value); }

CString CUniStammdaten::ReadLocal(const CString& key, const CString& defaultValue)
{
    return Read(m_localSection, key, defaultValue);
}

std::vector<CString> CUniStammdaten::ReadGlobals(std::initializer_list<const char*> keys)
{
    // One parse serves every key, so the values come from the same state of the file.
    const platform::IniDocument document = platform::ReadIniFile(GetFileName());
    std::vector<CString> values;
    values.reserve(keys.size());
    for (const char* key : keys) {
        const auto value = document.Get(m_globalSection.str(), key);
        // The profile function strips enclosing quotes and cuts at the buffer size; both are
        // repeated here so that the result equals ReadGlobal(key, "").
        std::string text = value ? platform::UnquoteProfileValue(*value) : std::string();
        if (text.size() >= kReadBufferSize) text.resize(kReadBufferSize - 1);
        values.emplace_back(std::move(text));
    }
    return values;
}

BOOL CUniStammdaten::WriteLocal(const CString& key, const CString& value) { return Write(m_localSection, key, value); }

BOOL CUniStammdaten::DeleteGlobal(const CString& key)
{
    // A null value makes the profile function delete the key.
    return WritePrivateProfileStringA(m_globalSection, key, nullptr, GetFileName());
}

BOOL CUniStammdaten::WriteGlobalInt(const CString& key, int value) { return WriteGlobal(key, FormatString("%d", value)); }

int CUniStammdaten::ReadLocalInt(const CString& key, int defaultValue)
{
    const CString text = ReadLocal(key, "");
    // A key stored with an empty text also gives the default, while "abc" reads as 0.
    return text.IsEmpty() ? defaultValue : ReadLeadingInt(text);
}

BOOL CUniStammdaten::WriteLocalInt(const CString& key, int value) { return WriteLocal(key, FormatString("%d", value)); }

CDate CUniStammdaten::ReadGlobalDate(const CString& key, const CDate& defaultValue)
{
    // Starts as the default, which remains when the text is missing or is not a date.
    CDate date(defaultValue);
    const CString text = ReadGlobal(key, "");
    if (!text.IsEmpty())
        date.ParseDotted(text);
    return date;
}

BOOL CUniStammdaten::WriteGlobalDate(const CString& key, const CDate& value) { return WriteGlobal(key, value.FormatGerman()); }

CDate CUniStammdaten::ReadLocalDate(const CString& key)
{
    CDate date;
    const CString text = ReadLocal(key, "");
    if (!text.IsEmpty())
        date.ParseDotted(text);
    return date;
}

BOOL CUniStammdaten::WriteLocalDate(const CString& key, const CDate& value) { return WriteLocal(key, value.FormatGerman()); }

CString CUniStammdaten::ReadGlobalTrimmed(const CString& key)
{
    CString value = ReadGlobal(key, "");
    value.Trim();
    return value;
}

CString CUniStammdaten::ReadGlobalScrambled(const CString& key)
{
    const CString stored = ReadGlobal(key, "");
    // A missing value skips the unscrambling and stays empty.
    return stored.IsEmpty() ? stored : UnscrambleText(stored);
}
