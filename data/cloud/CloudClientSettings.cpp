/*
 * Keeps both settings in one function-local object built on first access; no lock guards it, so
 * writes must come before reads from other threads.
 */
#include "data/cloud/CloudClientSettings.h"

namespace {

struct Settings {
    CString loginAddress;
    int tls = 1;
};

Settings& TheSettings()
{
    static Settings settings;
    return settings;
}

} // namespace

void SetCloudLoginAddress(const CString& address)
{
    TheSettings().loginAddress = address;
}

CString GetCloudLoginAddress()
{
    return TheSettings().loginAddress;
}

void SetCloudTlsSwitch(int tls)
{
    TheSettings().tls = tls;
}

int GetCloudTlsSwitch()
{
    return TheSettings().tls;
}
