// libgnutls comes into the program only with libraries that initialise it themselves before they
// use it: libcurl's librtmp and libcups call gnutls_global_init(); the program speaks TLS through
// OpenSSL. Its library constructor would still run GnuTLS's whole global set-up at load, more than
// half a megabyte resident that nothing needs. The constructor (and its destructor at exit) first
// asks the program, through the function GNUTLS_SKIP_GLOBAL_INIT defines, whether to skip it; the
// executable exports it (vek_defer_gnutls_init in terminal/CMakeLists.txt).
#include <gnutls/gnutls.h>

extern "C" {
GNUTLS_SKIP_GLOBAL_INIT
}
