/*
 * Turns a message box request into a JSON object and back; the member names are literals repeated
 * in both functions, so a name changed in one must change in the other.
 */
#include "ui/dialogs/MessageBoxRequest.h"

namespace {

bool Added(const XJsonValue& member) { return member.GetType() != JsonType::Missing; }

} // namespace

bool WriteMessageBoxRequest(const MessageBoxRequest& request, XJsonValue& out)
{
    bool ok = Added(out.SetString("html", request.text));
    // The call stands left of &&, so the member is still written when an earlier one failed.
    if (request.hasButtons) ok = Added(out.SetString("buttons", request.buttons)) && ok;
    ok = Added(out.SetInt("style", static_cast<int>(request.style))) && ok;
    ok = Added(out.SetInt("autoclose", request.autoCloseSeconds)) && ok;
    return ok;
}

MessageBoxRequest ReadMessageBoxRequest(const XJsonValue& value)
{
    MessageBoxRequest request;
    if (value.Has("html")) request.text = value.Get("html").GetText();
    if (value.Has("buttons")) {
        request.buttons = value.Get("buttons").GetText();
        request.hasButtons = true;
    }
    if (value.Has("style")) request.style = static_cast<UINT>(value.Get("style").GetInt());
    if (value.Has("autoclose")) request.autoCloseSeconds = value.Get("autoclose").GetInt();
    return request;
}
