#pragma once
// Runs the game binary as a player, a script or a tool would: arguments passed as they are (no
// shell, so an empty argument stays empty), optional text on stdin, a time limit after which the
// process is killed, stdout, stderr and the exit code kept apart. `unprivileged` runs it as
// nobody through setpriv when the tests run as root, so a folder the game may not write stays
// unwritable (CI runs as root).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game_test {

struct GameRun {
    int code = -1;          // exit code; -1 when killed by a signal or not started
    int signal = 0;         // the signal that ended it, if one did
    bool timedOut = false;  // killed at the time limit
    std::string out, err;
    std::string all() const { return out + err; }
    // The last line of stdout as JSON (the --summary line), or a discarded value.
    nlohmann::json summary() const {
        std::string s = out;
        while (!s.empty() && s.back() == '\n') s.pop_back();
        size_t nl = s.rfind('\n');
        return nlohmann::json::parse(nl == std::string::npos ? s : s.substr(nl + 1), nullptr,
                                     false);
    }
};

struct RunOptions {
    std::string stdinText;  // written to the game's stdin, then closed
    double timeLimitSeconds = 240;
    bool unprivileged = false;  // as nobody (uid/gid 65534) when running as root
};

inline constexpr unsigned kNobody = 65534;

inline GameRun runGame(const std::vector<std::string>& args, const RunOptions& opt = {}) {
    std::vector<std::string> argv;
    if (opt.unprivileged && ::geteuid() == 0) {
        argv = {"setpriv", "--reuid=" + std::to_string(kNobody),
                "--regid=" + std::to_string(kNobody), "--clear-groups", "--"};
    }
    argv.push_back(DM_GAME_BINARY);
    argv.insert(argv.end(), args.begin(), args.end());

    GameRun r;
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return r;
    if (::pipe2(out, O_CLOEXEC) != 0) return r;
    if (::pipe2(err, O_CLOEXEC) != 0) return r;
    pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        ::setpgid(0, 0);
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        ::execvp(cargv[0], cargv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ::signal(SIGPIPE, SIG_IGN);

    size_t written = 0;
    int inFd = in[1];
    if (opt.stdinText.empty()) {
        ::close(inFd);
        inFd = -1;
    } else {
        ::fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(int64_t(opt.timeLimitSeconds * 1000));
    int fds[2] = {out[0], err[0]};
    std::string* sinks[2] = {&r.out, &r.err};
    while (fds[0] >= 0 || fds[1] >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            r.timedOut = true;
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p[3];
        int n = 0;
        for (int i = 0; i < 2; ++i)
            if (fds[i] >= 0) p[n++] = {fds[i], POLLIN, 0};
        if (inFd >= 0) p[n++] = {inFd, POLLOUT, 0};
        if (::poll(p, n, int(std::min<int64_t>(left, 200))) < 0 && errno != EINTR) break;
        for (int k = 0; k < n; ++k) {
            if (!p[k].revents) continue;
            if (p[k].fd == inFd) {
                ssize_t w =
                    ::write(inFd, opt.stdinText.data() + written, opt.stdinText.size() - written);
                if (w > 0) written += size_t(w);
                if (w < 0 || written == opt.stdinText.size()) {
                    ::close(inFd);
                    inFd = -1;
                }
                continue;
            }
            for (int i = 0; i < 2; ++i) {
                if (p[k].fd != fds[i]) continue;
                char buf[8192];
                ssize_t got = ::read(fds[i], buf, sizeof buf);
                if (got > 0) {
                    sinks[i]->append(buf, size_t(got));
                } else if (got == 0 || errno != EINTR) {
                    ::close(fds[i]);
                    fds[i] = -1;
                }
            }
        }
    }
    for (int fd : {fds[0], fds[1], inFd})
        if (fd >= 0) ::close(fd);
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(st)) r.code = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
    return r;
}

inline GameRun runGame(std::initializer_list<std::string> args, const RunOptions& opt = {}) {
    return runGame(std::vector<std::string>(args), opt);
}

// A fresh folder for one run's settings and log (pass it as --data-dir), removed at the end.
struct DataDir {
    std::filesystem::path path;
    explicit DataDir(const std::string& tag = "run") {
        static int made = 0;
        path =
            std::filesystem::temp_directory_path() /
            ("drenmoor-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    std::string str() const { return path.string(); }
    // Writes a file in the folder (a script, a level file) and returns its path.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
};

// The arguments with "--data-dir DIR" after them (the game and its prefs tool both take it last).
inline std::vector<std::string> withData(const DataDir& d, std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", d.str()});
    return args;
}

}  // namespace game_test
