// The installer's check, as a hostile server and a damaged profile may feed it: the key's PEM
// text (from the profile), then a zero byte, then the 64-byte signature (from the server) and the
// signed message. Only a readable Ed25519 key and a signature of exactly its 64 bytes can pass,
// and one that passes does not pass for another message.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/update/InstallerSignature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const CString pem(std::string(input.substr(0, zero)));
    const std::string_view rest = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
    const std::string_view signature = rest.substr(0, std::min<size_t>(rest.size(), 64));
    const std::string_view message = rest.substr(signature.size());

    const bool usable = IsInstallerKeyUsable(pem);
    if (!VerifyInstallerSignature(pem, message, signature))
        return 0;
    if (!usable || signature.size() != 64)
        std::abort();
    if (VerifyInstallerSignature(pem, std::string(message) + "x", signature))
        std::abort();
    return 0;
}
