#include "document/QuickPdf.h"

#include <dlfcn.h>

#include "foundation/system/Folders.h"
#include "platform/files/NativePath.h"

namespace {

void ResetRecord(QuickPdf& pdf)
{
    pdf.module = nullptr;
    pdf.instanceId = 0;
    pdf.missing = 0;
    pdf.fn = QuickPdfFunctions {};
}

template <typename Fn>
void Resolve(QuickPdf& pdf, Fn& slot, const char* name)
{
    slot = reinterpret_cast<Fn>(dlsym(pdf.module, name));
    if (!slot)
        pdf.missing = 1;
}

void Release(QuickPdf& pdf)
{
    if (pdf.instanceId > 0 && pdf.fn.DPLReleaseLibrary)
        pdf.fn.DPLReleaseLibrary(pdf.instanceId);
    if (pdf.module)
        dlclose(pdf.module);
    ResetRecord(pdf);
}

// Owns the record; its destructor is the release at process exit.
struct QuickPdfHolder {
    QuickPdf record;
    bool loaded = false;
    bool failed = false;  // a load failed: not tried again before a release
    ~QuickPdfHolder() { Release(record); }
};

QuickPdfHolder& Holder()
{
    static QuickPdfHolder holder;
    return holder;
}

} // namespace

int QuickPdfFunctionCount()
{
    int count = 1;  // DPLCreateLibrary
#define VEK_QUICKPDF_COUNT(name, result, params) ++count;
    VEK_QUICKPDF_FUNCTIONS(VEK_QUICKPDF_COUNT)
#undef VEK_QUICKPDF_COUNT
    return count;
}

BOOL LoadQuickPdf(const CString& path)
{
    QuickPdfHolder& holder = Holder();
    QuickPdf& pdf = holder.record;
    Release(pdf);
    holder.loaded = false;
    holder.failed = true;

    pdf.module = dlopen(platform::ToNativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!pdf.module) {
        pdf.missing = 1;
        return FALSE;
    }
    Resolve(pdf, pdf.fn.DPLCreateLibrary, "DPLCreateLibrary");
#define VEK_QUICKPDF_RESOLVE(name, result, params) Resolve(pdf, pdf.fn.name, #name);
    VEK_QUICKPDF_FUNCTIONS(VEK_QUICKPDF_RESOLVE)
#undef VEK_QUICKPDF_RESOLVE
    if (pdf.fn.DPLCreateLibrary)
        pdf.instanceId = pdf.fn.DPLCreateLibrary();

    if (pdf.missing != 0 || pdf.instanceId < 1) {
        // An incomplete library is treated as absent; what it loaded is freed now.
        Release(pdf);
        pdf.missing = 1;
        return FALSE;
    }
    holder.loaded = true;
    holder.failed = false;
    return TRUE;
}

QuickPdf& GetQuickPdf()
{
    QuickPdfHolder& holder = Holder();
    if (!holder.loaded && !holder.failed) {
        // Only by its full path: a bare or relative name would let dlopen search the library
        // path or the working folder.
        const CString path = GetProgramPath(kQuickPdfFileName);
        if (path.Left(1) == "/" && FileExists(path))
            LoadQuickPdf(path);
    }
    return holder.record;
}

void ReleaseQuickPdf()
{
    QuickPdfHolder& holder = Holder();
    Release(holder.record);
    holder.loaded = false;
    holder.failed = false;
}
