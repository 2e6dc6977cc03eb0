#pragma once
// One simulated cloud service of tools/ (on tools/cloudsim.py) over HTTPS with a test CA, for one
// test: started, driven through its control routes and asked what it saw. The services' own
// fixtures derive from it (CloudDatabaseFixture.h, CloudDriveFixture.h).
//
// Start, Stop and the control calls belong to the test's thread; the HTTP client must trust
// CaFile() before the control calls.
#include <map>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "tests/support/SimulatorProcess.h"
#include "tests/support/TestCertificates.h"

class CloudSimulator {
public:
    // One request as the simulator logged it.
    struct Request {
        std::string route;   // the service's name for it
        std::string method;
        std::string path;
        std::string answer;  // "200", "500", "closed", "silent"
        CString body;        // the raw bytes
        std::map<std::string, CString> fields;  // every field of the record, those above included
    };

    explicit CloudSimulator(const char* script) : m_script(script) {}
    ~CloudSimulator() { Stop(); }
    CloudSimulator(const CloudSimulator&) = delete;
    CloudSimulator& operator=(const CloudSimulator&) = delete;

    // Makes the test certificates in folder and starts the simulator.
    bool Start(const std::string& folder);
    // Starts it with certificates made before (shared with another simulator of the test).
    bool Start(const TestCertificates& certs);
    void Stop();

    const std::string& CaFile() const { return m_certs.caFile; }
    int Port() const { return m_process.Port(); }

    // The next `times` requests of route ("*": any; -1: until cleared) are answered in mode
    // "close", "silent", "slow" (delayMs late), ...
    bool Fail(const std::string& route, const std::string& mode, int times = 1, int delayMs = 0);
    // ... with the HTTP status and the body's bytes ...
    bool FailWithStatus(const std::string& route, int status, const CString& body, int times = 1);
    // ... or with status 200 and the body's bytes.
    bool AnswerRaw(const std::string& route, const CString& body, int times = 1);
    // Faults and requests forgotten; the service's data stays.
    bool Clear();

    std::vector<Request> Requests();

protected:
    // POST /control/<op> with the JSON body; true when the service took it.
    bool Control(const std::string& op, const std::string& json);
    // A fault command of the members given as texts (the simulator reads numbers from texts).
    bool Fault(const std::vector<std::pair<const char*, CString>>& members);

private:
    std::string m_script;
    TestCertificates m_certs;
    SimulatorProcess m_process;
};
