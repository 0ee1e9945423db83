#pragma once
// Opening a web or store address and sharing a text, the two ways the game reaches outside.
// Only http, https and the store scheme ("market") are opened; anything else is refused and
// logged. The address goes to the desktop's opener as one argument, started without a shell.
// Unless a window session turns live opening on, an address is recorded instead of opened
// (headless runs, scripts and tests): recorded() lists what would have opened.
#include <string>
#include <vector>

namespace eng {

class Address {
  public:
    // True when the address is one the game may open: scheme http, https or market, followed
    // by something, with no spaces or control characters.
    static bool allowed(const std::string& address);
    // Opens (or records) an allowed address; false and a log line when it is refused.
    static bool open(const std::string& address);
    // Live: open with the desktop's opener. Off (the default): record only.
    static void setLive(bool live);
    static bool live();
    // Addresses opened or recorded since the last clear, oldest first.
    static const std::vector<std::string>& recorded();
    static void clearRecorded();
};

// A share sheet for the desktop: the text goes to the clipboard.
class ShareService {
  public:
    // Puts "subject: text" style content on the clipboard (when there is a window) and
    // records it; returns the short notice the game shows ("" when nothing could be done).
    static std::string share(const std::string& headline, const std::string& subject,
                             const std::string& text);
    // The last shared text (headline, subject and text joined by newlines), "" when none.
    static const std::string& lastShared();
    static void clear();
};

}  // namespace eng
