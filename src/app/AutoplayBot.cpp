#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ads/IntegrationManager.h"
#include "battle/AirStrikeController.h"
#include "battle/AirStrikePositionHandler.h"
#include "battle/GameSceneController.h"
#include "battle/LevelDescriptionPanel.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "hud/BattleControls.h"
#include "hud/UIController.h"
#include "infantry/DamageManagercs.h"
#include "infantry/EnemyBehavior.h"
#include "infantry/EnemyHealth.h"
#include "platform/ads/AdNetworks.h"
#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiSystem.h"
#include "player/AllGameControllers.h"
#include "player/MouseLooking.h"
#include "player/MouseLookingMachine.h"
#include "player/MouseLookingMachineTovik.h"
#include "player/PlayerAnimationHandler.h"
#include "player/WeaponController.h"
#include "store/StoreManager.h"
#include "vehicles/SuicideBomberHandler.h"

namespace dm {
using namespace eng;

namespace {

constexpr float kTurnRate = 110.f;  // degrees per second, like a quick thumb
constexpr float kOnTarget = 2.5f;   // degrees of aim error at which the bot fires

constexpr int kMostContinues = 3;  // continue offers taken in one battle

// True when a button of that name is shown and can be pressed.
bool interactableNamed(const std::string& name) {
    return !UiSystem::get()
                .findButtons([&](const UIButton& b) {
                    return b.IsInteractable() && b.gameObject()->activeInHierarchy() &&
                           b.gameObject()->name == name;
                })
                .empty();
}

float wrap180(float a) {
    a = std::fmod(a + 180.f, 360.f);
    if (a < 0) a += 360.f;
    return a - 180.f;
}

float approach(float from, float to, float step) {
    float d = to - from;
    if (std::fabs(d) <= step) return to;
    return from + (d > 0 ? step : -step);
}

EnemyHealth* healthOf(GameObject* g) {
    if (auto* h = g->GetComponent<EnemyHealth>()) return h;
    return g->GetComponentInParent<EnemyHealth>();
}

// True for an enemy still worth a shot: a living EnemyHealth, an older soldier's hit points,
// or a bomber that has not gone off.
bool livingEnemy(GameObject* g) {
    if (EnemyHealth* h = healthOf(g)) return !h->isDied();
    if (const auto* bomber = g->GetComponentInParent<SuicideBomberHandler>()) return !bomber->isDie;
    const DamageManagercs* older = g->GetComponent<DamageManagercs>();
    return older && older->HP > 0.f;
}

// A soldier on foot (the kind a grenade is for), as opposed to a vehicle.
bool onFoot(GameObject* g) {
    if (EnemyHealth* h = healthOf(g)) return h->selectedType == EnemyHealth::enemyType::character;
    return g->GetComponent<DamageManagercs>() != nullptr;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The living enemies of the field, each once (an enemy's tagged parts share its root).
std::vector<GameObject*> livingEnemies() {
    std::vector<GameObject*> out;
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tags::Enemy)) {
        if (!livingEnemy(g)) continue;
        GameObject* root = g->transform()->root()->gameObject();
        if (std::find(out.begin(), out.end(), root) == out.end()) out.push_back(root);
    }
    return out;
}

// The aim of the controller in use: the turret's, a mounted machine's or the character's.
// They share the same angles, so the bot turns each the same way.
struct AimAxes {
    Transform* pivot = nullptr;  // where the angles are measured from
    float* rotationX = nullptr;
    float* rotationY = nullptr;
    float* rotationXtemp = nullptr;
    float* rotationYtemp = nullptr;
    float minimumX = -360.f, maximumX = 360.f;
    glm::quat originalRotation{1.f, 0.f, 0.f, 0.f};
    explicit operator bool() const { return pivot != nullptr; }
};

template <class Aim>
AimAxes axesOf(Aim* a) {
    return {a->transform(),    &a->rotationX, &a->rotationY, &a->rotationXtemp,
            &a->rotationYtemp, a->minimumX,   a->maximumX,   a->originalRotation};
}

AimAxes currentAim(GameSceneController* gsc, UIController* ui) {
    AllGameControllers* all = ui->refAllGameControllers.get();
    const int id = all ? all->currentcontrollerId : 1;
    if (all && id != 1 && id >= 0 && size_t(id) < all->allControllers.size())
        if (WeaponController* c = all->allControllers[size_t(id)].get()) {
            if (auto* m = c->GetComponent<MouseLooking>()) {
                AimAxes a = axesOf(m);
                if (Transform* head = m->root.get()) a.pivot = head;  // the camera's tilt
                return a;
            }
            if (auto* m = c->gameObject()->GetComponentInChildren<MouseLookingMachine>())
                return axesOf(m);
        }
    if (MouseLookingMachineTovik* t = gsc->WeaponController_.get()) return axesOf(t);
    return {};
}

// Yaw and pitch (degrees) from a point to a target, yaw relative to a base yaw.
glm::vec2 anglesTo(const glm::vec3& from, const glm::vec3& to, float baseYaw) {
    glm::vec3 d = to - from;
    float yaw = glm::degrees(std::atan2(d.x, d.z)) - baseYaw;
    float pitch = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    return {wrap180(yaw), pitch};
}

}  // namespace

AutoplayBot* AutoplayBot::install(bool quitAfterBattle) {
    if (AutoplayBot* b = find()) return b;
    GameObject* go = GameObject::Create("Autoplay");
    DontDestroyOnLoad(go);
    auto* b = go->AddComponent<AutoplayBot>();
    b->quitAfterBattle = quitAfterBattle;
    return b;
}

AutoplayBot* AutoplayBot::find() {
    return FindObjectOfType<AutoplayBot>(true);
}

void AutoplayBot::tapNamed(const std::string& name) {
    if (Time::unscaledTime() - lastTap_ < 0.5f) return;
    UiSystem& ui = UiSystem::get();
    auto buttons = ui.findButtons(
        [&](const UIButton& b) { return b.IsInteractable() && b.gameObject()->name == name; });
    if (buttons.empty()) return;
    lastTap_ = Time::unscaledTime();
    ui.tap(buttons[0]);
}

void AutoplayBot::Update() {
    const std::string& scene = World::current().activeSceneName();
    if (scene == scenes::Drenmoor) {
        sawBattle_ = true;
        if (!inBattle_) {
            // A new battle: the health samples of the last one do not count.
            inBattle_ = true;
            std::fill(std::begin(healthAt_), std::end(healthAt_), 0.f);
            lastSample_ = -100.f;
            continuesTaken_ = 0;
        }
        if (GameController::Instance()->gameSceneController.get()) playedBattle_ = true;
        menuFrames_ = 0;
        menuSince_ = -1.f;
        playBattle();
        return;
    }
    inBattle_ = false;
    if (menusByCampaign) return;
    if (playWeaponScreen()) return;
    // Back from a won battle: read the result for a few seconds, then go on from the
    // complete panel as a player would.
    if (scene == scenes::MainMenu) {
        if (menuSince_ < 0.f) menuSince_ = Time::unscaledTime();
        if (Time::unscaledTime() - menuSince_ > 4.f) tapNamed("NextButton");
    }
    if (scene == scenes::MainMenu && sawBattle_ && quitAfterBattle && ++menuFrames_ > 5) {
        if (!playedBattle_) Log::error("autoplay: the level was refused, no battle was played");
        Application::Quit(playedBattle_ ? 0 : 1);
    }
}

void AutoplayBot::answerContinueOffer() {
    // The video plays to its end: closing it early would forfeit the continue.
    if (eng::ads::AdScreen::get().showing()) return;
    if (interactableNamed("TapToContinue")) {
        tapNamed("TapToContinue");
        return;
    }
    // Only with a video to watch: without one the offer is left to run out. A battle that is
    // lost again and again ends after a few continues.
    IntegrationManager* ads = IntegrationManager::Instance();
    if (continuesTaken_ < kMostContinues && ads && ads->HasRewardedVideo() &&
        interactableNamed("WatchVideo") && Time::unscaledTime() - lastTap_ >= 0.5f) {
        ++continuesTaken_;
        tapNamed("WatchVideo");
    }
}

void AutoplayBot::playBattle() {
    GameSceneController* gsc = GameController::Instance()->gameSceneController.get();
    // The bot reads the HUD as a player sees the screen and acts through its controls.
    if (!hud_ || !hud_->gameObject()->activeInHierarchy()) hud_ = FindObjectOfType<UIController>();
    UIController* ui = hud_.get();
    if (!gsc || !ui) return;
    BattleControls& controls = *ui;
    float now = Time::unscaledTime();

    if (gsc->isGameOver || gsc->isGameCompleted) {
        if (ui->isFire) controls.fire(Trigger::Release);
        if (gsc->isGameOver && !gsc->isGameCompleted) answerContinueOffer();
        return;
    }
    if (!gsc->isGameStarted) {
        // Read the briefing for a moment, then press its start button.
        if (ui->descriptionPanel && ui->descriptionPanel->gameObject()->activeInHierarchy()) {
            if (startDelay_ < 0) startDelay_ = now + 1.0f;
            if (now >= startDelay_) {
                tapNamed("StartButton");
                if (now >= startDelay_ + 2.f) controls.start();
            }
        } else if (ui->introPanel && ui->introPanel->activeInHierarchy()) {
            controls.skipIntro();
        }
        return;
    }
    startDelay_ = -1.f;
    // Anything that stopped the clock while playing (a tutorial card, a pop-up) is closed.
    if (Time::timeScale() == 0.f) {
        if (ui->storePopUpUI && ui->storePopUpUI->activeInHierarchy()) ui->storePopUpCancel(0);
        for (const char* n : {"TutorialOk", "TutorialButton", "GiftOk", "ResumeButton"})
            tapNamed(n);
        return;
    }

    const AimAxes aim = currentAim(gsc, ui);
    if (!aim) return;
    Transform* pivot = aim.pivot;
    float baseYaw = Transform::quatToEuler(aim.originalRotation).y;
    StoreManager* store = GameController::Instance()->storeManager.get();

    // Choose the target: the nearest living enemy within the current position's yaw limits.
    GameObject* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    int outside = 0;
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tags::Enemy)) {
        if (!livingEnemy(g)) continue;
        glm::vec3 p = g->transform()->position();
        glm::vec2 a = anglesTo(pivot->position(), p, baseYaw);
        float dist = glm::length(p - pivot->position());
        if (a.x < aim.minimumX || a.x > aim.maximumX) {
            ++outside;
            continue;
        }
        if (dist < bestDist) {
            bestDist = dist;
            best = g;
        }
    }
    target_ = best;

    // No one to shoot from here but enemies elsewhere: move to the position that sees most.
    if (!best && outside > 0 && now - lastMove_ > 4.f) {
        lastMove_ = now;
        int bestPos = gsc->CurrentPlayerPos, bestCount = 0;
        for (const FiringPositionRow& row : kFiringPositions) {
            GameObject* spot = gsc->positionObject(row.position).get();
            size_t li = size_t(row.limits);
            if (!spot || li >= gsc->MinimunX.size() || li >= gsc->MaximumX.size()) continue;
            int count = 0;
            for (GameObject* g : GameObject::FindGameObjectsWithTag(tags::Enemy)) {
                if (!livingEnemy(g)) continue;
                glm::vec2 a =
                    anglesTo(spot->transform()->position() +
                                 (pivot->position() - gsc->CurrentPlayer->transform()->position()),
                             g->transform()->position(), baseYaw);
                if (a.x >= gsc->MinimunX[li] && a.x <= gsc->MaximumX[li]) ++count;
            }
            if (count > bestCount) {
                bestCount = count;
                bestPos = row.value();
            }
        }
        if (bestPos != gsc->CurrentPlayerPos) controls.changePosition(FiringPosition(bestPos));
    }

    // Repair the bases when they are low and a tool kit is in stock.
    if (gsc->InitialHealth > 0 && gsc->PlayerHealth_ / gsc->InitialHealth < 0.45f && store &&
        store->GetMediPackCount() > 0 && now - lastMedi_ > 5.f) {
        lastMedi_ = now;
        controls.useKit(Kit::MediPack);
    }

    useSupport(gsc, ui, now);

    if (!best) {
        if (ui->isFire) controls.fire(Trigger::Release);
        return;
    }
    glm::vec3 tp = best->transform()->position() + glm::vec3(0, 0.9f, 0);
    glm::vec2 want = anglesTo(pivot->position(), tp, baseYaw);
    float step = kTurnRate * Time::deltaTime();
    *aim.rotationX = approach(*aim.rotationX, want.x, step);
    *aim.rotationY = approach(*aim.rotationY, want.y, step);
    *aim.rotationXtemp = *aim.rotationX;
    *aim.rotationYtemp = *aim.rotationY;
    bool onTarget = std::fabs(*aim.rotationX - want.x) < kOnTarget &&
                    std::fabs(*aim.rotationY - want.y) < kOnTarget;

    // Keep the gun from overheating: let it cool once the gauge runs low.
    float heat = ui->ref_machineGunHeater ? ui->gunCharge : 1.f;
    if (heat < 0.08f) cooling_ = true;
    if (heat > 0.6f) cooling_ = false;
    bool wantFire = onTarget && !cooling_;
    if (wantFire && !ui->isFire) controls.fire(Trigger::Press);
    if (!wantFire && ui->isFire) controls.fire(Trigger::Release);

    // Rockets for armour, while the stock lasts.
    EnemyHealth* h = healthOf(best);
    bool armoured = h && h->selectedType != EnemyHealth::enemyType::character;
    if (armoured && onTarget && store && store->GetMissileCount() > 0 && now - lastRocket_ > 2.f) {
        lastRocket_ = now;
        controls.fire(Trigger::Rocket);
    }
}

