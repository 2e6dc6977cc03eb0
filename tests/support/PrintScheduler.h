#pragma once
// A private CUPS scheduler for one test (tools/print_scheduler.py through SimulatorProcess), in
// the test's own folder, with these queues sending to one printer that keeps every PDF it gets:
//   "Ablage"   A4, the scheduler's default destination
//   "Brief"    US Letter
//   "Gesperrt" refuses jobs
// Start points this process's CUPS clients (CUPS_SERVER) at it; the destructor stops it and
// points them back. It talks to CUPS itself: test_support links libcups, which the program
// loads only on its first print.
//
//   PrintScheduler cups;
//   if (!cups.Start()) GTEST_SKIP() << cups.Problem();
#include <string>
#include <vector>

#include "tests/support/SimulatorProcess.h"
#include "tests/support/TempFolder.h"

class PrintScheduler {
public:
    PrintScheduler() = default;
    ~PrintScheduler();
    PrintScheduler(const PrintScheduler&) = delete;
    PrintScheduler& operator=(const PrintScheduler&) = delete;

    // False when the scheduler cannot run here (the reason in Problem(), the script's own
    // message on stderr). A limit makes it refuse larger documents, as a full spool does.
    bool Start(int documentLimitBytes = 0);
    const std::string& Problem() const { return m_problem; }
    const TempFolder& Folder() const { return m_folder; }

    // Waits until no job of the scheduler is pending or printing; false after timeoutMs.
    bool WaitUntilIdle(int timeoutMs = 30000) const;
    // The PDFs the printer kept, in the order it got them.
    std::vector<std::string> KeptDocuments() const;
    // The state (IPP_JSTATE_...) and one attribute of the newest job of a queue; 0 and empty
    // without one.
    int NewestJobState(const std::string& queue) const;
    std::string NewestJobAttribute(const std::string& queue, const std::string& attribute) const;
    // Removes a queue, as an administrator does.
    bool RemoveQueue(const std::string& queue) const;

private:
    int NewestJobId(const std::string& queue, int* state) const;

    TempFolder m_folder;
    SimulatorProcess m_process;
    std::string m_server;
    std::string m_problem;
};
