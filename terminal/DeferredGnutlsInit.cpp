#include "terminal/DeferredGnutlsInit.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sys/auxv.h>

// libgnutls is loaded with libcurl (through librtmp) and libcups, and its library constructor runs
// its whole global initialisation at load, more than half a megabyte that nothing needs at start:
// the program speaks TLS through OpenSSL, and libcups and librtmp call gnutls_global_init()
// themselves before they use GnuTLS. The constructor skips it when secure_getenv() gives "1" for
// GNUTLS_NO_IMPLICIT_INIT. Setting the variable cannot work: the C library takes over the
// environment from the stack only in its own initialiser, after anything the executable could run
// earlier (.preinit_array), and a variable set for that would also reach the programs we start.
// So the executable gives its own secure_getenv() (exported, see terminal/CMakeLists.txt), which
// answers "1" for that one name while the libraries load, when the environment does not name it;
// otherwise, and from main() on, it is the C library's own: the variable when the process is not
// running with raised privileges, else nothing.
//
// At exit GnuTLS's destructor reads the variable again and, finding none, calls its
// deinitialisation, which only counts down an explicit initialisation and does nothing without one.
namespace {

constexpr char kVariable[] = "GNUTLS_NO_IMPLICIT_INIT";
std::atomic<bool> g_loading{true};

} // namespace

extern "C" char* secure_getenv(const char* name) noexcept
{
    if (getauxval(AT_SECURE)) return nullptr;
    char* value = std::getenv(name);
    if (!value && g_loading.load(std::memory_order_relaxed) && std::strcmp(name, kVariable) == 0)
        return const_cast<char*>("1");
    return value;
}

void EndDeferredGnutlsInit()
{
    g_loading.store(false, std::memory_order_relaxed);
}
