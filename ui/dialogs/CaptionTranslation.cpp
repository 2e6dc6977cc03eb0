/*
 * Looks texts up in the translation table, for captions with markup and for the window system's
 * dialogs. TranslateCaption tries the whole caption first and then walks it from tag to tag,
 * copying tags unchanged and passing the text between them to TranslateRun.
 */
#include "ui/dialogs/CaptionTranslation.h"

#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/dialogs/DialogTexts.h"

namespace {

// The run with its blanks at both ends kept out of the lookup.
CString TranslateRun(const CString& run, int language)
{
    int first = 0, last = run.GetLength();
    while (first < last && run[first] == ' ') ++first;
    while (last > first && run[last - 1] == ' ') --last;
    // A run that is empty or all blanks, as between two adjacent tags, is returned without a
    // lookup.
    if (first == last) return run;
    return run.Left(first) + GetTranslationTable().Lookup(run.Mid(first, last - first), language) + run.Mid(last);
}

} // namespace

CString TranslateCaption(const CString& caption, int language)
{
    const TranslationTable& table = GetTranslationTable();
    const CString whole = table.Lookup(caption, language);
    // An unchanged result counts as not found; without a "<" there are no runs to try separately.
    if (whole != caption || caption.Find('<') < 0) return whole;
    CString translated;
    int at = 0;
    while (at < caption.GetLength()) {
        const int open = caption.Find('<', at);
        const int close = open < 0 ? -1 : caption.Find('>', open);
        if (close < 0) {  // no tag left: the rest is text, "<" without its ">" included
            translated += TranslateRun(caption.Mid(at), language);
            break;
        }
        translated += TranslateRun(caption.Mid(at, open - at), language);
        translated += caption.Mid(open, close + 1 - open);
        at = close + 1;
    }
    return translated;
}

void InstallDialogTextTranslator()
{
    platform::gui::SetDialogTextTranslator([](const std::string& german) {
        // Read at each call, so a later change of language takes effect without installing the
        // function again.
        const int language = CurrentLanguage();
        if (language == 0 || !GetTranslationTable().IsLoaded()) return german;
        return GetTranslationTable().Lookup(CString(german.c_str()), language).str();
    });
}