void AutoplayBot::useSupport(GameSceneController* gsc, UIController* ui, float now) {
    BattleControls& controls = *ui;
    StoreManager* store = GameController::Instance()->storeManager.get();
    const std::vector<GameObject*> enemies = livingEnemies();
    std::vector<SuicideBomberHandler*> bombers;
    for (SuicideBomberHandler* b : FindObjectsOfType<SuicideBomberHandler>())
        if (!b->isDie) bombers.push_back(b);

    // Air strike: the zone of the current firing position holds a crowd, armour or a bomber
    // (a vehicle counts as two, a bomber, which hurts every base, as four).
    AirStrikeController* strike = GameController::Instance()->airStrikeController.get();
    if (strike && store && store->GetAirStrikeCount() > 0 && now - lastStrike_ > 6.f) {
        const int pos = gsc->CurrentPlayerPos;
        AirStrikePositionHandler* zone = pos == 1    ? strike->leftPosition.get()
                                         : pos == -1 ? strike->rightPosition.get()
                                                     : strike->centerPosition.get();
        if (zone) {
            const glm::vec3 c = zone->transform()->position();
            int weight = 0;
            for (GameObject* e : enemies)
                if (flatDistance(e->transform()->position(), c) <= zone->radius)
                    weight += onFoot(e) ? 1 : 2;
            for (SuicideBomberHandler* b : bombers)
                if (flatDistance(b->transform()->position(), c) <= zone->radius) weight += 4;
            if (weight >= 5) {
                lastStrike_ = now;
                controls.useKit(Kit::AirStrike);
            }
        }
    }

    // Grenade: three or more soldiers bunched together where a throw lands, some 10 to 40 m
    // out along the character's throwing line (its forward, a little to the right).
    if (ui->gernadesVal > 0 && ui->playerAnimator && now - lastGrenade_ > 3.f) {
        const Transform* thrower = ui->playerAnimator->transform();
        glm::vec3 line = thrower->forward() + 0.28f * thrower->right();
        line.y = 0.f;
        if (glm::length(line) > 0.01f) {
            line = glm::normalize(line);
            const glm::vec3 from = thrower->position();
            for (GameObject* e : enemies) {
                if (!onFoot(e)) continue;
                glm::vec3 d = e->transform()->position() - from;
                d.y = 0.f;
                const float along = glm::dot(d, line);
                const float aside = glm::length(d - along * line);
                if (along < 10.f || along > 40.f || aside > 8.f) continue;
                int near = 0;
                for (GameObject* o : enemies)
                    if (onFoot(o) &&
                        flatDistance(o->transform()->position(), e->transform()->position()) <= 8.f)
                        ++near;
                if (near >= 3) {
                    lastGrenade_ = now;
                    controls.useKit(Kit::Grenade);
                    break;
                }
            }
        }
    }

    // Armour: the bases lost a tenth of their health within five seconds (or stand below
    // half and are still being hit) and the shield is not up yet.
    if (now - lastSample_ >= 1.f) {
        lastSample_ = now;
        for (int i = 5; i > 0; --i) healthAt_[i] = healthAt_[i - 1];
        healthAt_[0] = gsc->PlayerHealth_;
        if (healthAt_[5] == 0.f)
            std::fill(std::begin(healthAt_), std::end(healthAt_), healthAt_[0]);
    }
    const float lost = healthAt_[5] - gsc->PlayerHealth_;
    const bool shieldUp = gsc->shieldObj && gsc->shieldObj->activeInHierarchy();
    if (ui->playerArmourButton && ui->playerArmourButton->activeInHierarchy() && !shieldUp &&
        gsc->InitialHealth > 0.f && now - lastArmour_ > 5.f &&
        (lost >= 0.1f * gsc->InitialHealth ||
         (lost > 0.f && gsc->PlayerHealth_ < 0.5f * gsc->InitialHealth))) {
        lastArmour_ = now;
        controls.useKit(Kit::Armour);
    }

    // Silencer: two or more patrols close enough to hear the gun but not yet in range to
    // engage; while the gun is silenced its fire does not draw them in. It costs a missile,
    // so one is kept back for armour.
    if (ui->isFire && !ui->IsSilencer && store && store->GetMissileCount() >= 2 &&
        now - lastSilencer_ > 16.f && gsc->CurrentPlayer) {
        const glm::vec3 me = gsc->CurrentPlayer->transform()->position();
        int listening = 0;
        for (EnemyBehavior* p : FindObjectsOfType<EnemyBehavior>()) {
            if (p->IsDied) continue;
            const float d = glm::distance(p->transform()->position(), me);
            if (d > p->attackDistance && d <= p->hearingDistance) ++listening;
        }
        if (listening >= 2) {
            lastSilencer_ = now;
            tapNamed("SilencerBtn");
        }
    }
}

}  // namespace dm
