#pragma once
// The CUPS side of printing: the destinations the scheduler offers (the one that CUPS_SERVER or
// the client configuration names), and one destination with the one job a printer DC sends to
// it. Names and titles are UTF-8. Each thread talks to the scheduler over its own connection;
// every call waits for the scheduler, bounded by CUPS's own time-outs. libcups is loaded on the
// first use; without it there is no destination, and one line on the standard error says why.
#include <string>
#include <vector>

typedef struct cups_dest_s cups_dest_t;
typedef struct _cups_dinfo_s cups_dinfo_t;

namespace platform::gui {

struct PrinterDestination {
    std::string name;
    bool isDefault = false;
};

// The library printing loads: kCupsLibrary unless another is named before the first use.
inline constexpr char kCupsLibrary[] = "libcups.so.2";
void SetCupsLibrary(const char* soname);

// The destinations in the scheduler's order; empty when there are none, the scheduler cannot be
// reached or libcups cannot be loaded.
std::vector<PrinterDestination> ListPrinterDestinations();

class CupsPrinter {
public:
    // The media a destination that names none prints on: A4, in hundredths of a millimetre.
    static constexpr int kA4Width = 21000;
    static constexpr int kA4Length = 29700;

    CupsPrinter() = default;
    ~CupsPrinter();  // cancels a job that was created and not sent
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // False when the scheduler knows no destination of that name or cannot be reached, or libcups
    // cannot be loaded.
    bool Open(const std::string& name);
    // The destination's default media, portrait, in hundredths of a millimetre.
    int MediaWidth() const { return m_mediaWidth; }
    int MediaLength() const { return m_mediaLength; }

    // A new job ("orientation-requested" 4 or 3, "copies"; an empty title is CUPS's "Untitled");
    // false when the destination refuses it.
    bool CreateJob(const std::string& title, bool landscape, int copies);
    // The job's one document, as PDF; true when the scheduler accepted it (the job is then
    // the scheduler's). On failure the job is cancelled.
    bool SendDocument(const std::string& pdf, const std::string& name);
    // Cancels the job that was created and not sent; nothing without one.
    void CancelJob();
    // The job created and not yet sent; 0 without one.
    int JobId() const { return m_job; }

private:
    void Close();
    void ReadMedia();

    cups_dest_t* m_dest = nullptr;
    cups_dinfo_t* m_info = nullptr;
    int m_job = 0;
    int m_mediaWidth = kA4Width;
    int m_mediaLength = kA4Length;
};

} // namespace platform::gui
