#pragma once
// The sibling product's files for tests, built byte by byte: ArchiveBytes writes the MFC
// archive layout, CorvanFolderTest lays out a copied installation ("kovel.ini" in the settings
// folder, its data in data0/ beside it) around a fresh program folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "devices/takeover/CorvanPaths.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/platform/TempDir.h"

class ArchiveBytes {
public:
    ArchiveBytes& I32(int32_t value) { return U32(uint32_t(value)); }
    ArchiveBytes& U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes += char(value >> (8 * i) & 0xFF);
        return *this;
    }
    ArchiveBytes& U16(uint16_t value)
    {
        m_bytes += char(value & 0xFF);
        m_bytes += char(value >> 8);
        return *this;
    }
    ArchiveBytes& U8(uint8_t value)
    {
        m_bytes += char(value);
        return *this;
    }
    // The length prefix of MFC's archive strings.
    ArchiveBytes& Length(size_t length)
    {
        if (length < 0xFF)
            return U8(uint8_t(length));
        U8(0xFF);
        if (length < 0xFFFF)
            return U16(uint16_t(length));
        return U16(0xFFFF).U32(uint32_t(length));
    }
    ArchiveBytes& Str(const std::string& text)
    {
        Length(text.size());
        m_bytes += text;
        return *this;
    }
    ArchiveBytes& WideStr(const std::u16string& text)
    {
        U8(0xFF).U16(0xFFFE).Length(text.size());
        for (const char16_t ch : text)
            U16(uint16_t(ch));
        return *this;
    }
    // port, baud rate, 8 data bits, no parity, one stop bit.
    ArchiveBytes& Serial(int port, int baud) { return I32(port).I32(baud).U8(8).U8(0).U8(0); }
    ArchiveBytes& Raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }

    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class CorvanFolderTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        std::filesystem::create_directories(SiblingFolder() / "data0");
        Corvan::ForgetCorvanMainPathForTesting();
    }
    void TearDown() override
    {
        Corvan::ForgetCorvanMainPathForTesting();
        unsetenv("XDG_CONFIG_HOME");
        SettingsFolderTest::TearDown();
    }

    // Where a copied installation lies unless the settings say otherwise.
    std::filesystem::path SiblingFolder() const { return std::filesystem::path(m_config.Path()) / "vek"; }
    void InstallKovelIni(const std::filesystem::path& folder, const char* mainPath = "C:\\Programme\\Corvan\\")
    {
        std::filesystem::create_directories(folder);
        WriteFile((folder / "kovel.ini").string(), std::string("[CorvanII]\r\nMainPath=") + mainPath + "\r\n");
    }
    void WriteSiblingFile(const std::string& name, const std::string& bytes)
    {
        WriteFile((SiblingFolder() / "data0" / name).string(), bytes);
    }

    platform::TempDir m_config;
};
