/*
 * Builds openssl command lines and runs them one after another to make a CA and three server
 * certificates. The CA comes first because two of the others are signed with its files.
 */
#include "tests/support/TestCertificates.h"

#include <vector>

#include "tests/support/RunCommand.h"

namespace {

std::vector<std::string> NewCertificate(const std::string& cert, const std::string& key, const std::string& name)
{
    // -nodes leaves the key unencrypted, so openssl does not stop to ask for a passphrase.
    return {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=" + name};
}

std::vector<std::string> ServerExtensions(const std::string& altNames)
{
    // The certificate is for a server only and cannot sign others.
    return {"-addext", "subjectAltName=" + altNames, "-addext", "basicConstraints=critical,CA:FALSE",
            "-addext", "keyUsage=digitalSignature", "-addext", "extendedKeyUsage=serverAuth"};
}

bool Run(std::vector<std::string> argv, const std::vector<std::string>& more = {})
{
    argv.insert(argv.end(), more.begin(), more.end());
    // Any exit code but 0 counts as failure, and so does the -1 of a program that did not start.
    return RunCommand(argv) == 0;
}

} // namespace

bool TestCertificates::Create(const std::string& folder)
{
    caFile = folder + "/ca.pem";
    const std::string caKey = folder + "/ca.key";
    serverCert = folder + "/server.pem";
    serverKey = folder + "/server.key";
    wrongNameCert = folder + "/wrongname.pem";
    wrongNameKey = folder + "/wrongname.key";
    untrustedCert = folder + "/untrusted.pem";
    untrustedKey = folder + "/untrusted.key";
    const std::string local = "DNS:localhost,IP:127.0.0.1";
    // Only paths so far; the files exist once the first command below has run.
    const std::vector<std::string> signedByCa {"-CA", caFile, "-CAkey", caKey};

    std::vector<std::string> server = ServerExtensions(local);
    server.insert(server.end(), signedByCa.begin(), signedByCa.end());
    std::vector<std::string> wrongName = ServerExtensions("DNS:other.invalid");
    wrongName.insert(wrongName.end(), signedByCa.begin(), signedByCa.end());

    // && stops at the first failure, so nothing is signed with a CA that was not made. The last
    // certificate gets no -CA and is therefore self-signed, with the same names as the good one:
    // only its issuer differs.
    return Run(NewCertificate(caFile, caKey, "vek test CA"))
        && Run(NewCertificate(serverCert, serverKey, "localhost"), server)
        && Run(NewCertificate(wrongNameCert, wrongNameKey, "other.invalid"), wrongName)
        && Run(NewCertificate(untrustedCert, untrustedKey, "localhost"), ServerExtensions(local));
}
