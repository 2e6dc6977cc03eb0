// Printer device contexts: a surface DC over a PDF document of the destination's media, one PDF
// page per sheet, sent to the CUPS job when the document ends.
#include <algorithm>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <memory>
#include <string>
#include <strings.h>

#include "platform/CodePage.h"
#include "platform/gui/WinPrint.h"
#include "platform/gui/gdi/CupsPrinter.h"
#include "platform/gui/gdi/DeviceContext.h"
#include "platform/gui/gdi/SurfaceDC.h"

namespace platform::gui {

namespace {

// The single resolution of the printer DCs made here: one device unit is 72 / 300 = 0.24 points.
constexpr int kPrinterDpi = 300;
constexpr double kPointsPerInch = 72.0;
constexpr double kHundredthsOfMmPerInch = 2540.0;

// Hangs on the DC as its attachment and carries the print job from StartDocA to EndDoc or
// AbortDoc. pageStarted is set only while inDocument is, and pages counts the sheets EndPage has
// closed.
struct PrinterJob : DcAttachment {
    CupsPrinter printer;  // cancels a job that was not sent when it goes
    bool landscape = false;
    int copies = 1;
    SIZE extent {};       // the sheet in device units
    double widthPt = 0;   // the sheet in PDF points
    double heightPt = 0;
    std::string title;    // UTF-8
    cairo_surface_t* surface = nullptr;
    std::string pdf;      // what the surface wrote
    bool inDocument = false;
    bool pageStarted = false;
    int pages = 0;

    ~PrinterJob() override { DropSurface(); }  // before pdf goes: the surface writes into it when it ends

    void DropSurface()
    {
        if (surface) cairo_surface_destroy(surface);
        surface = nullptr;
    }
};

// Cairo hands over the PDF in pieces. closure is the address of the job's pdf string, so a
// PrinterJob must stay where it was allocated while its surface lives; moving the unique_ptr that
// holds it does not move the string.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* NewDocument(PrinterJob& job)
{
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Collect, &job.pdf, job.widthPt, job.heightPt);
    // Device units are dots of the printer; the PDF's own unit is the point.
    cairo_surface_set_device_scale(surface, kPointsPerInch / kPrinterDpi, kPointsPerInch / kPrinterDpi);
    if (!job.title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, job.title.c_str());
    return surface;
}

// Puts a fresh PDF document under the DC; what the old one held is dropped.
bool RenewDocument(DeviceContext& dc, PrinterJob& job)
{
    // The DC's context and reference go before the job's own, so that DropSurface can release the
    // last one. Cairo then finishes the old document, which may still write through Collect, and
    // only afterwards is pdf cleared; cleared sooner, it would keep old bytes ahead of the new
    // document.
    if (dc.cr) cairo_destroy(dc.cr);
    dc.cr = nullptr;
    if (dc.external) cairo_surface_destroy(dc.external);
    dc.external = nullptr;
    job.DropSurface();
    job.pdf.clear();
    job.surface = NewDocument(job);
    if (cairo_surface_status(job.surface) != CAIRO_STATUS_SUCCESS) {
        job.DropSurface();
        return false;
    }
    dc.external = cairo_surface_reference(job.surface);
    dc.crStale = true;
    return true;
}

// Null for an unknown handle and for a DC that is not a printer's, because the cast fails on other
// attachments. The record is handed back either way, so it may be set when the result is null.
PrinterJob* JobOf(HDC handle, DeviceContext** record = nullptr)
{
    DeviceContext* dc = FindDC(handle);
    if (record) *record = dc;
    return dc ? dynamic_cast<PrinterJob*>(dc->attachment.get()) : nullptr;
}

// A width of 21590 gives 21590 * 300 / 2540 = 2550 dots; ToPoints gives 612 for it, which is 2550
// * 0.24 again.
int ToDeviceUnits(int hundredthsOfMm)
{
    return static_cast<int>(std::lround(hundredthsOfMm * kPrinterDpi / kHundredthsOfMmPerInch));
}

double ToPoints(int hundredthsOfMm)
{
    return hundredthsOfMm * kPointsPerInch / kHundredthsOfMmPerInch;
}

} // namespace

} // namespace platform::gui

