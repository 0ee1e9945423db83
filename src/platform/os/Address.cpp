/*
 * Opens web and market addresses through the desktop and puts shared text on the clipboard. open()
 * checks the address, records it, and starts xdg-open only when live opening is on and the program
 * is not headless; share() likewise keeps its text before it touches the clipboard. The records,
 * the last shared text and the list of started processes are static, so they last from call to
 * call.
 */
#include "platform/os/Address.h"

#include <spawn.h>
#include <sys/wait.h>

#include <SDL.h>

#include "platform/os/Application.h"
#include "platform/os/Log.h"

extern char** environ;

namespace eng {

namespace {

bool liveOpen = false;
std::vector<std::string>& recordedList() {
    static std::vector<std::string> v;
    return v;
}
std::string& shared() {
    static std::string s;
    return s;
}

std::vector<pid_t>& openers() {
    static std::vector<pid_t> v;
    return v;
}

// waitpid() with WNOHANG gives 0 while a child runs; an ended child or an error takes the entry
// out. The last entry fills the gap and i stays put, so the moved one is checked too: with {5, 6,
// 7} and 5 ended, the list becomes {7, 6} and 7 is next.
void reapOpeners() {
    auto& v = openers();
    for (size_t i = 0; i < v.size();) {
        int status = 0;
        if (waitpid(v[i], &status, WNOHANG) != 0) {
            v[i] = v.back();
            v.pop_back();
        } else {
            ++i;
        }
    }
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

bool Address::allowed(const std::string& address) {
    const char* schemes[] = {"http://", "https://", "market://"};
    bool known = false;
    for (const char* s : schemes)
        if (startsWith(address, s) && address.size() > std::char_traits<char>::length(s))
            known = true;
    if (!known) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Address::open(const std::string& address) {
    if (!allowed(address)) {
        Log::warn("refused to open the address \"" + address +
                  "\": only http, https and market addresses are opened");
        return false;
    }
    reapOpeners();
    // Recorded before the live check, so recorded() also holds addresses whose opener did not
    // start.
    recordedList().push_back(address);
    if (!liveOpen || Application::isHeadless()) {
        Log::info("address recorded, not opened: " + address);
        return true;
    }
    // The opener gets the address as its one argument; no shell sees it.
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::warn("could not start xdg-open for " + address);
        // True means the address was accepted, not that something opened.
        return true;
    }
    // The opener may keep running (some desktops start the browser in it): never wait for
    // it here; finished openers are reaped on later calls.
    openers().push_back(pid);
    return true;
}

void Address::setLive(bool live) {
    liveOpen = live;
}
bool Address::live() {
    return liveOpen;
}
const std::vector<std::string>& Address::recorded() {
    return recordedList();
}
void Address::clearRecorded() {
    recordedList().clear();
}

std::string ShareService::share(const std::string& headline, const std::string& subject,
                                const std::string& text) {
    shared() = headline + "\n" + subject + "\n" + text;
    // SDL's clipboard needs its video part; without it the text is only kept in shared().
    if (!Application::isHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        std::string clip = headline + " - " + subject + ": " + text;
        if (SDL_SetClipboardText(clip.c_str()) != 0) {
            Log::warn(std::string("could not put the shared text on the clipboard: ") +
                      SDL_GetError());
            return "";
        }
    }
    return "Link copied to the clipboard";
}

const std::string& ShareService::lastShared() {
    return shared();
}
void ShareService::clear() {
    shared().clear();
}

}  // namespace eng
