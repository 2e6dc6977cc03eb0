#pragma once
// The translation of a control's caption: the whole caption when the language file has a row
// for it, else each run of text between its markup tags on its own, so that a tag before or
// around a word ("<btext><h1><link>Abbrechen</link>") never keeps it German. The blanks around
// a run stay where they are. Any thread (the table is only read).
#include "platform/CString.h"

CString TranslateCaption(const CString& caption, int language);

// The window system's own dialogs (open and save, its plain box) take their texts from the
// translation table too, in the language shown when they open. The framework's start calls it.
void InstallDialogTextTranslator();
