#pragma once
// What the device dialogs share about a fee: the text of their fee link, the choice it opens
// (no use against a fee, or the fee dialog) and the article name a fee is booked under, which
// lives among the studio's shared options. UI thread.
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CWnd;

// The fee link's text before its link markup: string 192 (per minute) or 166 with the money
// text of the fee; string 143 in red when the fee is 0.
CString FeeLinkText(int cents, bool perMinute);

// What the fee link offers.
enum class FeeAction { NoFee = 0, SetFee = 1 };

// Opens the fee link's choice at its menu point: string 143, a separator, string 145. False
// when nothing was chosen.
bool ChooseFeeAction(CWnd& dialog, UINT linkId, FeeAction& action);

// Takes a possibly changed article name: when it differs from the shared option's value, the
// option map holds it at once and the member service is asked to store it (whether it did is
// not looked at; an unreachable service leaves the name in this program's map only).
void TakeArticleName(const char* option, const CString& name);
