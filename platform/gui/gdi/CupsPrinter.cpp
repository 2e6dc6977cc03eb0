#include "platform/gui/gdi/CupsPrinter.h"

#include <algorithm>
#include <cstdio>
#include <cups/cups.h>
#include <dlfcn.h>
#include <string>

namespace platform::gui {

namespace {

constexpr size_t kWriteChunk = 64 * 1024;

// libcups (with the Avahi libraries it brings) is loaded on the first use of printing, not with
// the program: most terminals never print. Its functions are reached through this table, typed
// from CUPS's own declarations.
#define VEK_CUPS_FUNCTIONS(F)                                                                                 \
    F(cupsGetDests2) F(cupsFreeDests) F(cupsGetNamedDest) F(cupsCopyDestInfo) F(cupsFreeDestInfo)            \
    F(cupsGetDestMediaDefault) F(cupsGetOption) F(pwgMediaForPWG) F(pwgMediaForLegacy) F(cupsAddOption)      \
    F(cupsAddIntegerOption) F(cupsFreeOptions) F(cupsCreateDestJob) F(cupsStartDestDocument)                 \
    F(cupsWriteRequestData) F(cupsFinishDestDocument) F(cupsCancelDestJob)

struct CupsFunctions {
#define VEK_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    VEK_CUPS_FUNCTIONS(VEK_CUPS_POINTER)
#undef VEK_CUPS_POINTER
};

const char* g_cupsLibrary = kCupsLibrary;

CupsFunctions* LoadCups()
{
    void* library = ::dlopen(g_cupsLibrary, RTLD_NOW | RTLD_LOCAL);
    static CupsFunctions functions;
    bool complete = library != nullptr;
#define VEK_CUPS_LOOKUP(name)                                                                       \
    if (complete) {                                                                                 \
        functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));             \
        complete = functions.name != nullptr;                                                       \
    }
    VEK_CUPS_FUNCTIONS(VEK_CUPS_LOOKUP)
#undef VEK_CUPS_LOOKUP
    if (complete) return &functions;
    const char* reason = ::dlerror();
    std::fprintf(stderr, "printing: %s cannot be loaded (%s); no printer can be used\n", g_cupsLibrary,
                 reason ? reason : "a function is missing");
    if (library) ::dlclose(library);
    return nullptr;
}

// The table, loaded on the first call; nullptr when the library or one of its functions is
// missing (said once on the standard error), and printing then finds no destination.
const CupsFunctions* Cups()
{
    static const CupsFunctions* const loaded = LoadCups();
    return loaded;
}

// The thread's own connection to the scheduler that CUPS's configuration names. A connection to
// the destination's own address would be taken for one to the printer itself when the scheduler
// is named otherwise (127.0.0.1 for localhost).
http_t* const kScheduler = CUPS_HTTP_DEFAULT;

} // namespace

void SetCupsLibrary(const char* soname)
{
    g_cupsLibrary = soname;
}

std::vector<PrinterDestination> ListPrinterDestinations()
{
    const CupsFunctions* cups = Cups();
    if (!cups) return {};
    cups_dest_t* dests = nullptr;
    const int count = cups->cupsGetDests2(kScheduler, &dests);
    std::vector<PrinterDestination> list;
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            list.push_back(PrinterDestination{dests[i].name, dests[i].is_default != 0});
    cups->cupsFreeDests(count, dests);
    return list;
}

CupsPrinter::~CupsPrinter()
{
    Close();
}

void CupsPrinter::Close()
{
    CancelJob();
    if (m_info) Cups()->cupsFreeDestInfo(m_info);
    if (m_dest) Cups()->cupsFreeDests(1, m_dest);
    m_info = nullptr;
    m_dest = nullptr;
}

bool CupsPrinter::Open(const std::string& name)
{
    Close();
    const CupsFunctions* cups = Cups();
    if (name.empty() || !cups) return false;  // CUPS would take an empty name as its default destination
    m_dest = cups->cupsGetNamedDest(kScheduler, name.c_str(), nullptr);
    if (!m_dest) return false;
    m_info = cups->cupsCopyDestInfo(kScheduler, m_dest);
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
    const CupsFunctions* cups = Cups();
    cups_size_t size {};
    if (cups->cupsGetDestMediaDefault(kScheduler, m_dest, m_info, CUPS_MEDIA_FLAGS_DEFAULT, &size) && size.width > 0 &&
        size.length > 0) {
        m_mediaWidth = size.width;
        m_mediaLength = size.length;
        return;
    }
    // A queue without a description of its printer (a raw queue) names its media as an option.
    const char* media = cups->cupsGetOption("media", m_dest->num_options, m_dest->options);
    if (!media) return;
    pwg_media_t* known = cups->pwgMediaForPWG(media);
    if (!known) known = cups->pwgMediaForLegacy(media);
    if (known && known->width > 0 && known->length > 0) {
        m_mediaWidth = known->width;
        m_mediaLength = known->length;
    }
}

bool CupsPrinter::CreateJob(const std::string& title, bool landscape, int copies)
{
    CancelJob();
    if (!m_info) return false;
    const CupsFunctions* cups = Cups();
    cups_option_t* options = nullptr;
    int count = 0;
    count = cups->cupsAddOption("orientation-requested", landscape ? "4" : "3", count, &options);
    count = cups->cupsAddIntegerOption("copies", std::max(1, copies), count, &options);
    int job = 0;
    const ipp_status_t status = cups->cupsCreateDestJob(kScheduler, m_dest, m_info, &job, title.empty() ? nullptr : title.c_str(),
                                                   count, options);
    cups->cupsFreeOptions(count, options);
    m_job = status <= IPP_STATUS_OK_EVENTS_COMPLETE && job > 0 ? job : 0;
    return m_job > 0;
}

bool CupsPrinter::SendDocument(const std::string& pdf, const std::string& name)
{
    if (m_job <= 0) return false;
    const CupsFunctions* cups = Cups();
    if (cups->cupsStartDestDocument(kScheduler, m_dest, m_info, m_job, name.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1) ==
        HTTP_STATUS_CONTINUE) {
        bool written = true;
        for (size_t at = 0; written && at < pdf.size(); at += kWriteChunk)
            written = cups->cupsWriteRequestData(kScheduler, pdf.data() + at, std::min(kWriteChunk, pdf.size() - at)) ==
                      HTTP_STATUS_CONTINUE;
        // A started request is finished in any case, so that the connection stays usable.
        const bool accepted = cups->cupsFinishDestDocument(kScheduler, m_dest, m_info) <= IPP_STATUS_OK_EVENTS_COMPLETE;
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
    if (m_job > 0) Cups()->cupsCancelDestJob(kScheduler, m_dest, m_job);
    m_job = 0;
}

} // namespace platform::gui
