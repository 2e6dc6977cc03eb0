#include "platform/UiServices.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<UiServices*> g_services { nullptr };

} // namespace

void InstallUiServices(UiServices* services) { g_services.store(services); }

UiServices* GetUiServices() { return g_services.load(); }

int UiMessageBox(const CString& text, UINT style, int autoCloseSeconds, const CString& captions)
{
    UiServices* ui = GetUiServices();
    if (!ui)
        return IDCANCEL;
    if (captions.IsEmpty())
        return ui->MessageBox(text, style, autoCloseSeconds);
    return ui->MessageBoxWithCaptions(text, captions, style, autoCloseSeconds);
}

bool PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    UiServices* ui = GetUiServices();
    return ui && ui->PostToMainWindow(message, wParam, lParam);
}

LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    UiServices* ui = GetUiServices();
    return ui ? ui->SendToMainWindow(message, wParam, lParam) : 0;
}

bool HasMainWindow()
{
    UiServices* ui = GetUiServices();
    return ui && ui->HasMainWindow();
}

bool IsUiThread()
{
    UiServices* ui = GetUiServices();
    return ui && ui->IsUiThread();
}

CString RunOpenFileDialog(const CString& filter, const CString& initialPath)
{
    UiServices* ui = GetUiServices();
    return ui ? ui->OpenFileDialog(filter, initialPath) : CString();
}

CString RunSaveFileDialog(const CString& filter, const CString& initialPath, const CString& defaultExtension)
{
    UiServices* ui = GetUiServices();
    return ui ? ui->SaveFileDialog(filter, initialPath, defaultExtension) : CString();
}

bool SetClipboardText(const CString& text)
{
    UiServices* ui = GetUiServices();
    return ui && ui->SetClipboardText(text);
}

bool GetClipboardText(CString& text)
{
    UiServices* ui = GetUiServices();
    return ui && ui->GetClipboardText(text);
}

} // namespace platform
