#pragma once
// A plain web GET that runs beside the frame: start it, poll isDone() from an update or a
// step sequence, then read the body or the error. Only http and https addresses are fetched
// (redirects too); anything else is refused at once with a log line. Every request has a cap
// on the bytes it keeps and on the seconds it may take; going past either fails it.
// Destroying a request that is still running stops the transfer and waits for its thread.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

struct WebLimits {
    size_t maxBytes = 4u << 20;    // largest body kept; a longer one fails the request
    double timeoutSeconds = 15.0;  // whole transfer, connection included
};

class WebRequest {
  public:
    // Starts a GET of `url`; never blocks.
    static std::shared_ptr<WebRequest> get(const std::string& url, WebLimits limits = {});
    // Transfers started and not yet done, over the whole program.
    static int running();
    // True when the address's scheme is http or https and something follows it.
    static bool schemeAllowed(const std::string& url);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    // True once the transfer ended, well or badly.
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // Done without an error (a 2xx answer within the caps).
    bool ok() const { return isDone() && error_.empty(); }
    // Why it failed ("" while running or when it succeeded); valid once done.
    const std::string& error() const;
    // The body received (valid once done; what came before a failure stays).
    const std::string& text() const;
    // The HTTP status code (0 when no answer came); valid once done.
    long status() const;

  private:
    explicit WebRequest(std::string url, WebLimits limits);
    void run();
    static size_t onData(char* data, size_t size, size_t n, void* self);
    static int onProgress(void* self, long long, long long, long long, long long);

    std::string url_;
    WebLimits limits_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool tooBig_ = false;
    std::atomic<bool> done_{false};
    std::atomic<bool> abort_{false};
    std::thread worker_;
};

}  // namespace eng
