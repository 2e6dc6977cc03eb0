/*
 * Sorts OpenSSL's certificate verification results into the few WinHTTP numbers that callers test.
 */
#include "data/http/WinHttpErrors.h"

#include <openssl/x509_vfy.h>

DWORD WinHttpErrorFromCertificateCheck(long verifyResult)
{
    switch (verifyResult) {
    case X509_V_OK:
        return ERROR_WINHTTP_SECURE_FAILURE;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return ERROR_WINHTTP_SECURE_CERT_CN_INVALID;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return ERROR_WINHTTP_SECURE_CERT_DATE_INVALID;
    // Untrusted roots, incomplete chains and revoked certificates all end here.
    default:
        return ERROR_WINHTTP_SECURE_INVALID_CA;
    }
}
