/*
 * Runs each web GET on a worker thread of its own while the caller polls for the result. get()
 * checks the address and starts run(), where curl hands the body to onData and asks onProgress
 * whether to go on. Once started, the worker alone writes the body, error and status until it
 * stores done_ with release order; the accessors ask isDone() first, so they never read those
 * fields while they change.
 */
#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <cctype>

#include "platform/os/Log.h"

namespace eng {

namespace {
std::atomic<int> g_running{0};

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lowerScheme(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return "";
    std::string s = url.substr(0, colon);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

int WebRequest::running() {
    return g_running.load();
}

bool WebRequest::schemeAllowed(const std::string& url) {
    std::string s = lowerScheme(url);
    if (s != "http" && s != "https") return false;
    if (url.size() <= s.size() + 3) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    return true;
}

std::shared_ptr<WebRequest> WebRequest::get(const std::string& url, WebLimits limits) {
    std::shared_ptr<WebRequest> r(new WebRequest(url, limits));
    if (!schemeAllowed(url)) {
        r->error_ = "refused: only http and https addresses are fetched";
        Log::warn("web: " + url + " " + r->error_);
        r->done_.store(true, std::memory_order_release);
        return r;
    }
    initCurlOnce();
    // Counted before the thread exists, as a quick transfer could otherwise lower the count first.
    g_running.fetch_add(1);
    // The thread gets a raw pointer: a shared one would keep the request alive, so dropping the
    // last reference could not stop the transfer.
    r->worker_ = std::thread([p = r.get()] { p->run(); });
    return r;
}

WebRequest::WebRequest(std::string url, WebLimits limits) : url_(std::move(url)), limits_(limits) {}

WebRequest::~WebRequest() {
    // Set before join(), so that the wait lasts only until curl next calls onProgress, not for the
    // whole transfer.
    abort_.store(true);
    if (worker_.joinable()) worker_.join();
}

const std::string& WebRequest::error() const {
    static const std::string none;
    return isDone() ? error_ : none;
}

const std::string& WebRequest::text() const {
    static const std::string none;
    return isDone() ? body_ : none;
}

long WebRequest::status() const {
    return isDone() ? status_ : 0;
}

size_t WebRequest::onData(char* data, size_t size, size_t n, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    size_t len = size * n;
    // With a cap of 10 and 8 bytes kept, a chunk of 3 is refused whole and the 8 stay.
    if (r->body_.size() + len > r->limits_.maxBytes) {
        r->tooBig_ = true;
        return 0;  // stops the transfer
    }
    r->body_.append(data, len);
    return len;
}

int WebRequest::onProgress(void* self, long long, long long, long long, long long) {
    return static_cast<WebRequest*>(self)->abort_.load() ? 1 : 0;
}

void WebRequest::run() {
    CURL* c = curl_easy_init();
    if (!c) {
        error_ = "the transfer could not be set up";
        done_.store(true, std::memory_order_release);
        g_running.fetch_sub(1);
        return;
    }
    long ms = long(limits_.timeoutSeconds * 1000.0);
    // 0.0004 seconds would become 0, which curl takes as no limit on the transfer.
    if (ms < 1) ms = 1;
    curl_easy_setopt(c, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WebRequest::onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    // curl calls onProgress only with this off; otherwise abort_ would go unnoticed.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &WebRequest::onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "drenmoor/1");
    CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status_);
    // Tested first because a stop by onData arrives here as a plain write error.
    if (tooBig_ || rc == CURLE_FILESIZE_EXCEEDED) {
        error_ = "larger than " + std::to_string(limits_.maxBytes) + " bytes";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        error_ = "no complete answer within " + std::to_string(ms) + " ms";
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
        error_ = "refused: only http and https addresses are fetched (redirect)";
    } else if (rc != CURLE_OK) {
        error_ = abort_.load() ? "stopped" : curl_easy_strerror(rc);
    } else if (status_ < 200 || status_ >= 300) {
        // A completed transfer with status 404 is CURLE_OK to curl, so it becomes an error only
        // here.
        error_ = "HTTP " + std::to_string(status_);
    }
    curl_easy_cleanup(c);
    // Publishes the fields written above, so nothing may change them after this store.
    done_.store(true, std::memory_order_release);
    g_running.fetch_sub(1);
}

}  // namespace eng
