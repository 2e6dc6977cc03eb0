#pragma once
// The fake run-time PDF library of the tests, loaded into the process-wide binding; its call
// log is read through a handle of our own, which also keeps the library mapped while the
// binding releases it.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/QuickPdf.h"

namespace pdftest {

class QuickPdfFakeLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_handle = dlopen(FAKE_QUICKPDF, RTLD_NOW);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        m_log = reinterpret_cast<const char* (*)()>(dlsym(m_handle, "FakeDplLog"));
        m_clear = reinterpret_cast<void (*)()>(dlsym(m_handle, "FakeDplClearLog"));
        ASSERT_TRUE(LoadQuickPdf(FAKE_QUICKPDF));
        m_clear();
    }
    void TearDown() override
    {
        ReleaseQuickPdf();
        if (m_handle)
            dlclose(m_handle);
    }
    // The calls since the last look, one "Name(arguments)" each.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        std::string log = m_log();
        for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
            calls.push_back(log.substr(at, end - at));
        m_clear();
        return calls;
    }

private:
    void* m_handle = nullptr;
    const char* (*m_log)() = nullptr;
    void (*m_clear)() = nullptr;
};

} // namespace pdftest
