// A program built like vek (vek_defer_gnutls_init) for DeferredGnutlsInitTest.cpp. Writes one line
// to the file named by its argument: "skip=<N> own=<yes|no> tls=<ok|failed>": the answer GnuTLS's
// constructor got to whether it should skip its set-up at load, whether that answer is the
// program's own (found first among the dynamic symbols, as the library's call finds it, not the
// library's own default), and whether GnuTLS then works after its explicit initialisation.
// GnuTLS's destructor runs at the end as in vek.
#include <dlfcn.h>
#include <fstream>
#include <gnutls/gnutls.h>

namespace {

// Whether the function lies in the program itself rather than in a library.
bool InTheProgram(const void* function)
{
    Dl_info where{}, program{};
    return dladdr(function, &where) && dladdr(reinterpret_cast<const void*>(&InTheProgram), &program) &&
           where.dli_fbase == program.dli_fbase;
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
    if (argc != 2) return 2;
    using Skip = int (*)();
    const auto found = reinterpret_cast<Skip>(dlsym(RTLD_DEFAULT, "_gnutls_global_init_skip"));
    std::ofstream out(argv[1]);
    out << "skip=" << (found ? found() : -1) << " own=" << (found && InTheProgram(reinterpret_cast<const void*>(found)) ? "yes" : "no")
        << " tls=" << (TlsWorks() ? "ok" : "failed") << "\n";
    return out ? 0 : 1;
}
