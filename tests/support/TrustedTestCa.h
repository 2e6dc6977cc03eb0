#pragma once
// Makes the HTTP client trust a test certificate authority: Trust() keeps the settings as they
// are and names the CA's file in them; the settings from before are put back when the object goes.
#include <string>

#include "data/http/HttpSettings.h"

class TrustedTestCa {
public:
    TrustedTestCa() = default;
    TrustedTestCa(const TrustedTestCa&) = delete;
    TrustedTestCa& operator=(const TrustedTestCa&) = delete;
    ~TrustedTestCa()
    {
        if (m_trusting) SetHttpSettings(m_saved);
    }

    void Trust(const std::string& caFile)
    {
        if (!m_trusting) m_saved = GetHttpSettings();
        m_trusting = true;
        HttpSettings settings = m_saved;
        settings.caFile = caFile.c_str();
        SetHttpSettings(settings);
    }

private:
    HttpSettings m_saved;
    bool m_trusting = false;
};
