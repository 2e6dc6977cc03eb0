#pragma once
// A host's addresses from the system's resolver (IPv4 and IPv6), for the web-socket addresses
// and the HTTP client's lookup. Any thread.
#include <string>
#include <vector>

// A numeric IPv4 or IPv6 address (no name, no brackets, no port).
bool IsNumericAddress(const std::string& text);

// The host's addresses as numeric text, IPv4 ones first, then IPv6 ones, each once; a numeric
// address is its own answer. Empty when the host is empty or nothing was found. Blocks while
// the name is being resolved.
std::vector<std::string> AddressesOfHost(const std::string& host);
