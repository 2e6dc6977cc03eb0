#pragma once
// A fresh program folder with its "daten" folder for tests of the settings store, and a
// chosen computer name; both are put back afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "foundation/system/ComputerName.h"
#include "foundation/system/Folders.h"
#include "platform/files/FileLock.h"

class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/vek-settings-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        std::filesystem::create_directory(m_folder / "daten");
        SetCurrentFolderForTesting(m_folder.c_str());
        SetComputerNameForTesting("KASSE-1");
    }
    void TearDown() override
    {
        SetComputerNameForTesting("");
        SetCurrentFolderForTesting("");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string DataFile(const char* name = "data.ini") const { return (m_folder / "daten" / name).string(); }
    std::string ReadFile(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    void WriteFile(const std::string& path, const std::string& content) const
    {
        std::ofstream(path, std::ios::binary) << content;
    }

    // Runs save on another thread while the test holds the lock of "data.ini", as another
    // terminal writing there would: the file must appear only once the lock is released.
    void ExpectSaveWaitsForTheSettingsLock(const std::function<void()>& save, const std::string& file) const
    {
        platform::FileLock settingsLock;
        ASSERT_TRUE(settingsLock.Acquire(DataFile("data.ini.lock"), 0));
        std::thread saver(save);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(std::filesystem::exists(file)) << "saved while another terminal held the lock";
        settingsLock.Release();
        saver.join();
        EXPECT_TRUE(std::filesystem::exists(file));
    }

    std::filesystem::path m_folder;
};
