/*
 * Runs the message box on the user-interface thread, whichever thread asks. The entry functions
 * turn null strings into empty ones, then either open the dialog here or pack their arguments into
 * a JSON object and send it to the main window. There RunMarshalledMessageBox unpacks the object
 * and calls the same entry functions again, which now find themselves on the right thread. Heading
 * markup and the split of the captions are left to that second pass, so they are applied once.
 */
#include "ui/dialogs/MessageBox.h"

#include <vector>

#include "foundation/json/JsonMessages.h"
#include "foundation/translation/Translation.h"
#include "platform/UiServices.h"
#include "platform/gui/window/CWinApp.h"
#include "ui/dialogs/CUniBoxDlg.h"
#include "ui/dialogs/MessageBoxRequest.h"

namespace {

// The user-interface thread is the installed services' one; without services, the thread of the
// application object (or, without one, whoever calls).
bool OnUiThread()
{
    if (platform::GetUiServices()) return platform::IsUiThread();
    CWinApp* app = AfxGetApp();
    return !app || app->m_nThreadID == ::GetCurrentThreadId();
}

// buttons null: no captions member (ShowMessageBox).
int SendToUiThread(const CString& text, const CString* buttons, UINT style, int autoCloseSeconds)
{
    if (!platform::HasMainWindow()) return IDCANCEL;
    MessageBoxRequest request;
    request.text = text;
    if (buttons) {
        request.buttons = *buttons;
        request.hasButtons = true;
    }
    request.style = style;
    request.autoCloseSeconds = autoCloseSeconds;
    XJsonValue value;
    if (!WriteMessageBoxRequest(request, value)) return 0;
    return SendJsonToMainWindow(value);
}

// "<strong>" and "</strong>" of the first of several lines become a heading and an empty line.
CString WithHeading(const CString& text)
{
    if (text.Find("<br>") < 0) return text;
    std::vector<CString> pieces;
    int start = 0;
    // Each search starts behind the tag found before, 4 being the length of "<br>". "A<br>B<br>C"
    // gives A and B here; the last piece, C, has no tag behind it and is pushed after the loop.
    for (int at = text.Find("<br>"); at >= 0; at = text.Find("<br>", start)) {
        pieces.push_back(text.Mid(start, at - start));
        start = at + 4;
    }
    pieces.push_back(text.Mid(start));
    // Only a tag in the first piece counts: "a<br><strong>b</strong>" comes back unchanged.
    if (pieces.size() < 2 || pieces[0].Find("<strong>") < 0) return text;
    pieces[0].Replace("<strong>", "<h1>");
    // The piece brings its own <br> and the join below adds another, which makes the empty line:
    // "<strong>A</strong><br>B" becomes "<h1>A</h1><br><br>B".
    pieces[0].Replace("</strong>", "</h1><br>");
    CString joined = pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i) joined += "<br>" + pieces[i];
    return joined;
}

int RunBox(const CString& text, const CString& buttons, UINT style, int autoCloseSeconds)
{
    CUniBoxDlg box;
    box.m_text = text;
    box.m_style = style;
    box.m_autoCloseSeconds = autoCloseSeconds;
    int start = 0;
    // An empty caption keeps its place: "Yes||No" fills captions 0 and 2 and stores "" in 1. After
    // the last piece start is the length plus 1, which ends the loop.
    for (int i = 0; i < 3 && !buttons.IsEmpty() && start <= buttons.GetLength(); ++i) {
        int end = buttons.Find('|', start);
        if (end < 0) end = buttons.GetLength();
        box.m_captions[i] = buttons.Mid(start, end - start);
        start = end + 1;
    }
    return static_cast<int>(box.DoModal());
}

} // namespace

int ShowMessageBox(const char* text, UINT style, int autoCloseSeconds)
{
    const CString body = text ? text : "";
    if (!OnUiThread()) return SendToUiThread(body, nullptr, style, autoCloseSeconds);
    return RunBox(WithHeading(body), CString(), style, autoCloseSeconds);
}

int ShowMessageBoxButtons(const char* text, const char* buttons, UINT style, int autoCloseSeconds)
{
    const CString body = text ? text : "";
    const CString captions = buttons ? buttons : "";
    if (!OnUiThread()) return SendToUiThread(body, &captions, style, autoCloseSeconds);
    return RunBox(body, captions, style, autoCloseSeconds);
}

int ShowMessageBoxButtonsId(const char* text, UINT buttonsTextId, UINT style, int autoCloseSeconds)
{
    // The captions are looked up on the calling thread, so finished text and not an id travels to
    // the main window.
    CString buttons;
    LoadText(buttons, buttonsTextId);
    return ShowMessageBoxButtons(text, buttons, style, autoCloseSeconds);
}

int ShowMessageBoxIds(UINT textId, UINT buttonsTextId, UINT style)
{
    CString text, buttons;
    LoadText(text, textId);
    LoadText(buttons, buttonsTextId);
    return ShowMessageBoxButtons(text, buttons, style, 0);
}

int RunMarshalledMessageBox(XJsonValue* request)
{
    if (!request) return 0;
    const MessageBoxRequest box = ReadMessageBoxRequest(*request);
    if (!box.buttons.IsEmpty()) return ShowMessageBoxButtons(box.text, box.buttons, box.style, box.autoCloseSeconds);
    return ShowMessageBox(box.text, box.style, box.autoCloseSeconds);
}
