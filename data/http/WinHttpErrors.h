#pragma once
// The WinHTTP error numbers that HTTP callers test in a client's system error, and the one
// mapping from libcurl's results to them.
//
//   libcurl result                                          WinHTTP error
//   CURLE_OK                                                0
//   CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY 12007 name not resolved
//   CURLE_COULDNT_CONNECT                                   12029 cannot connect
//   CURLE_OPERATION_TIMEDOUT, a send/receive pause too long 12002 time-out
//   CURLE_PEER_FAILED_VERIFICATION                          by the certificate check's result:
//       host name does not match                            12038 certificate name invalid
//       certificate expired or not yet valid                12037 certificate date invalid
//       any other (unknown or self-signed issuer ...)       12045 invalid CA
//   CURLE_SSL_CONNECT_ERROR and the other TLS set-up errors 12175 secure failure
//   CURLE_SEND_ERROR, CURLE_RECV_ERROR, CURLE_GOT_NOTHING,
//       CURLE_PARTIAL_FILE                                  12030 connection error
//   CURLE_WEIRD_SERVER_REPLY, CURLE_HTTP2, CURLE_HTTP2_STREAM,
//       CURLE_BAD_CONTENT_ENCODING, CURLE_UNSUPPORTED_PROTOCOL,
//       CURLE_RANGE_ERROR                                   12152 invalid server response
//   CURLE_TOO_MANY_REDIRECTS, an unusable redirect          12156 redirect failed
//   CURLE_URL_MALFORMAT                                     12005 invalid URL
//   CURLE_OUT_OF_MEMORY                                     8     not enough memory
//   CURLE_ABORTED_BY_CALLBACK (other than a time-out)       12017 operation cancelled
//   anything else                                           12004 internal error
#include "platform/WinTypes.h"

constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_WINHTTP_TIMEOUT = 12002;
constexpr DWORD ERROR_WINHTTP_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_WINHTTP_INVALID_URL = 12005;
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

// curlCode is a CURLcode; certificateCheck the CURLINFO_SSL_VERIFYRESULT of the failed
// transfer (an X509 verification result), looked at only for CURLE_PEER_FAILED_VERIFICATION.
DWORD WinHttpErrorFromCurl(int curlCode, long certificateCheck);
