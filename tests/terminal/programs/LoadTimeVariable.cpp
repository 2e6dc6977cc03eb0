// A library for GnutlsInitProbe.cpp that reads GNUTLS_NO_IMPLICIT_INIT in its constructor, as
// GnuTLS's own does, and keeps what it read ("-": nothing). Plain storage: the constructor may
// run before the library's C++ objects are made.
#include <cstdlib>
#include <cstring>

namespace {
char g_seen[16] = "-";
}

[[gnu::constructor]] static void ReadAtLoad()
{
    if (const char* value = secure_getenv("GNUTLS_NO_IMPLICIT_INIT"))
        std::strncpy(g_seen, value, sizeof g_seen - 1);
}

const char* VariableSeenAtLoad()
{
    return g_seen;
}
