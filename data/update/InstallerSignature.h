#pragma once
// The check that an installer comes from the maker: a detached Ed25519 signature over the
// installer's version and bytes, verified against the maker's public key. The signed message
// is the version line (SignedVersionLine: the version number in decimal digits, then a line
// feed) followed by the installer's bytes, so that a signed installer cannot be offered under
// another version than its own.
//
// The key is kept in the application profile (platform::GetAppProfile), section "Update",
// value "InstallerPublicKey": the PEM text of an Ed25519 public key ("-----BEGIN PUBLIC KEY-----",
// base64, "-----END PUBLIC KEY-----"). The profile lives below $XDG_CONFIG_HOME/vek, apart
// from the data folder that several terminals share, so that a writer of that folder cannot
// swap the key. Line breaks inside the value may also be blanks (as an ini file keeps them).
#include <string>
#include <string_view>

#include "platform/CString.h"

inline constexpr const char* kUpdateProfileSection = "Update";
inline constexpr const char* kInstallerKeyEntry = "InstallerPublicKey";

// The key's PEM text from the profile; empty when none is stored.
CString GetInstallerPublicKey();

// True when the text holds an Ed25519 public key in PEM.
bool IsInstallerKeyUsable(const CString& pem);

// The first line of the signed message: "140\n" for version 140.
std::string SignedVersionLine(int version);

// True when signature is the Ed25519 signature of the key in pem over data. False for
// anything else, another kind of key or a key that cannot be read among it.
bool VerifyInstallerSignature(const CString& pem, std::string_view data, std::string_view signature);
