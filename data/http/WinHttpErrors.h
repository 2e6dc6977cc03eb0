#pragma once
// The WinHTTP error numbers that HTTP callers test in a client's system error, and what
// HttpConnection reports them for.
//
//   failure                                                   WinHTTP error
//   none                                                      0
//   the host's or the proxy's name not found                  12007 name not resolved
//   nobody listening, the network unreachable, a proxy
//       that refuses the tunnel                               12029 cannot connect
//   connect and handshake beyond the connect time-out, a
//       send or receive pause beyond its time-out             12002 time-out
//   the certificate check failed (TlsStream's result):
//       host name or address does not match                   12038 certificate name invalid
//       certificate expired or not yet valid                  12037 certificate date invalid
//       any other (unknown or self-signed issuer ...)         12045 invalid CA
//   any other TLS handshake failure                           12175 secure failure
//   the connection broke or ended before the response did     12030 connection error
//   a malformed status line, header field, length or chunk    12152 invalid server response
//   more than 10 redirects, a redirect that cannot be made    12156 redirect failed
//   a proxy address that cannot be read                       12005 invalid URL
//   a proxy of another scheme than http                       12006 unrecognised scheme
//   no memory for the body                                    8     not enough memory
//   the thread's abort condition, a receiver that refused     12017 operation cancelled
#include "platform/WinTypes.h"

constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_WINHTTP_TIMEOUT = 12002;
constexpr DWORD ERROR_WINHTTP_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_WINHTTP_INVALID_URL = 12005;
constexpr DWORD ERROR_WINHTTP_UNRECOGNIZED_SCHEME = 12006;
constexpr DWORD ERROR_WINHTTP_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_WINHTTP_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_WINHTTP_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_WINHTTP_CONNECTION_ERROR = 12030;
constexpr DWORD ERROR_WINHTTP_SECURE_CERT_DATE_INVALID = 12037;
constexpr DWORD ERROR_WINHTTP_SECURE_CERT_CN_INVALID = 12038;
constexpr DWORD ERROR_WINHTTP_SECURE_INVALID_CA = 12045;
constexpr DWORD ERROR_WINHTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr DWORD ERROR_WINHTTP_INVALID_HEADER = 12153;
constexpr DWORD ERROR_WINHTTP_REDIRECT_FAILED = 12156;
constexpr DWORD ERROR_WINHTTP_SECURE_FAILURE = 12175;
constexpr DWORD ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW = 12184;  // a body above the caller's bound

// The error of a failed TLS handshake from the certificate check's result (an X509_V_* number
// of OpenSSL; 0: the certificate was not what failed).
DWORD WinHttpErrorFromCertificateCheck(long verifyResult);
