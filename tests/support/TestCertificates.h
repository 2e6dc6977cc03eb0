#pragma once
// A throw-away certificate authority and server certificates made with the openssl command at
// test time, for TLS simulators and for clients that must verify them. EC P-256 keys, valid for
// two days, PEM files in the given folder.
#include <string>

struct TestCertificates {
    // False when openssl failed; the file names are set either way.
    bool Create(const std::string& folder);

    std::string caFile;         // the CA a client is told to trust
    std::string serverCert;     // for "localhost" and 127.0.0.1, signed by the CA
    std::string serverKey;
    std::string wrongNameCert;  // signed by the CA, for "other.invalid" only
    std::string wrongNameKey;
    std::string untrustedCert;  // for "localhost" and 127.0.0.1, signed by nobody the client trusts
    std::string untrustedKey;
};
