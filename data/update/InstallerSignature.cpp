/*
 * Checks a detached Ed25519 signature with OpenSSL against a PEM key taken from the application
 * profile. The key text is first laid out afresh, then parsed and tested for its kind; the
 * usability test and the verification share that path, so both accept the same keys. OpenSSL
 * objects sit in unique_ptrs, which free them on every early return.
 */
#include "data/update/InstallerSignature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cctype>
#include <memory>
#include <string>

#include "platform/profile/AppProfile.h"

namespace {

constexpr std::string_view kPemBegin = "-----BEGIN PUBLIC KEY-----";
constexpr std::string_view kPemEnd = "-----END PUBLIC KEY-----";
constexpr size_t kPemLine = 64;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// The PEM block laid out anew (base64 in lines of 64), whatever white space stood in it.
std::string NormalPem(std::string_view text)
{
    const size_t begin = text.find(kPemBegin);
    if (begin == std::string_view::npos)
        return {};
    const size_t start = begin + kPemBegin.size();
    const size_t end = text.find(kPemEnd, start);
    if (end == std::string_view::npos)
        return {};
    std::string base64;
    for (unsigned char c : text.substr(start, end - start))
        if (!std::isspace(c))
            base64 += char(c);
    std::string pem(kPemBegin);
    pem += '\n';
    // A base64 text of 100 characters becomes lines of 64 and 36; the last line may be shorter.
    for (size_t at = 0; at < base64.size(); at += kPemLine)
        pem += base64.substr(at, kPemLine) + '\n';
    pem += kPemEnd;
    pem += '\n';
    return pem;
}

Key ReadEd25519Key(const CString& pemText)
{
    const std::string pem = NormalPem(pemText.str());
    if (pem.empty())
        return nullptr;
    // The BIO reads straight from pem's memory without copying it, so pem has to outlive it.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
    if (!bio)
        return nullptr;
    Key key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

} // namespace

CString GetInstallerPublicKey()
{
    return platform::GetAppProfile().GetProfileString(kUpdateProfileSection, kInstallerKeyEntry, "");
}

bool IsInstallerKeyUsable(const CString& pem) { return ReadEd25519Key(pem) != nullptr; }

// The line feed ends the number: without it, version 14 before data starting with "0" would give
// the same bytes as version 140 before the rest.
std::string SignedVersionLine(int version) { return std::to_string(version) + "\n"; }

bool VerifyInstallerSignature(const CString& pem, std::string_view data, std::string_view signature)
{
    const Key key = ReadEd25519Key(pem);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // No digest is named because Ed25519 does its own hashing and OpenSSL rejects a separate one.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    const auto* signatureBytes = reinterpret_cast<const unsigned char*>(signature.data());
    const auto* dataBytes = reinterpret_cast<const unsigned char*>(data.data());
    // Only 1 means a match; a mismatch gives 0 and other errors may be negative, so a plain truth
    // test would be wrong.
    return EVP_DigestVerify(context.get(), signatureBytes, signature.size(), dataBytes, data.size()) == 1;
}
