#pragma once
// The campaign bot: plays the campaign through the menus as a player would. From wherever the
// run starts it taps its way to the furthest unlocked level (the menu's own buttons, found by
// name or action text, tapped like a finger), lets the autoplay bot buy upgrades on the weapon
// screen and fight the battle, books the result on the end panel (complete: the payout and on
// to the next level; failed: replay) and goes on. What it taps is a table: one row per menu
// screen and one per panel that can cover them, so a new screen is one more row.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/World.h"

namespace dm {

class CampaignBot : public eng::Behaviour {
  public:
    // One battle of the campaign, as its end panel booked it.
    struct Battle {
        int mission = 0, level = 0;
        std::string result;  // "won", "lost", or "running" when the run ended during it
        int coinsBefore = 0, coinsAfter = 0;
    };

    // The run ends (exit 0) once this many battles are booked; no limit when empty.
    std::optional<int> battleLimit;
    // Game seconds (unscaled) without a change on screen after which the campaign is stuck.
    float stuckAfter = 30.f;
    // The store visit between two battles: made once the store was entered.
    bool shopped = false;
    std::string shopFor;  // what the visit still buys ("MediPack", "Missile", "AirStrike")

    // Installs the bot on an object that survives scene loads (once per world).
    static CampaignBot* install(std::optional<int> battleLimit);
    // The installed bot, or nullptr.
    static CampaignBot* find();
    // Adds the campaign's lines to the run summary (once per program).
    static void registerSummary();

    void Update() override;

    const std::vector<Battle>& battles() const { return battles_; }
    // Why the campaign ended ("" while it goes on).
    const std::string& endReason() const { return endReason_; }
    // The summary fields: every battle, the end reason, the stored progress and coins.
    nlohmann::json summary() const;

    // What the menu shows this frame, as the rows of the table read it.
    struct View {
        std::string scene;
        int screen = -1;  // the menu's numbered screen, -1 outside the menu
        int mission = 0;  // the furthest unlocked mission and level
        int level = 0;
        int selectedMission = 0, selectedLevel = 0;
    };
    // The furthest unlocked mission and level.
    static std::pair<int, int> progress();

    // Taps the one interactable button named (or with the action text) target; false when
    // there is none (remembered for the stuck message).
    bool tap(const std::string& target);
    // True once the gap after the last tap has passed.
    bool ready() const;
    // Books the battle just played with the coins now; ends the run when the limit is met or
    // nothing is left to win.
    void book(const std::string& result);
    // Ends the campaign with its reason (an error when code is not 0).
    void end(const std::string& reason, int code);
    // Notes the furthest level as the one the bot started from level selection.
    void chose(int mission, int level) { chosen_ = {mission, level}; }
    // Game seconds since the panel or screen now shown appeared.
    float shownFor() const;

  private:
    void inBattle();
    void onMenu();
    bool battleOpen_ = false;    // a battle was entered and is not booked yet
    bool battleFought_ = false;  // its controller was there (the level was not refused)
    Battle current_;
    std::pair<int, int> progressBefore_{0, 0};
    std::pair<int, int> chosen_{0, 0};  // the level the bot last started from level selection
    std::vector<Battle> battles_;
    std::string endReason_;
    std::string where_;              // what was on screen at the last change
    float changedAt_ = -1.f;         // unscaled time of the last change on screen
    float nextTap_ = 0.f;            // no tap before this unscaled time
    std::string missing_;            // the last button the bot looked for and did not find
    float menuWithoutPanel_ = -1.f;  // back from a battle, no end panel yet since then
};

}  // namespace dm
