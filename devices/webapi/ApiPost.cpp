#include "devices/webapi/ApiPost.h"

#include "data/http/MyHttp.h"

int ApiPost(const CString& url, const CString& body, CString& reply)
{
    reply.Empty();
    CString lower = url;
    lower.MakeLower();
    const bool tls = lower.Find("https:") >= 0;

    MyHttp http;
    if (!http.Open(tls))
        return kApiPostFailed;
    if (!http.Connect(url)) {
        http.Close();
        return kApiPostFailed;
    }
    constexpr int kTries = 2;
    bool answered = false;
    for (int i = 0; i < kTries && !answered; ++i)
        answered = http.Send(body, reply);
    http.Disconnect();
    http.Close();
    return answered ? kApiPostAnswered : kApiPostFailed;
}
