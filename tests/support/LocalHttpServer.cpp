/*
 * Answers HTTP requests on the loopback address from a table of routes, and builds small PNG
 * images in memory. One thread accepts connections and hands each to a worker, which reads a
 * request, logs its path and sends the matching route or a 404. The mutex m_ guards the routes,
 * the log and the worker list; the flag stop_ ends the loops. Register a route before requesting
 * it, because it is looked up as the request arrives.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace test {

LocalHttpServer::LocalHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("test server: no socket");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so parallel runs do not collide; getsockname then
    // tells which it was.
    a.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, 64) != 0)
        throw std::runtime_error("test server: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stop();
}

void LocalHttpServer::stop() {
    // The exchange lets only the first call through, so the destructor may follow an explicit
    // stop().
    if (stop_.exchange(true)) return;
    if (acceptor_.joinable()) acceptor_.join();
    // The acceptor has ended, so no worker can be added. The list is swapped out and joined
    // without the lock, because a worker needs m_ to finish; joining under it would deadlock.
    std::vector<std::thread> w;
    {
        std::lock_guard<std::mutex> lock(m_);
        w.swap(workers_);
    }
    for (std::thread& t : w) t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

void LocalHttpServer::route(const std::string& path, Route r) {
    std::lock_guard<std::mutex> lock(m_);
    routes_[path] = std::move(r);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m_);
    return requests_;
}

int LocalHttpServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_);
    return int(std::count(requests_.begin(), requests_.end(), path));
}

void LocalHttpServer::serve() {
    while (!stop_.load()) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waits at most 20 ms, so stop_ is noticed soon even when nobody connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(m_);
        workers_.emplace_back([this, fd] { handle(fd); });
    }
}

void LocalHttpServer::handle(int fd) {
    std::string req;
    char buf[2048];
    // A client that never completes its headers holds the worker for at most five seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (req.find("\r\n\r\n") == std::string::npos && !stop_.load() &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, size_t(n));
    }
    std::string path;
    // For "GET /a HTTP/1.0" this takes "/a". Other methods leave the path empty, and it is logged
    // that way.
    if (req.rfind("GET ", 0) == 0) path = req.substr(4, req.find(' ', 4) - 4);
    // The route is copied under the lock, so the delay and the sending below do not hold up other
    // requests.
    Route r;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_);
        requests_.push_back(path);
        if (auto it = routes_.find(path); it != routes_.end()) r = it->second, found = true;
    }
    if (!found) r = Route{404, "not found", "text/plain", 0, ""};
    for (int waited = 0; waited < r.delayMs && !stop_.load(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!stop_.load()) {
        std::string head =
            "HTTP/1.0 " + std::to_string(r.status) + " X\r\nContent-Type: " + r.contentType +
            "\r\nContent-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n";
        if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
        std::string all = head + "\r\n" + r.body;
        size_t sent = 0;
        // send may take only part of the data, so the rest is offered again. MSG_NOSIGNAL turns a
        // closed connection into an error return instead of a SIGPIPE.
        while (sent < all.size() && !stop_.load()) {
            ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
    }
    ::close(fd);
}

namespace {
uint32_t crc(const std::string& s) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}
void be32(std::string& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out += char((v >> (8 * i)) & 0xFF);
}
void chunk(std::string& out, const std::string& type, const std::string& data) {
    be32(out, uint32_t(data.size()));
    std::string td = type + data;
    out += td;
    be32(out, crc(td));
}
}  // namespace

std::string LocalHttpServer::png(int w, int h, unsigned rgba) {
    // Stored (uncompressed) deflate blocks keep this free of any library.
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw += char(0);
        for (int x = 0; x < w; ++x)
            for (int i = 3; i >= 0; --i) raw += char((rgba >> (8 * i)) & 0xFF);
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    // A stored block holds at most 65535 bytes, so 70000 become 65535 and 4465. Empty input still
    // yields one final block.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z += char(last ? 1 : 0);
        // The length goes low byte first, followed by its complement: 5 gives 05 00 FA FF.
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z += raw.substr(pos, n);
        pos += n;
        if (last) break;
    }
    be32(z, (b << 16) | a);
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    be32(ihdr, uint32_t(w));
    be32(ihdr, uint32_t(h));
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", "");
    return out;
}

}  // namespace test
