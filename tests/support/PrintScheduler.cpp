/*
 * Starts a print scheduler as a child process, points this process's CUPS calls at it and asks it
 * about its jobs. Start sets CUPS_SERVER, and the queries then reach the scheduler through
 * CUPS_HTTP_DEFAULT, so they count on a Start that succeeded. The job queries share NewestJobId,
 * while KeptDocuments reads the scheduler's folder instead of asking CUPS.
 */
#include "tests/support/PrintScheduler.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// The printer names its documents "<its job number>-<title>.pdf".
int DocumentNumber(const std::filesystem::path& file)
{
    // atoi stops at the first character that is no digit: "12-Brief.pdf" gives 12.
    return std::atoi(file.filename().c_str());
}

std::string ResourceUri(const std::string& resource)
{
    // Names the object inside the request; the connection itself goes to the server set in Start.
    return "ipp://localhost/" + resource;
}

} // namespace

PrintScheduler::~PrintScheduler()
{
    // The scheduler ends before the members go, so its folder is not removed under a running
    // process.
    m_process.Stop();
    // Empty unless Start succeeded, so a failed start leaves the environment alone.
    if (!m_server.empty()) {
        unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
}

bool PrintScheduler::Start(int documentLimitBytes)
{
    if (m_folder.Path().empty()) {
        m_problem = "no folder for the print scheduler";
        return false;
    }
    const std::vector<std::string> args {"--folder", m_folder.Path(), "--queue", "Ablage", "--queue",
                                         "Brief=na_letter_8.5x11in", "--rejecting", "Gesperrt", "--default", "Ablage",
                                         "--limit-request-body", std::to_string(documentLimitBytes)};
    if (!m_process.Start("print_scheduler.py", args, 30000)) {
        m_problem = "the private CUPS scheduler cannot run here (tools/print_scheduler.py: see its message above)";
        return false;
    }
    m_server = "127.0.0.1:" + std::to_string(m_process.Port());
    setenv("CUPS_SERVER", m_server.c_str(), 1);
    // CUPS prefers LPDEST and PRINTER to the server's default, so either could hide "Ablage".
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    cupsSetServer(nullptr);  // forget a scheduler this thread asked before
    return true;
}

bool PrintScheduler::WaitUntilIdle(int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        cups_job_t* jobs = nullptr;
        // Gives -1 when the request fails. That does not count as idle: the loop asks again until
        // the deadline.
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(std::max(count, 0), jobs);
        if (count == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::vector<std::string> PrintScheduler::KeptDocuments() const
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code, a missing "kept" folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder / "kept", error))
        if (entry.path().extension() == ".pdf")
            files.push_back(entry.path());
    // Compared as numbers, since as text "10-a.pdf" would come before "9-a.pdf".
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return DocumentNumber(a) < DocumentNumber(b); });
    return std::vector<std::string>(files.begin(), files.end());
}

// The highest id wins whatever the order of the list: ids 3, 7, 5 give 7 and the state of job 7.
// Without a job, or when the request fails, it returns 0 and leaves state untouched.
int PrintScheduler::NewestJobId(const std::string& queue, int* state) const
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    int id = 0;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id > id) {
            id = jobs[i].id;
            if (state)
                *state = jobs[i].state;
        }
    }
    cupsFreeJobs(std::max(count, 0), jobs);
    return id;
}

int PrintScheduler::NewestJobState(const std::string& queue) const
{
    int state = 0;
    NewestJobId(queue, &state);
    return state;
}

std::string PrintScheduler::NewestJobAttribute(const std::string& queue, const std::string& attribute) const
{
    const int id = NewestJobId(queue, nullptr);
    if (id == 0)
        return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 ResourceUri("jobs/" + std::to_string(id)).c_str());
    // As the job's owner, who may see its name.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest frees the request, so only the response is deleted below; it is null when no
    // answer came.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
    std::string value;
    if (ipp_attribute_t* found = response ? ippFindAttribute(response, attribute.c_str(), IPP_TAG_ZERO) : nullptr) {
        // A longer value is cut to fit.
        char text[256];
        ippAttributeString(found, text, sizeof text);
        value = text;
    }
    ippDelete(response);
    return value;
}

bool PrintScheduler::RemoveQueue(const std::string& queue) const
{
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_DELETE_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 ResourceUri("printers/" + queue).c_str());
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    // The successful IPP status codes lie at or below this one, the errors above it.
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}
