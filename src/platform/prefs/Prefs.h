#pragma once
// The game's settings, called the way game code calls a player-prefs facility.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace eng {

class Prefs {
  public:
    // The int under key; def when the key is missing or holds another type.
    static int GetInt(const std::string& key, int def = 0);
    // The float under key; def when the key is missing or holds another type.
    static float GetFloat(const std::string& key, float def = 0.f);
    // The string under key; def when the key is missing or holds another type.
    static std::string GetString(const std::string& key, const std::string& def = "");
    // Stores an int under key (replacing a value of any type).
    static void SetInt(const std::string& key, int v);
    // Stores a float under key (replacing a value of any type).
    static void SetFloat(const std::string& key, float v);
    // Stores a string under key (replacing a value of any type).
    static void SetString(const std::string& key, const std::string& v);
    // True when key holds a value of any type.
    static bool HasKey(const std::string& key);
    // Deletes key.
    static void DeleteKey(const std::string& key);
    // Deletes every key.
    static void DeleteAll();
    // Saves writes still waiting for a locked file (trying for up to two seconds) and forces
    // everything to disk; called at quit. Writes are committed without it.
    static void Save();
    // Asks the store to force its writes to disk soon without waiting (scene changes, pause).
    static void SyncSoon();
    // Replaces the store in use (null puts an empty in-memory one in place).
    static void use(std::unique_ptr<PrefsStore> store);
    // The store in use (an in-memory one until use() is called).
    static PrefsStore& store();
};

// Several changes that must be kept together or not at all (a purchase: the new balance and the
// new stock). Stage them, then Commit() writes them in one go:
//     eng::PrefsBatch b;
//     b.SetInt("TotalCoins", b.GetInt("TotalCoins") - price);
//     b.SetInt("MedicPackCount", b.GetInt("MedicPackCount") + 1);
//     b.Commit();
// Nothing reaches the store before Commit(); a batch dropped without it changes nothing.
class PrefsBatch {
  public:
    // The staged int under key, else the stored one, else def (like Prefs::GetInt).
    int GetInt(const std::string& key, int def = 0) const;
    // True when key is staged or stored.
    bool HasKey(const std::string& key) const;
    // Stages an int under key (replacing what was staged for it).
    PrefsBatch& SetInt(const std::string& key, int v);
    // Stages a float under key.
    PrefsBatch& SetFloat(const std::string& key, float v);
    // Stages a string under key.
    PrefsBatch& SetString(const std::string& key, const std::string& v);
    // Writes everything staged as one change of the store and empties the batch.
    void Commit();
    // True when nothing is staged.
    bool empty() const { return changes_.empty(); }

  private:
    const PrefValue* staged(const std::string& key) const;
    PrefsBatch& stage(const std::string& key, PrefValue v);
    std::vector<std::pair<std::string, PrefValue>> changes_;
};

}  // namespace eng
