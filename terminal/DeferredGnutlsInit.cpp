// libgnutls comes into the program only with libcups, loaded on the first print, which calls
// gnutls_global_init() itself before it uses TLS; the program speaks TLS through OpenSSL. GnuTLS's
// library constructor would still run its whole global set-up at load, more than half a megabyte
// resident that nothing needs. The constructor (and its destructor at exit) first
// asks the program, through the function GNUTLS_SKIP_GLOBAL_INIT defines, whether to skip it; the
// executable exports it (vek_defer_gnutls_init in terminal/CMakeLists.txt).
#include <gnutls/gnutls.h>

extern "C" {
GNUTLS_SKIP_GLOBAL_INIT
}
