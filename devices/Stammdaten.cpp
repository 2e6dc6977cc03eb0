#include "devices/Stammdaten.h"

#include "foundation/Scrambler.h"

namespace {
constexpr const char* kUserKey = "user";
constexpr const char* kPasswordKey = "pw";
} // namespace

CString Stammdaten::GetUser() { return ReadGlobalScrambled(kUserKey); }

CString Stammdaten::GetPw() { return ReadGlobalScrambled(kPasswordKey); }

void Stammdaten::SetUser(const CString& user) { WriteGlobal(kUserKey, ScrambleText(user, 0)); }

void Stammdaten::SetPw(const CString& password) { WriteGlobal(kPasswordKey, ScrambleText(password, 0)); }
