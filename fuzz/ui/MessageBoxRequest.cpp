// The request a worker's message box sends to the main window, read by the main window's side
// (ReadMessageBoxRequest): any JSON reads without crashing, and what it reads writes back to a
// request that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/dialogs/MessageBoxRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    XJsonValue value;
    if (!value.Parse(text.c_str())) return 0;
    const MessageBoxRequest read = ReadMessageBoxRequest(value);
    XJsonValue written;
    if (!WriteMessageBoxRequest(read, written)) return 0;
    const MessageBoxRequest again = ReadMessageBoxRequest(written);
    if (again.text != read.text || again.buttons != read.buttons || again.hasButtons != read.hasButtons
        || again.style != read.style || again.autoCloseSeconds != read.autoCloseSeconds)
        std::abort();
    return 0;
}
