#pragma once
// Requests to a web relay: an HTTP GET of one object on the relay's host with the relay's basic
// credentials (user "admin"). The relay answers its status page; a page that says
// "401 unauthorized" means it refused the credentials. Blocking, at most 3000 ms per step
// (resolve and connect, send, receive; shorter when HttpSettings say so). Any thread.
#include "platform/CString.h"
#include "platform/WinTypes.h"

// url: "http://host/object" or "https://host/object"; the host may carry ":port" (else 80,
// or 443 for https). The reply gets the body's bytes 0x0A to 0x7F, what was read so far when
// the request fails; status (when given) the answer's HTTP status, 0 without one. True when
// the exchange completed, whatever the relay answered. False also for a URL without an object
// or with an unusable host.
bool WebRelayGet(const CString& url, CString& reply, const CString& password, DWORD* status = nullptr);
// With the password of the process-wide relay controller.
bool WebRelayGet(const CString& url, CString& reply);

// The request that switches the relays of the address to the mask: "http://%s/FFE0%02X".
CString WebRelayUrl(const CString& address, BYTE mask);

// True when the reply contains "401 unauthorized" in any case.
bool IsWebRelayRefusal(const CString& reply);

// What a web relay made of a request, by the relay controller's rule: only a 2xx answer has
// switched; a status of 401 or a page saying "401 unauthorized" refused the credentials; any
// other status (an error page of a relay busy or restarting, of a proxy on the way) switched
// nothing.
enum class WebRelayAnswer { Switched, NoAnswer, Refused, ErrorStatus };

// Switches the relays of the address to the mask with the password; status (when given) gets
// the answer's HTTP status, 0 without one.
WebRelayAnswer SwitchWebRelay(const CString& address, const CString& password, BYTE mask, DWORD* status = nullptr);
