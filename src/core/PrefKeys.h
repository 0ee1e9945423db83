#pragma once
// Every key the game keeps in the settings store, in one place. Keys that carry a number
// are built by plain concatenation of prefix, number and suffix.
#include <string>

namespace dm::keys {

// Progress and settings.
inline const std::string unlockedMissions = "unlockedMissions";  // string "M_L", default "1_1"
inline const std::string sound = "sound";                        // int, 0 = on
inline const std::string music = "music";                        // int, 0 = on
inline const std::string tutorialCompleted = "tutorialCompleted";
inline const std::string tutorialStep = "tutorialStep";          // default 1
inline const std::string ShownWeaponTutorial = "ShownWeaponTutorial";  // presence
inline const std::string HasRate = "HasRate";                          // presence
inline const std::string armour_selected = "armour_selected";
// Store family used by the store screens, the HUD, rewards and the air strike.
inline const std::string TotalCoins = "TotalCoins";
inline const std::string MedicPackCount = "MedicPackCount";
inline const std::string MissilesCount = "MissilesCount";
inline const std::string AirStrikeCount = "AirStrikeCount";
inline const std::string Gernades = "Gernades";
inline const std::string SelectedArmour = "SelectedArmour";  // default -1
inline const std::string TotalSpins = "TotalSpins";
// Overlay store family (never copied into the family above).
inline const std::string total_coins = "total_coins";
inline const std::string medic_pack_count = "medic_pack_count";
inline const std::string missilesCount = "missilesCount";
inline const std::string air_strike_count = "air_strike_count";
inline const std::string armour_equipped = "armour_equipped";
inline const std::string mini_gun_unlocked = "mini_gun_unlocked";
inline const std::string rocket_launcher_unlocked = "rocket_launcher_unlocked";
inline const std::string saved_missiles = "saved_missiles";
inline const std::string HasSilencer = "HasSilencer";
// Rewards.
inline const std::string curr_xp = "curr_xp";
inline const std::string LastSpin = "LastSpin";
inline const std::string SpinAvailable = "SpinAvailable";
inline const std::string DailyLoginDay = "DailyLoginDay";
inline const std::string DailyLoginTime = "DailyLoginTime";
inline const std::string RewardTimer = "RewardTimer";
inline const std::string LastGameTime = "LastGameTime";
inline const std::string HasLogin = "HasLogin";
inline const std::string LoginDayTime = "LoginDayTime";
inline const std::string CurrentGiftCollected = "CurrentGiftCollected";
// Cross-promotion of the featured game.
inline const std::string PlayStoreLink = "PlayStoreLink";
inline const std::string IconLink = "IconLink";

// "level" M "_" L: the one-time gift of a level has been given.
inline std::string levelGift(int m, int l) {
    return "level" + std::to_string(m) + "_" + std::to_string(l);
}
// "Replay_" L: the cash reward of level L has been paid once.
inline std::string replay(int l) { return "Replay_" + std::to_string(l); }
// "PurchaseArmour" t: armour tier t bought.
inline std::string purchaseArmour(int t) { return "PurchaseArmour" + std::to_string(t); }
// "shield_" t: overlay armour units of type t.
inline std::string shield(int t) { return "shield_" + std::to_string(t); }
// "Guns_" g "_Damage" / "_Critical" / "_Accuracy": upgrade levels of gun g.
inline std::string gunDamage(int g) { return "Guns_" + std::to_string(g) + "_Damage"; }
inline std::string gunCritical(int g) { return "Guns_" + std::to_string(g) + "_Critical"; }
inline std::string gunAccuracy(int g) { return "Guns_" + std::to_string(g) + "_Accuracy"; }
// "DailyLoginDay" N "isClaimed": the bonus of day N has been claimed.
inline std::string dailyLoginDayClaimed(int n) {
    return "DailyLoginDay" + std::to_string(n) + "isClaimed";
}
// "failedGiftCount" L: failures of level L counted by the level-failed panel.
inline std::string failedGiftCount(int l) { return "failedGiftCount" + std::to_string(l); }
// "Level_" L "_Win" / "_Fail": wins and losses of level L.
inline std::string levelWin(int l) { return "Level_" + std::to_string(l) + "_Win"; }
inline std::string levelFail(int l) { return "Level_" + std::to_string(l) + "_Fail"; }
// "WinLostRatio_Level_" L: the last computed win/loss ratio of level L.
inline std::string winLostRatio(int l) { return "WinLostRatio_Level_" + std::to_string(l); }
// "PlayStoreLink" k / "IconLink" k: the k-th listed cross-promoted game (k from 1).
inline std::string playStoreLink(int k) { return PlayStoreLink + std::to_string(k); }
inline std::string iconLink(int k) { return IconLink + std::to_string(k); }
// "luckyLevelStatus" i: lucky-level bonus i collected.
inline std::string luckyLevelStatus(int i) { return "luckyLevelStatus" + std::to_string(i); }

}  // namespace dm::keys