using namespace platform::gui;

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devmode)
{
    if (!device || !*device || (driver && *driver && strcasecmp(driver, "WINSPOOL") != 0)) return nullptr;
    auto job = std::make_unique<PrinterJob>();
    if (!job->printer.Open(platform::AnsiToUtf8(device))) return nullptr;
    if (devmode) {
        job->landscape = (devmode->dmFields & DM_ORIENTATION) && devmode->dmOrientation == DMORIENT_LANDSCAPE;
        if (devmode->dmFields & DM_COPIES) job->copies = std::max<int>(1, devmode->dmCopies);
    }
    int across = job->printer.MediaWidth();
    int down = job->printer.MediaLength();
    // The sides swap when the media's shape disagrees with the orientation: 21590 by 27940 stays
    // for portrait and becomes 27940 by 21590 for landscape.
    if (job->landscape == (across < down)) std::swap(across, down);  // landscape: the longer side across
    job->extent = SIZE {ToDeviceUnits(across), ToDeviceUnits(down)};
    job->widthPt = ToPoints(across);
    job->heightPt = ToPoints(down);
    job->surface = NewDocument(*job);
    HDC dc = CreateSurfaceDC(job->surface, job->extent, kPrinterDpi);
    if (!dc) return nullptr;
    FindDC(dc)->attachment = std::move(job);
    return dc;
}

int StartDocA(HDC handle, const DOCINFOA* info)
{
    DeviceContext* dc = nullptr;
    PrinterJob* job = JobOf(handle, &dc);
    if (!job || job->inDocument || (info && info->lpszOutput)) return SP_ERROR;
    // The title is stored before RenewDocument because NewDocument writes it into the PDF
    // metadata. Renewing also discards whatever was drawn on the DC before the document began.
    job->title = info && info->lpszDocName ? platform::AnsiToUtf8(info->lpszDocName) : std::string();
    if (!RenewDocument(*dc, *job) || !job->printer.CreateJob(job->title, job->landscape, job->copies)) return SP_ERROR;
    job->inDocument = true;
    job->pageStarted = false;
    job->pages = 0;
    return job->printer.JobId();
}

int StartPage(HDC handle)
{
    PrinterJob* job = JobOf(handle);
    if (!job || !job->inDocument || job->pageStarted) return SP_ERROR;
    job->pageStarted = true;
    return 1;
}

int EndPage(HDC handle)
{
    PrinterJob* job = JobOf(handle);
    if (!job || !job->inDocument || !job->pageStarted) return SP_ERROR;
    // A page that cannot be emitted stays started and uncounted; EndDoc then tries it once more
    // and aborts if that fails too.
    cairo_surface_show_page(job->surface);
    if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) return SP_ERROR;
    job->pageStarted = false;
    ++job->pages;
    return 1;
}

int EndDoc(HDC handle)
{
    PrinterJob* job = JobOf(handle);
    if (!job || !job->inDocument) return SP_ERROR;
    if (job->pageStarted && EndPage(handle) < 1) {
        AbortDoc(handle);
        return SP_ERROR;
    }
    job->inDocument = false;
    // Without pages there is nothing to print: the job is cancelled, yet the call counts as a
    // success.
    if (job->pages == 0) {
        job->printer.CancelJob();
        return 1;
    }
    // Finishing makes cairo write the rest of the PDF through Collect, so pdf is complete only
    // after this and must not be sent earlier.
    cairo_surface_finish(job->surface);
    if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) {
        job->printer.CancelJob();
        return SP_ERROR;
    }
    return job->printer.SendDocument(job->pdf, job->title) ? 1 : SP_ERROR;
}

int AbortDoc(HDC handle)
{
    PrinterJob* job = JobOf(handle);
    if (!job) return SP_ERROR;
    job->printer.CancelJob();
    job->inDocument = false;
    job->pageStarted = false;
    return 1;
}
