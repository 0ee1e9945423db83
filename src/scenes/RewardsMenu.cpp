/*
 * Builds the reward screens from layout files and wires their buttons to the behaviours that run
 * them. buildRewardPanels is the way in: it makes sure the timers exist, registers the free-cash
 * screen and the coin effect as templates, then builds the wheel and the login calendar under the
 * given area. The builders follow one pattern: load a layout, connect its objects and clicks, then
 * ask finish whether the result can be used. A layout that fails goes to refuse, and the other
 * panels are still built. Wheel entries and login amounts come from RewardsFileReader.
 */
#include "scenes/RewardsMenu.h"

#include "core/GameController.h"
#include "core/Names.h"
#include "core/SoundController.h"
#include "frontend/MainMenuUIController.h"
#include "platform/audio/AudioClip.h"
#include "platform/os/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiLayout.h"
#include "rewards/CheckDailyBonuns.h"
#include "rewards/DailyBonusController.h"
#include "rewards/DailySpinManager.h"
#include "rewards/DailySpinUIController.h"
#include "rewards/FreeCashPanel.h"
#include "rewards/NoCoinsPanels.h"
#include "rewards/RewardsFile.h"

namespace dm {
using namespace eng;

namespace {

// checkRewardLayouts lists these same five files, so a new layout has to be added there too.
const char* const kSpinLayout = "ui/menu_spin.json";
const char* const kSegmentLayout = "ui/menu_spin_segment.json";
const char* const kFreeCashLayout = "ui/menu_freecash.json";
const char* const kBonusLayout = "ui/menu_dailybonus.json";
const char* const kCoinsLayout = "ui/menu_coins_effect.json";

// Logs each fault of a layout, then hides and destroys what it had built. The root is null when
// loading gave nothing, and then only the log lines are left.
void refuse(UiLayout& l) {
    for (const UiLayoutError& e : l.errors()) Log::warn("reward layout refused: " + e.toString());
    if (GameObject* root = l.root()) {
        root->SetActive(false);
        Destroy(root);
    }
}

// Used by the handlers that are lambdas here; it does nothing while there is no sound controller.
void click() {
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayButtonClick();
}

// The wheel's caption of a reward.
std::string segmentCaption(int id) {
    // Eight IDs share four captions, so 1 and 7 both read "2 MISSILES" over two lines. An ID
    // outside 1 to 8 gets an empty caption.
    switch (id) {
        case 1:
        case 7:
            return "2\nMISSILES";
        case 2:
        case 4:
            return "2 TOOL\nKITS";
        case 3:
        case 8:
            return "150\nCASH";
        case 5:
        case 6:
            return "FREE\nSPIN";
        default:
            return "";
    }
}

// One segment on the wheel, turned so that it sits under the pointer at its resting angle.
void buildSegment(GameObject* wheel, const BonusItem& item, int index, int count) {
    UiLayout l = UiLayout::load(kSegmentLayout, wheel);
    GameObject* root = l.root();
    if (!root) return refuse(l);
    root->name = "Segment" + std::to_string(index);
    // The minus sign cancels the wheel's own turn: an item with Angle 90 is set at -90, so a wheel
    // turned to 90 brings it back to 0, under the pointer.
    root->transform()->setLocalEulerAngles({0, 0, -item.Angle});
    // Half a segment's width puts the divider on the edge between two neighbours: with 8 segments
    // of 45 degrees it is turned by 22.5. The count is at least 1 here, because the caller's loop
    // runs only when there are items.
    if (GameObject* d = l.find("Divider"))
        d->transform()->setLocalEulerAngles({0, 0, 180.f / float(count)});
    if (UIText* t = l.get<UIText>("SegmentText")) t->text = segmentCaption(item.ID);
    // Odd segments get a blue dot and even ones keep the layout's colour. The colours alternate
    // all the way round only for an even count.
    if (UIImage* dot = l.get<UIImage>("Dot"))
        if (index % 2) dot->color = glm::vec4(0.35f, 0.65f, 1.f, 1.f);
    if (!l.finish()) refuse(l);
}

// Builds the wheel screen; the menu may be null, and then the screen is built without being handed
// over.
void buildSpin(GameObject* area, MainMenuUIController* menu) {
    UiLayout l = UiLayout::load(kSpinLayout, area);
    GameObject* root = l.root();
    if (!root) return refuse(l);
    auto* ui = l.add<DailySpinUIController>("SpinScreen");
    GameObject* wheelGo = l.find("SpinScreen/WheelArea/Wheel");
    if (!ui || !wheelGo) return refuse(l);
    auto* wheel = wheelGo->AddComponent<DailyBonusController>();
    wheel->Arrow = wheelGo->transform();
    wheel->SpineSound = ClipLibrary::get(clips::button_click);
    wheel->ChoiceEndedSound = ClipLibrary::get("coin");
    // The configured order is kept, so a segment's index on the wheel is also its index in
    // BonusItems.
    for (const WheelSegmentDef& s : RewardsFileReader::get().wheel)
        wheel->BonusItems.push_back({s.ID, s.ProbabilityPercent, s.Angle});
    // Counted once the list is full, since each divider's angle depends on the final number of
    // segments.
    const int n = int(wheel->BonusItems.size());
    for (int i = 0; i < n; ++i) buildSegment(wheelGo, wheel->BonusItems[size_t(i)], i, n);
    // The hub stays on top of the segments.
    if (GameObject* hub = l.find("SpinScreen/WheelArea/Wheel/Hub"))
        hub->transform()->SetAsLastSibling();
    // The screen drives the wheel through this reference, and the binds below fill the rest of its
    // fields by path within the layout.
    ui->refBonus = wheel;
    const std::string s = "SpinScreen/";
    l.bind(s + "FreeSpinPanel/SpinPlay", ui->playBtn);
    l.bind(s + "BuyPanel/BuySpinButton", ui->buyspinBtn);
    l.bind(s + "SpinClose", ui->backSpin);
    l.bind(s + "RewardPanel", ui->rewardPanel);
    l.bind(s + "ClaimPanel", ui->ClaimPanel);
    l.bind(s + "BuyPanel", ui->BuyPanel);
    l.bind(s + "FreeSpinPanel", ui->FreeSpinPanel);
    l.bind(s + "BuyPanel/TimerPanel", ui->TimerPanel);
    l.bind(s + "NoCoinsPanel", ui->NoCashpanel);
    l.bind(s + "AskPanel", ui->ConformationPanel);
    l.bind(s + "RewardPanel/RewardCard/RewardTitle", ui->rewardText);
    l.bind(s + "RewardPanel/RewardCard/RewardText2", ui->rewardText2);
    l.bind(s + "RemaingingSpins", ui->RemaingingSpins);
    l.bind(s + "BuyPanel/TimerPanel/HR", ui->HR);
    l.bind(s + "BuyPanel/TimerPanel/Min", ui->Min);
    l.bind(s + "BuyPanel/TimerPanel/Sec", ui->Sec);
    // Copied from rewardPanel, so this must come after the bind that fills it.
    ui->popUp = ui->rewardPanel;
    ui->popUpParent = root;
    // The handlers keep this reference instead of a bare pointer and test it on each click, so a
    // click after the screen is gone does nothing.
    Ref<DailySpinUIController> ref(ui);
    // Unlike the onClick handlers, this one receives a string from the layout's button and passes
    // it on to ButtonPressed.
    l.dispatch(s + "FreeSpinPanel/SpinPlay", [ref](const std::string& a) {
        if (!ref) return;
        click();
        ref->ButtonPressed(a);
    });
    l.onClick(s + "BuyPanel/BuySpinButton", [ref] {
        if (!ref) return;
        click();
        ref->BuySpinPress();
    });
    l.onClick(s + "SpinClose", [ref] {
        if (!ref) return;
        click();
        ref->OffDailySpin();
    });
    l.onClick(s + "RewardPanel/RewardCard/RewardOk", ui, &DailySpinUIController::rewardOK);
    l.onClick(s + "ClaimPanel/ClaimCard/ClaimOk", ui, &DailySpinUIController::ClaimPanelOff);

    auto* ask = l.add<AskPanel>(s + "AskPanel");
    // The add can give null; the wiring is then skipped and finish below decides whether the
    // screen stands.
    if (ask) {
        ask->wheel = ui;
        l.onClick(s + "AskPanel/AskCard/AskYes", ask, &AskPanel::YesPress);
        l.onClick(s + "AskPanel/AskCard/AskNo", ask, &AskPanel::noClick);
    }
    auto* noCoins = l.add<NoCoins>(s + "NoCoinsPanel");
    if (noCoins) {
        const std::string p = s + "NoCoinsPanel/";
        l.bind(p + "NoCoinsNotification", noCoins->notificationPanel);
        l.bind(p + "NoCoinsNotification/NotificationCard/NotificationTitle", noCoins->title);
        l.bind(p + "NoCoinsNotification/NotificationCard/NotificationText", noCoins->description);
        l.onClick(p + "NoCoinsCard/NoCoinsVideo", noCoins, &NoCoins::AddPress);
        l.onClick(p + "NoCoinsCard/NoCoinsClose", noCoins, &NoCoins::ClosePress);
        l.onClick(p + "NoCoinsNotification/NotificationCard/NotificationOk", noCoins,
                  &NoCoins::CloseNotificationPanel);
    }
    // Checked before the menu learns of the screen, so refDailySpin is not pointed at a refused
    // root.
    if (!l.finish()) return refuse(l);
    if (menu) menu->refDailySpin = root;
}

// The free-cash screen's template: its layout under the copy, its panels and buttons bound.
void buildFreeCash(GameObject& go) {
    // The copy itself has to fill its parent, because the layout is loaded beneath it.
    RectTransform::of(&go)->stretch();
    UiLayout l = UiLayout::load(kFreeCashLayout, &go);
    if (!l.root()) return refuse(l);
    auto* fc = go.AddComponent<FreeCashPanel>();
    l.bind("MainPanel/FreeCashTimeTxt", fc->FreeCashTimeTxt);
    l.bind("CongratsVideoPanel", fc->congratsVideoPanel);
    l.bind("CongratsVideoPanel/CongratsVideoCard/CongratsVideoTitle", fc->congratsTitle);
    l.bind("OfferyPanel", fc->OfferyPanel);
    // The main panel is added by hand because its title lies directly under it, while the other
    // four share a card naming scheme.
    PanelSystem main;
    l.bind("MainPanel", main.panel);
    l.bind("MainPanel/MainPanelTitle", main.TitleMsg);
    main.msgSpeed = 0.05f;
    fc->Panels.push_back(main);
    for (const char* name : {"VideoCashPanel", "OfferyPanel", "TimerRewardPanel_timer_running",
                             "TimerRewardPanel_No_Timer"}) {
        PanelSystem p;
        // The name gives both paths: "OfferyPanel" leads to
        // "OfferyPanel/OfferyPanelCard/OfferyPanelTitle". Renaming an object in the layout
        // therefore breaks the bind.
        const std::string n = name;
        l.bind(n, p.panel);
        l.bind(n + "/" + n + "Card/" + n + "Title", p.TitleMsg);
        p.msgSpeed = 0.02f;
        fc->Panels.push_back(p);
    }
    Ref<FreeCashPanel> ref(fc);
    // Attaches a close button to a panel's name. The layout is captured by reference because
    // closer is used only within this function, while the click handler outlives it and so keeps
    // its own copies of ref and panel.
    auto closer = [&l, ref](const std::string& path, const std::string& panel) {
        l.onClick(path, [ref, panel] {
            if (ref) ref->ClosePanel(panel);
        });
    };
    l.onClick("MainPanel/CollectButton", fc, &FreeCashPanel::CollectTimerReward);
    l.onClick("MainPanel/VideoButton", [ref] {
        if (!ref) return;
        click();
        ref->OpenPanel("VideoCashPanel");
    });
    closer("MainPanel/MainClose", "MainPanel");
    l.onClick("VideoCashPanel/VideoCashPanelCard/WatchVideoButton", fc, &FreeCashPanel::AddPress);
    closer("VideoCashPanel/VideoCashPanelCard/VideoCashClose", "VideoCashPanel");
    closer("OfferyPanel/OfferyPanelCard/OfferyClose", "OfferyPanel");
    closer("TimerRewardPanel_timer_running/TimerRewardPanel_timer_runningCard/RunningOk",
           "TimerRewardPanel_timer_running");
    closer("TimerRewardPanel_No_Timer/TimerRewardPanel_No_TimerCard/NoTimerOk",
           "TimerRewardPanel_No_Timer");
    l.onClick("CongratsVideoPanel/CongratsVideoCard/CongratsOk", fc,
              &FreeCashPanel::CloseCongratsPanel);
    // refuse removes only the layout's root; the behaviour sits on the copy itself, so it is
    // switched off separately to keep it from running with unbound panels.
    if (!l.finish()) {
        refuse(l);
        fc->setEnabled(false);
    }
}

// Template for one coin effect: a 240 by 240 box at the centre with its picture loaded beneath.
// When refused, the copy stays as an empty object.
void buildCoinsEffect(GameObject& go) {
    RectTransform::of(&go)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
    UiLayout l = UiLayout::load(kCoinsLayout, &go);
    if (!l.finish()) refuse(l);
}

void buildLoginBonus(GameObject* area) {
    UiLayout l = UiLayout::load(kBonusLayout, area);
    GameObject* root = l.root();
    if (!root) return refuse(l);
    auto* pop = root->AddComponent<DailyBonusUiController>();
    const std::vector<int>& amounts = RewardsFileReader::get().loginDays;
    pop->RewardAmount = amounts;
    // Must match the template name registered in buildRewardPanels.
    pop->CoinsEffect = "CoinsEffect";
    pop->CoinSound = ClipLibrary::get("coin");
    l.bind("BonusCard/RewardReceivePanel", pop->RewardReceivePanel);
    l.bind("BonusCard/RewardReceivePanel/ReceiveCard/RewardRemainingText",
           pop->RewardRemainingText);
    Ref<DailyBonusUiController> ref(pop);
    // One collect method per day, in calendar order, so entry i belongs to the button Day(i + 1).
    void (DailyBonusUiController::*days[7])() = {&DailyBonusUiController::RewardCollected_Day1,
                                                 &DailyBonusUiController::RewardCollected_Day2,
                                                 &DailyBonusUiController::RewardCollected_Day3,
                                                 &DailyBonusUiController::RewardCollected_Day4,
                                                 &DailyBonusUiController::RewardCollected_Day5,
                                                 &DailyBonusUiController::RewardCollected_Day6,
                                                 &DailyBonusUiController::RewardCollected_Day7};
    for (int i = 0; i < 7; ++i) {
        const std::string path = "BonusCard/Days/Day" + std::to_string(i + 1);
        // Pushed without a test, so that index i stays day i + 1 even if a lookup gives null.
        pop->RewardImages.push_back(l.get<UIButton>(path));
        auto fn = days[i];
        // A configured list shorter than seven days gives 0 coins in the message instead of
        // reading past its end.
        const int amount = size_t(i) < amounts.size() ? amounts[size_t(i)] : 0;
        // The next day's number, wrapping after a week: i = 0 gives 2, and i = 6 gives 7 % 7 + 1 =
        // 1.
        const int next = (i + 1) % 7 + 1;
        // Collects first, then writes the message, then shows the panel, so the panel opens with
        // the text of the day just pressed.
        l.onClick(path, [ref, fn, amount, next] {
            if (!ref) return;
            (ref.get()->*fn)();
            if (ref->RewardRemainingText)
                ref->RewardRemainingText->text = "You have got " + std::to_string(amount) +
                                                 " coins.\nCome back tomorrow for day " +
                                                 std::to_string(next) + ".";
            ref->ActiveRewardReceivePanel();
        });
    }
    l.onClick("BonusCard/BonusClose", [ref] {
        if (!ref) return;
        click();
        ref->ClosePress();
    });
    l.onClick("BonusCard/RewardReceivePanel/ReceiveCard/ReceiveOk", pop,
              &DailyBonusUiController::DeactiveRewardReceivePanel);
    if (!l.finish()) return refuse(l);
    // Made only once the calendar is accepted. It sits beside the calendar, not inside it, so
    // hiding the calendar does not switch the checker off.
    GameObject* checker = GameObject::Create("CheckDailyBonuns");
    checker->transform()->SetParent(area->transform(), false);
    auto* check = checker->AddComponent<CheckDailyBonuns>();
    check->DailyBonus = root;
    check->refDailyBonusUIController = pop;
    pop->refCheckDailyBonus = check;
}

}  // namespace

void buildRewardPanels(GameObject* area, MainMenuUIController* menu) {
    // The timers live for the run; a later menu finds the first ones (its own copies, made
    // before the scene wakes, remove themselves).
    DailySpinManager* timer = DailySpinManager::Instance();
    if (!timer) {
        GameObject* timers = GameObject::Create("DailySpinManager");
        timer = timers->AddComponent<DailySpinManager>();
        timers->AddComponent<SpinstoreManager>();
    }
    World& w = World::current();
    w.registerTemplate("FreeCashPanel", buildFreeCash);
    w.registerTemplate("CoinsEffect", buildCoinsEffect);
    // The timers and templates above are set up even without an area; only the panels need one.
    if (!area) return;
    buildSpin(area, menu);
    buildLoginBonus(area);
    if (!menu) return;
    menu->freeCashPanel = "FreeCashPanel";
    Transform* badge = menu->transform()->Find("SideLeft/DailySpinButton/FreeSpinBadge");
    // Set on each build because the timer outlives the menu: it must point at the new menu's
    // badge, or at null when there is none.
    timer->DailySpinObj = badge ? badge->gameObject() : nullptr;
}

// Gathers the faults of all five files in one list instead of stopping at the first bad one.
std::vector<std::string> checkRewardLayouts() {
    std::vector<std::string> out;
    for (const char* f : {kSpinLayout, kSegmentLayout, kFreeCashLayout, kBonusLayout, kCoinsLayout})
        for (const UiLayoutError& e : UiLayout::check(f)) out.push_back(e.toString());
    return out;
}

}  // namespace dm
