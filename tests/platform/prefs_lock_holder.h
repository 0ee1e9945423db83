#pragma once
// Another process holding a settings file's write lock, for tests of what waits for it.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace prefs_test {

// Another process holding the settings file's write lock until release() (or releaseAfter).
// Forked before the test opens any store, so the child starts with no threads to inherit.
class LockHolder {
  public:
    explicit LockHolder(const std::string& path, int releaseAfterMs = -1) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(go[1]);
            sqlite3* db = nullptr;
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(1);
            char c = 1;
            if (write(ready[1], &c, 1) != 1) _exit(2);
            if (releaseAfterMs >= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(releaseAfterMs));
            else
                (void)!read(go[0], &c, 1);  // until the parent closes its end
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        go_ = go[1];
        char c = 0;
        locked_ = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder() { release(); }
    bool locked() const { return locked_; }
    void release() {
        if (go_ >= 0) close(go_);
        go_ = -1;
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int go_ = -1;
    bool locked_ = false;
};

}  // namespace prefs_test
