#include "app/CampaignBot.h"

#include <cmath>

#include "app/AutoplayBot.h"
#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "core/PrefKeys.h"
#include "frontend/UIScreensHandler.h"
#include "platform/automation/Summary.h"
#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiSystem.h"
#include "rewards/CheckDailyBonuns.h"
#include "rewards/DailyBonusController.h"
#include "rewards/DailySpinManager.h"
#include "rewards/FreeCashPanel.h"
#include "store/StoreManager.h"

namespace dm {
using namespace eng;

namespace {

constexpr float kTapGap = 0.4f;      // game seconds between two taps, like a quick thumb
constexpr float kReadPanel = 2.5f;   // the complete panel's stars come in before Next
constexpr float kNoPanelWait = 3.f;  // back in the menu without an end panel: booked anyway

using View = CampaignBot::View;

// Coins that stay after a store purchase, so the weapon upgrades still come.
constexpr int kCoinReserve = 300;

// The supplies the bot keeps: a pack of the cheapest tier when none is left.
struct Supply {
    const char* kind;  // the store's name for it (StoreMediPacks, BuyMediPack0, ...)
    const std::string* stock;
    std::vector<int> StoreManager::*prices;
};
const Supply kSupplies[] = {
    {"MediPack", &keys::MedicPackCount, &StoreManager::mediPackCoinPrice},
    {"Missile", &keys::MissilesCount, &StoreManager::missilePackCoinPrice},
    {"AirStrike", &keys::AirStrikeCount, &StoreManager::airStrikePackCoinPrice},
};

int coins() {
    return Prefs::GetInt(keys::TotalCoins, 0);
}

// True while an object of the path ("Parent/Name" or "Name") is shown.
bool shown(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
    for (auto& o : World::current().objects()) {
        if (o->name != name || !o->activeInHierarchy() || o->destroyPending()) continue;
        if (parent.empty()) return true;
        Transform* up = o->transform()->parent();
        if (up && up->gameObject()->name == parent) return true;
    }
    return false;
}

bool interactable(const std::string& name) {
    return !UiSystem::get()
                .findButtons([&](const UIButton& b) {
                    return b.IsInteractable() && b.gameObject()->activeInHierarchy() &&
                           b.gameObject()->name == name;
                })
                .empty();
}

// The weapon screen: the autoplay bot buys what the balance covers and presses Play; without
// Play (the screen entered from the main menu) the way out is the back button.
void weaponScreen(CampaignBot& bot, const View& v) {
    AutoplayBot* buyer = AutoplayBot::find();
    if (buyer && buyer->playWeaponScreen()) return;
    bot.tap(v.scene == scenes::MainMenu ? "BackButton" : "Close");
}

// The supply to buy on this visit: the first one out of stock whose cheapest pack leaves the
// reserve; "" when none.
std::string supplyToBuy() {
    const StoreManager* s = FindObjectOfType<StoreManager>(true);
    if (!s) return "";
    for (const Supply& k : kSupplies) {
        const std::vector<int>& prices = s->*k.prices;
        if (Prefs::GetInt(*k.stock, 0) > 0 || prices.empty()) continue;
        if (coins() - prices[0] >= kCoinReserve) return k.kind;
    }
    return "";
}

// The menu's store, entered once between two battles: the chosen supply's pack screen, its
// cheapest pack, and back out.
void store(CampaignBot& b, const View&) {
    if (!b.ready()) return;
    b.shopped = true;
    const std::string kind = b.shopFor;
    if (shown("StoreNotEnoughCoins")) {
        b.shopFor.clear();
    } else if (!kind.empty() && shown("Store" + kind + "Packs")) {
        if (b.tap("Buy" + kind + "0")) b.shopFor.clear();
        return;
    } else if (!kind.empty() && shown("StoreMain") && b.tap("Store" + kind + "s")) {
        return;
    }
    if (!b.tap("StoreBack")) b.tap("CloseButton");
}

// A panel that covers the screens, and what the bot does while it is up.
struct PanelRow {
    const char* shown;  // the panel's object ("Parent/Name" or "Name")
    void (*act)(CampaignBot&, const View&);
};

// The reward panels of the menu: every free reward on offer is taken, as a player would.
bool dayOnOffer(CampaignBot& b) {
    for (int d = 1; d <= 7; ++d)
        if (interactable("Day" + std::to_string(d))) return b.tap("Day" + std::to_string(d));
    return false;
}

void wheel(CampaignBot& b, const View&) {
    if (auto* w = FindObjectOfType<DailyBonusController>(); w && w->spinning) return;
    if (!interactable("SpinPlay") || !b.tap("SpinPlay")) b.tap("SpinClose");
}

void freeCash(CampaignBot& b, const View&) {
    auto* fc = FindObjectOfType<FreeCashPanel>();
    if (fc && fc->canCollectReward)
        b.tap("CollectButton");
    else
        b.tap("MainClose");
}

// Free rewards the main menu offers now; the login calendar counts from its check until it
// has been collected.
bool rewardOffered(CampaignBot& b) {
    if (DailySpinManager* m = DailySpinManager::Instance(); m && m->isSpinAvailable)
        return b.tap("DailySpinButton");
    if (FreeCashPanel::rewardDue()) return b.tap("FreeCashButton");
    if (auto* c = FindObjectOfType<CheckDailyBonuns>(true); c && c->offered()) return true;
    return false;
}

const PanelRow kPanels[] = {
    // An advert over the menu is watched to its end: what is under it cannot be pressed.
    {"AdvertPanel", [](CampaignBot&, const View&) {}},
    {"BonusCard/RewardReceivePanel", [](CampaignBot& b, const View&) { b.tap("ReceiveOk"); }},
    {"DailyBonus",
     [](CampaignBot& b, const View&) {
         if (!dayOnOffer(b)) b.tap("BonusClose");
     }},
    {"SpinScreen/RewardPanel", [](CampaignBot& b, const View&) { b.tap("RewardOk"); }},
    {"SpinScreen/ClaimPanel", [](CampaignBot& b, const View&) { b.tap("ClaimOk"); }},
    {"SpinScreen/AskPanel", [](CampaignBot& b, const View&) { b.tap("AskNo"); }},
    {"NoCoinsNotification", [](CampaignBot& b, const View&) { b.tap("NotificationOk"); }},
    {"SpinScreen/NoCoinsPanel", [](CampaignBot& b, const View&) { b.tap("NoCoinsClose"); }},
    {"DailySpinPanel", wheel},
    {"TimerRewardPanel_No_Timer", [](CampaignBot& b, const View&) { b.tap("NoTimerOk"); }},
    {"TimerRewardPanel_timer_running", [](CampaignBot& b, const View&) { b.tap("RunningOk"); }},
    {"CongratsVideoPanel", [](CampaignBot& b, const View&) { b.tap("CongratsOk"); }},
    {"VideoCashPanel", [](CampaignBot& b, const View&) { b.tap("VideoCashClose"); }},
    {"FreeCash", freeCash},
    {"PopUp/Dialog", [](CampaignBot& b, const View&) { b.tap("NegativeButton"); }},
    {"VideoUnAvailable", [](CampaignBot& b, const View&) { b.tap("UnavailableOk"); }},
    {"RateUsPanel", [](CampaignBot& b, const View&) { b.tap("RateClose"); }},
    // The lucky bonus's reward window over the complete panel.
    {"Card/CongratsPanel", [](CampaignBot& b, const View&) { b.tap("CongratsOk"); }},
    {"LevelCompletePanel",
     [](CampaignBot& b, const View&) {
         if (b.shownFor() < kReadPanel) return;
         if (interactable("BonusButton")) {
             b.tap("BonusButton");  // a lucky level's bonus is collected before going on
             return;
         }
         b.book("won");
         if (b.endReason().empty()) b.tap("NextButton");
     }},
    {"LevelFailedPanel",
     [](CampaignBot& b, const View&) {
         if (b.shownFor() < 1.f) return;
         b.book("lost");
         if (b.endReason().empty()) b.tap("ReplayButton");
     }},
};

// A numbered screen of the menu, and what the bot taps there.
struct ScreenRow {
    int screen;
    const char* name;  // for the stuck message
    void (*act)(CampaignBot&, const View&);
};

const ScreenRow kScreens[] = {
    {screen::MainMenu, "main menu",
     [](CampaignBot& b, const View&) {
         if (rewardOffered(b)) return;
         // With no battle to play the campaign only collects.
         if (b.battleLimit && *b.battleLimit <= 0)
             b.end("played 0 battles", 0);
         else if (b.shopped || (b.shopFor = supplyToBuy()).empty() || !b.tap("StoreInApp"))
             b.tap("Play");
     }},
    {screen::Missions, "mission selection",
     [](CampaignBot& b, const View& v) { b.tap(std::to_string(v.mission)); }},
    {screen::Levels, "level selection",
     [](CampaignBot& b, const View& v) {
         if (v.selectedMission != v.mission)
             b.tap("CloseButton");  // back to the map for the other mission
         else if (v.selectedLevel != v.level)
             b.tap(std::to_string(v.level));
         else if (b.tap("StartButton"))
             b.chose(v.mission, v.level);
     }},
    {screen::Settings, "settings", [](CampaignBot& b, const View&) { b.tap("SettingsBack"); }},
    {screen::Exit, "exit", [](CampaignBot& b, const View&) { b.tap("Cancel"); }},
    {screen::Loading, "loading", [](CampaignBot&, const View&) {}},
    {screen::Store, "store", store},
    {screen::VideoThanks, "thank-you", [](CampaignBot& b, const View&) { b.tap("ThanksOk"); }},
    {screen::Credits, "credits", [](CampaignBot& b, const View&) { b.tap("CloseButton"); }},
    {screen::Help, "how to play", [](CampaignBot& b, const View&) { b.tap("CloseButton"); }},
    {screen::About, "about", [](CampaignBot& b, const View&) { b.tap("CloseButton"); }},
    {screen::WeaponUpgrade, "weapon upgrades", weaponScreen},
    {screen::Records, "record", [](CampaignBot& b, const View&) { b.tap("CloseButton"); }},
};

const char* screenName(int id) {
    for (const ScreenRow& r : kScreens)
        if (r.screen == id) return r.name;
    return "an unknown screen";
}

}  // namespace

CampaignBot* CampaignBot::install(std::optional<int> limit) {
    CampaignBot* b = find();
    if (!b) {
        GameObject* go = GameObject::Create("Campaign");
        DontDestroyOnLoad(go);
        b = go->AddComponent<CampaignBot>();
    }
    b->battleLimit = limit;
    return b;
}

CampaignBot* CampaignBot::find() {
    return FindObjectOfType<CampaignBot>(true);
}

void CampaignBot::registerSummary() {
    static bool done = false;
    if (done) return;
    done = true;
    RunSummary::addContributor("campaign", [](nlohmann::json& j) {
        if (!World::exists()) return;
        if (const CampaignBot* b = find()) j.update(b->summary());
    });
}

std::pair<int, int> CampaignBot::progress() {
    GameController* gc = GameController::Instance();
    return {gc->getUnlockedMissions(), gc->getUnlockedLevels()};
}

nlohmann::json CampaignBot::summary() const {
    nlohmann::json list = nlohmann::json::array();
    auto line = [&](const Battle& b) {
        list.push_back({{"mission", b.mission},
                        {"level", b.level},
                        {"result", b.result},
                        {"coins_before", b.coinsBefore},
                        {"coins_after", b.coinsAfter}});
    };
    for (const Battle& b : battles_) line(b);
    if (battleOpen_) {  // the run ended during a battle or before its panel
        Battle open = current_;
        open.result = BattleRecord::last().valid ? BattleRecord::last().result : "running";
        open.coinsAfter = coins();
        line(open);
    }
    const auto [m, l] = progress();
    return {{"battles", list},
            {"campaign",
             {{"end", endReason_},
              {"unlockedMissions", std::to_string(m) + "_" + std::to_string(l)},
              {"coins", coins()}}}};
}

bool CampaignBot::ready() const {
    return Time::unscaledTime() >= nextTap_;
}

float CampaignBot::shownFor() const {
    return changedAt_ < 0.f ? 0.f : Time::unscaledTime() - changedAt_;
}

bool CampaignBot::tap(const std::string& target) {
    const float now = Time::unscaledTime();
    if (now < nextTap_) return true;
    UiSystem& ui = UiSystem::get();
    auto buttons = ui.findButtons([&](const UIButton& b) {
        return b.IsInteractable() && b.gameObject()->activeInHierarchy() &&
               (b.gameObject()->name == target || b.actionText == target);
    });
    if (buttons.empty()) {
        missing_ = target;
        return false;
    }
    missing_.clear();
    nextTap_ = now + kTapGap;
    if (!ui.tap(buttons[0])) Log::warn("campaign: something covers the button " + target);
    Log::info("campaign: tap " + target + " (" + where_ + ")");
    return true;
}

void CampaignBot::end(const std::string& reason, int code) {
    if (!endReason_.empty()) return;
    endReason_ = reason;
    if (code != 0)
        Log::error("campaign: " + reason);
    else
        Log::info("campaign: " + reason);
    Application::Quit(code);
}

void CampaignBot::book(const std::string& result) {
    if (!battleOpen_) return;
    battleOpen_ = false;
    menuWithoutPanel_ = -1.f;
    current_.result = result;
    current_.coinsAfter = coins();
    battles_.push_back(current_);
    Log::info("campaign: mission " + std::to_string(current_.mission) + " level " +
              std::to_string(current_.level) + " " + result + ", coins " +
              std::to_string(current_.coinsBefore) + " -> " + std::to_string(current_.coinsAfter));
    if (!battleFought_) {
        end("the level was refused, no battle was played", 1);
        return;
    }
    // A win that leaves the stored progress where it was: on the furthest level nothing is
    // left to open; on any other the progress names a level the game cannot reach.
    const std::pair<int, int> played{current_.mission, current_.level};
    const bool chosen = chosen_ == progressBefore_;  // the campaign started the battle for it
    if (result == "won") chosen_ = {0, 0};
    if (result == "won" && chosen && progress() == progressBefore_) {
        if (played == progressBefore_) {
            end("every level is won", 0);
        } else {
            end("won mission " + std::to_string(played.first) + " level " +
                    std::to_string(played.second) + " but the stored progress stays at " +
                    std::to_string(progressBefore_.first) + "_" +
                    std::to_string(progressBefore_.second),
                1);
        }
        return;
    }
    if (battleLimit && int(battles_.size()) >= *battleLimit)
        end("played " + std::to_string(battles_.size()) + " battles", 0);
}

void CampaignBot::Update() {
    if (!endReason_.empty()) return;
    if (World::current().activeSceneName() == scenes::Drenmoor) {
        if (battleLimit && *battleLimit <= 0) return end("played 0 battles", 0);
        inBattle();
    } else {
        onMenu();
    }
}

void CampaignBot::inBattle() {
    GameController* gc = GameController::Instance();
    if (!battleOpen_) {
        battleOpen_ = true;
        battleFought_ = false;
        shopped = false;  // the next visit to the menu may shop again
        current_ = {gc->SelectedMission, gc->SelectedLevel, "running", coins(), coins()};
        progressBefore_ = progress();
    }
    GameSceneController* gsc = gc->gameSceneController.get();
    if (gsc) battleFought_ = true;
    const bool running = gsc && gsc->isGameStarted && !gsc->isGameOver && !gsc->isGameCompleted;
    const std::string where = std::string("the battle") + (!gsc                   ? ""
                                                           : gsc->isGameCompleted ? " (won)"
                                                           : gsc->isGameOver      ? " (lost)"
                                                           : gsc->isGameStarted   ? ""
                                                                                  : " (briefing)");
    // The battle ends by its own rules: only its briefing and its ending can be stuck.
    if (where != where_ || running) {
        where_ = where;
        changedAt_ = Time::unscaledTime();
    } else if (shownFor() > stuckAfter) {
        end("stuck in " + where_ + " for " + std::to_string(int(stuckAfter)) + " s", 1);
    }
}

void CampaignBot::onMenu() {
    GameController* gc = GameController::Instance();
    View v;
    v.scene = World::current().activeSceneName();
    const auto [m, l] = progress();
    v.mission = m;
    v.level = l;
    v.selectedMission = gc->SelectedMission;
    v.selectedLevel = gc->SelectedLevel;
    const UIScreensHandler* handler =
        v.scene == scenes::MainMenu ? FindObjectOfType<UIScreensHandler>() : nullptr;
    if (handler) v.screen = handler->screenId;

    const PanelRow* panel = nullptr;
    for (const PanelRow& r : kPanels)
        if (shown(r.shown)) {
            panel = &r;
            break;
        }
    std::string where = v.scene;
    if (handler) where += " screen " + std::to_string(v.screen) + " (" + screenName(v.screen) + ")";
    if (panel) where += std::string(" under ") + panel->shown;
    // A turning wheel is a change on screen.
    if (auto* w = FindObjectOfType<DailyBonusController>(); w && w->spinning)
        where += " wheel at " + std::to_string(w->restingAngle());
    const std::string seen = where + " coins " + std::to_string(coins());
    if (seen != where_) {
        where_ = seen;
        changedAt_ = Time::unscaledTime();
    } else if (shownFor() > stuckAfter) {
        end("stuck on " + where + " for " + std::to_string(int(stuckAfter)) + " s" +
                (missing_.empty() ? "" : ": no button " + missing_ + " to tap"),
            1);
        return;
    }

    // Back from a battle that opened no end panel (left from its pause menu, or refused).
    const bool endPanel = panel && (std::string(panel->shown) == "LevelCompletePanel" ||
                                    std::string(panel->shown) == "LevelFailedPanel");
    if (battleOpen_ && !endPanel && v.scene == scenes::MainMenu) {
        if (menuWithoutPanel_ < 0.f) menuWithoutPanel_ = Time::unscaledTime();
        if (Time::unscaledTime() - menuWithoutPanel_ > kNoPanelWait) {
            const BattleRecord& r = BattleRecord::last();
            book(r.valid ? r.result : "running");
            if (!endReason_.empty()) return;
        } else {
            return;
        }
    }

    if (panel) {
        panel->act(*this, v);
        return;
    }
    if (v.scene == scenes::WeaponsUpgrade) {
        weaponScreen(*this, v);
        return;
    }
    if (!handler) return;  // the first scene, or a scene on its way
    for (const ScreenRow& r : kScreens)
        if (r.screen == v.screen) {
            r.act(*this, v);
            return;
        }
}

}  // namespace dm
