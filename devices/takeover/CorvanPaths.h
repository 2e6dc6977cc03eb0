#pragma once
// Where the sibling product's files are. On Windows it keeps its main folder in "kovel.ini"
// (section "CorvanII", key "MainPath") in the Windows folder and its data below that folder
// in "data0"; the device list of each computer is "geraete_<computer name>.dat" there.
// Here those files arrive copied from the old PC, so three settings of this computer's
// section in "data.ini" say where they are:
//   "CorvanWindowsFolder"  the folder that holds "kovel.ini"; empty: the settings folder
//                          ($XDG_CONFIG_HOME/vek), where bare ini file names are looked for
//   "CorvanMainFolder"     the folder that "MainPath" (a Windows drive path) stands for;
//                          empty: the folder that holds "kovel.ini"
//   "CorvanComputerName"   the old PC's name in the device list's file name; empty: this
//                          computer's name
// Names below these folders are matched ignoring case when the exact one is missing, as
// Windows matches them. Paths are ANSI text with "/" separators. Any thread.
#include "platform/CString.h"

namespace Corvan {

constexpr const char* kWindowsFolderKey = "CorvanWindowsFolder";
constexpr const char* kMainFolderKey = "CorvanMainFolder";
constexpr const char* kComputerNameKey = "CorvanComputerName";

// The "kovel.ini" to read.
CString GetKovelIniPath();
// The folder "MainPath" stands for, ending with "/"; empty while "kovel.ini" names none (the
// sibling product is not installed). Remembered for the process once it is not empty.
CString GetCorvanMainPath();
// The file in the sibling's data folder: main path + "data0/" + file name; without a main
// path the bare relative "data0/" + file name, which names nothing of the sibling's.
CString GetCorvanDataPath(const CString& fileName);
// The computer whose device list is taken over.
CString GetCorvanComputerName();
// The path of that computer's device list.
CString GetCorvanDeviceListPath(const CString& computerName);

// Forgets the remembered main path. For tests only.
void ForgetCorvanMainPathForTesting();

} // namespace Corvan
