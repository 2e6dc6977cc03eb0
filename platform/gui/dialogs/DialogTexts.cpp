/*
 * Turns the dialogs' German UTF-8 texts into ANSI and passes them through the single installed
 * translator, which a function-local static holds from its first use.
 */
#include "platform/gui/dialogs/DialogTexts.h"

#include "platform/CodePage.h"

namespace platform::gui {

namespace {

DialogTextTranslator& Translator()
{
    static DialogTextTranslator translator;
    return translator;
}

} // namespace

void SetDialogTextTranslator(DialogTextTranslator translator)
{
    Translator() = std::move(translator);
}

std::string DialogText(std::string_view germanUtf8)
{
    std::string ansi = Utf8ToAnsi(germanUtf8);
    if (const DialogTextTranslator& translate = Translator()) return translate(ansi);
    return ansi;
}

} // namespace platform::gui
