#pragma once
// The standard file dialogs. The process's current folder is the same afterwards, whatever
// the dialog did. UI thread only.
#include "platform/CString.h"

// filter as MFC's ("PDF|*.pdf|All|*.*||"). path: in the initial file name, out the chosen
// path; name out the chosen file name. False (both unchanged) when cancelled.
bool ShowOpenFileDialog(const CString& filter, CString& path, CString& name);
// As ShowOpenFileDialog, with the default extension "pdf".
bool ShowSaveFileDialog(const CString& filter, CString& path, CString& name);
