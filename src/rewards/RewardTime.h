#pragma once
// The moments the reward timers keep, and the settings changes a reward makes together.
//
// Moments are kept as text in one of two forms: the 64-bit binary form of a local time in
// decimal (the daily spin, the free cash) or the general date-and-time text (the login
// calendar). A stored moment that is missing or cannot be read counts as "never collected".
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/DateTime.h"
#include "platform/prefs/PrefValue.h"

namespace dm::moments {

// The decimal text of the moment's 64-bit binary form.
std::string binaryText(const eng::DateTime& t);
// The moment stored under key in the binary form; nullopt when the key is absent or does not
// hold such a moment (a warning names the key in the second case).
std::optional<eng::DateTime> readBinary(const std::string& key);
// The general date-and-time text of the moment ("12/23/2026 3:05:09 AM").
std::string generalText(const eng::DateTime& t);
// The moment stored under key as general text; nullopt when absent or unreadable (warned).
std::optional<eng::DateTime> readGeneral(const std::string& key);

}  // namespace dm::moments

namespace dm {

// Settings changes gathered so that they are stored together: a reward and what it uses up
// (coins, a spin, the moment of the collection) are one change, never half of it.
class PrefsChange {
  public:
    // The int under key as it will be once this change is stored.
    int getInt(const std::string& key, int def = 0) const;
    PrefsChange& setInt(const std::string& key, int v);
    // Adds n to the int under key (def when absent).
    PrefsChange& addInt(const std::string& key, int n, int def = 0);
    PrefsChange& setFloat(const std::string& key, float v);
    PrefsChange& setString(const std::string& key, const std::string& v);
    bool empty() const { return writes_.empty(); }
    // Stores every value of the change as one write of the settings store.
    void commit();

  private:
    PrefsChange& put(const std::string& key, eng::PrefValue v);
    std::vector<std::pair<std::string, eng::PrefValue>> writes_;
};

}  // namespace dm
