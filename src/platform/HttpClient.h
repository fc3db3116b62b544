#pragma once

#include <QString>
#include <QUrl>

namespace kest::platform {

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // The body of a GET, or an empty text on any failure or refusal. The limit
    // is on the whole fetch: a reply still coming then gives what has arrived.
    // Window events keep being processed while it waits.
    virtual QString get(const QUrl &url, int timeoutMs) = 0;
};

class QtHttpClient final : public HttpClient {
public:
    QString get(const QUrl &url, int timeoutMs) override;
};

} // namespace kest::platform
