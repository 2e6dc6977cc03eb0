// A program built like vek (terminal/DeferredGnutlsInit.cpp, its secure_getenv exported) for
// DeferredGnutlsInitTest.cpp. Writes one line to the file named by its argument:
// "load=<V> main=<V> environment=<V> tls=<ok|failed>", V being what a library's constructor read
// for GNUTLS_NO_IMPLICIT_INIT, what secure_getenv gives in main(), what the environment passed to
// the programs it starts holds ("-": nothing), and whether GnuTLS then works after its own
// explicit initialisation. GnuTLS's destructor runs at the end as in vek.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gnutls/gnutls.h>
#include <string>
#include <unistd.h>

#include "terminal/DeferredGnutlsInit.h"

const char* VariableSeenAtLoad();
extern char** environ;

namespace {

std::string InEnvironment()
{
    const std::string prefix = "GNUTLS_NO_IMPLICIT_INIT=";
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(prefix, 0) == 0) return *e + prefix.size();
    return "-";
}

bool TlsWorks()
{
    if (gnutls_global_init() != GNUTLS_E_SUCCESS) return false;
    gnutls_certificate_credentials_t credentials = nullptr;
    gnutls_session_t session = nullptr;
    bool works = gnutls_certificate_allocate_credentials(&credentials) == GNUTLS_E_SUCCESS &&
                 gnutls_certificate_set_x509_system_trust(credentials) >= 0 &&
                 gnutls_init(&session, GNUTLS_CLIENT) == GNUTLS_E_SUCCESS &&
                 gnutls_set_default_priority(session) == GNUTLS_E_SUCCESS &&
                 gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials) == GNUTLS_E_SUCCESS;
    if (session) gnutls_deinit(session);
    if (credentials) gnutls_certificate_free_credentials(credentials);
    gnutls_global_deinit();
    return works;
}

} // namespace

int main(int argc, char** argv)
{
    EndDeferredGnutlsInit();
    if (argc != 2) return 2;
    const char* inMain = secure_getenv("GNUTLS_NO_IMPLICIT_INIT");
    std::ofstream out(argv[1]);
    out << "load=" << VariableSeenAtLoad() << " main=" << (inMain ? inMain : "-")
        << " environment=" << InEnvironment() << " tls=" << (TlsWorks() ? "ok" : "failed") << "\n";
    return out ? 0 : 1;
}
