#include "platform/gui/gdi/CupsPrinter.h"

#include <algorithm>
#include <cups/cups.h>
#include <string>

namespace platform::gui {

namespace {

constexpr size_t kWriteChunk = 64 * 1024;
// The thread's own connection to the scheduler that CUPS's configuration names. A connection to
// the destination's own address would be taken for one to the printer itself when the scheduler
// is named otherwise (127.0.0.1 for localhost).
http_t* const kScheduler = CUPS_HTTP_DEFAULT;

} // namespace

std::vector<PrinterDestination> ListPrinterDestinations()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(kScheduler, &dests);
    std::vector<PrinterDestination> list;
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            list.push_back(PrinterDestination{dests[i].name, dests[i].is_default != 0});
    cupsFreeDests(count, dests);
    return list;
}

CupsPrinter::~CupsPrinter()
{
    Close();
}

void CupsPrinter::Close()
{
    CancelJob();
    if (m_info) cupsFreeDestInfo(m_info);
    if (m_dest) cupsFreeDests(1, m_dest);
    m_info = nullptr;
    m_dest = nullptr;
}

bool CupsPrinter::Open(const std::string& name)
{
    Close();
    if (name.empty()) return false;  // CUPS would take an empty name as its default destination
    m_dest = cupsGetNamedDest(kScheduler, name.c_str(), nullptr);
    if (!m_dest) return false;
    m_info = cupsCopyDestInfo(kScheduler, m_dest);
    if (!m_info) {
        Close();
        return false;
    }
    ReadMedia();
    return true;
}

void CupsPrinter::ReadMedia()
{
    m_mediaWidth = kA4Width;
    m_mediaLength = kA4Length;
    cups_size_t size {};
    if (cupsGetDestMediaDefault(kScheduler, m_dest, m_info, CUPS_MEDIA_FLAGS_DEFAULT, &size) && size.width > 0 &&
        size.length > 0) {
        m_mediaWidth = size.width;
        m_mediaLength = size.length;
        return;
    }
    // A queue without a description of its printer (a raw queue) names its media as an option.
    const char* media = cupsGetOption("media", m_dest->num_options, m_dest->options);
    if (!media) return;
    pwg_media_t* known = pwgMediaForPWG(media);
    if (!known) known = pwgMediaForLegacy(media);
    if (known && known->width > 0 && known->length > 0) {
        m_mediaWidth = known->width;
        m_mediaLength = known->length;
    }
}

bool CupsPrinter::CreateJob(const std::string& title, bool landscape, int copies)
{
    CancelJob();
    if (!m_info) return false;
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("orientation-requested", landscape ? "4" : "3", count, &options);
    count = cupsAddIntegerOption("copies", std::max(1, copies), count, &options);
    int job = 0;
    const ipp_status_t status = cupsCreateDestJob(kScheduler, m_dest, m_info, &job, title.empty() ? nullptr : title.c_str(),
                                                   count, options);
    cupsFreeOptions(count, options);
    m_job = status <= IPP_STATUS_OK_EVENTS_COMPLETE && job > 0 ? job : 0;
    return m_job > 0;
}

bool CupsPrinter::SendDocument(const std::string& pdf, const std::string& name)
{
    if (m_job <= 0) return false;
    if (cupsStartDestDocument(kScheduler, m_dest, m_info, m_job, name.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1) ==
        HTTP_STATUS_CONTINUE) {
        bool written = true;
        for (size_t at = 0; written && at < pdf.size(); at += kWriteChunk)
            written = cupsWriteRequestData(kScheduler, pdf.data() + at, std::min(kWriteChunk, pdf.size() - at)) ==
                      HTTP_STATUS_CONTINUE;
        // A started request is finished in any case, so that the connection stays usable.
        const bool accepted = cupsFinishDestDocument(kScheduler, m_dest, m_info) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        if (written && accepted) {
            m_job = 0;
            return true;
        }
    }
    CancelJob();
    return false;
}

void CupsPrinter::CancelJob()
{
    if (m_job > 0) cupsCancelDestJob(kScheduler, m_dest, m_job);
    m_job = 0;
}

} // namespace platform::gui
