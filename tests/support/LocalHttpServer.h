#pragma once
// A tiny HTTP/1.0 server for tests: a thread on 127.0.0.1 with an ephemeral port, answering
// GET requests from a table of routes. A route can answer late (slow servers) or redirect.
// Unknown paths answer 404. Stopping it (or destroying it) ends every connection.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class LocalHttpServer {
  public:
    struct Route {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        int delayMs = 0;       // wait this long before answering
        std::string location;  // sent as Location (redirects)
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void route(const std::string& path, Route r);
    // "http://127.0.0.1:<port><path>"
    std::string url(const std::string& path) const;
    int port() const { return port_; }
    // Paths requested so far, in order.
    std::vector<std::string> requests() const;
    int requestCount(const std::string& path) const;
    void stop();

    // A small PNG of w x h in one colour (RGBA), for icons.
    static std::string png(int w, int h, unsigned rgba);

  private:
    void serve();
    void handle(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex m_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace test
