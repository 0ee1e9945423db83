#include "scenes/BattleScene.h"

#include <algorithm>
#include <cmath>

#include "battle/AirStrikeController.h"
#include "battle/AirStrikePositionHandler.h"
#include "battle/BaseDamageHandler.h"
#include "battle/EnvironmentHandler.h"
#include "battle/GameSceneController.h"
#include "battle/LevelBuilder.h"
#include "battle/LevelCheck.h"
#include "battle/LevelManager.h"
#include "battle/ShowGameStatus.h"
#include "content/GameVoiceSets.h"
#include "core/GameController.h"
#include "core/SoundController.h"
#include "hud/HitFeedback.h"
#include "hud/ObjectEnabler.h"
#include "hud/PopUpPoints.h"
#include "hud/UIController.h"
#include "infantry/DamageSideDetection.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/os/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/TweenFOV.h"
#include "player/AllGameControllers.h"
#include "player/MouseLookingMachineTovik.h"
#include "player/PlayerHealth.h"
#include "player/PlayerTankStartingPos.h"
#include "scenes/Battlefield.h"
#include "scenes/LevelProps.h"
#include "scenes/UiBuilder.h"

#include "core/Names.h"
#include "prefabs/EnemyPrefabs.h"
#include "prefabs/HudPrefabs.h"
#include "prefabs/PlayerPrefabs.h"
#include "scenes/BattleHud.h"

namespace dm {

using eng::GameObject;

namespace {

// Shows why a level was refused and goes back to the menu a moment later.
class LevelRefusal : public eng::Behaviour {
  public:
    float shownFor = 3.f;  // real seconds the message stays up
    void Update() override {
        shownFor -= eng::Time::unscaledDeltaTime();
        if (shownFor <= 0.f && !leaving_) {
            leaving_ = true;
            eng::World::current().loadScene(scenes::MainMenu);
        }
    }

  private:
    bool leaving_ = false;
};

void refuseLevel(const std::vector<std::string>& faults) {
    std::string text = "This level cannot be played:";
    for (size_t i = 0; i < faults.size(); ++i) {
        eng::Log::warn("battle: level refused: " + faults[i]);
        if (i < 6) text += "\n" + faults[i];
    }
    if (faults.size() > 6) text += "\n... and " + std::to_string(faults.size() - 6) + " more";
    GameObject* c = ui::canvas("LevelRefusedCanvas", 50);
    ui::image(c, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1700, 700}, "",
              glm::vec4(0.08f, 0.08f, 0.1f, 0.9f));
    auto* t = ui::text(c, "Message", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1600, 620}, text, 34,
                       glm::vec4(1.f, 0.85f, 0.7f, 1.f));
    t->bestFit = true;
    c->AddComponent<LevelRefusal>();
    // A camera so the window shows the message over a clear sky.
    GameObject* cam = GameObject::Create("RefusalCamera");
    cam->tag = tags::MainCamera;
    cam->AddComponent<eng::Camera>();
    cam->AddComponent<eng::AudioListener>();
}

// The firing position object of a point (a plain object at the point, unrotated).
GameObject* firingPosition(LevelBuilder& b, const std::string& point, const char* name) {
    GameObject* go = GameObject::Create(name);
    if (eng::Transform* t = b.point(point)) go->transform()->setPosition(t->position());
    return go;
}

AirStrikeController* buildAirStrike(LevelBuilder& b, const LevelFile& f) {
    GameObject* go = GameObject::Create("AirStrikeController");
    auto* strike = go->AddComponent<AirStrikeController>();
    for (const std::string& p : f.scene.airStrikeTargets)
        if (eng::Transform* t = b.point(p)) strike->targets.emplace_back(t);
    auto zone = [&](const ZoneDef& z, const char* name) {
        GameObject* zo = GameObject::Create(name);
        zo->transform()->SetParent(go->transform(), false);
        if (eng::Transform* t = b.point(z.point)) zo->transform()->setPosition(t->position());
        auto* h = zo->AddComponent<AirStrikePositionHandler>();
        h->radius = z.radius;
        return h;
    };
    strike->centerPosition = zone(f.scene.centerZone, "CenterZone");
    strike->leftPosition = zone(f.scene.leftZone, "LeftZone");
    strike->rightPosition = zone(f.scene.rightZone, "RightZone");
    strike->blast = "explosion_big";
    strike->airStrikeSound = eng::ClipLibrary::get(clips::air_strike);
    // The planes cross the field from west to east over the middle of the zones, low
    // enough to be seen from the towers.
    strike->airStrikeParent = "air_strike_planes";
    strike->planesPosition = {-120.f, 20.f, 90.f};
    strike->planesEuler = {0.f, 90.f, 0.f};
    return strike;
}

// A camera at the centre position for a scene without the player's rig.
GameObject* standInPlayer(const glm::vec3& at) {
    GameObject* stand = GameObject::Create("PlayerStand");
    GameObject* cam = GameObject::Create("BattleCamera");
    cam->transform()->SetParent(stand->transform(), false);
    cam->transform()->setLocalPosition({0, 1.6f, -1.f});
    cam->transform()->setLocalEulerAngles({8, 0, 0});
    cam->tag = tags::MainCamera;
    cam->AddComponent<eng::Camera>()->fieldOfView = 50.f;
    cam->AddComponent<eng::AudioListener>();
    stand->transform()->setPosition(at);
    return stand;
}

void wireController(GameSceneController* gsc, LevelBuilder& b, const LevelFile& f,
                    const BattlefieldParts& field, const PlayerRig& rig) {
    for (const FiringPositionRow& row : kFiringPositions)
        gsc->positionObject(row.position) =
            firingPosition(b, f.scene.pointOf(row.position), row.object);
    // The rig, and a vehicle of the player's if a level brings one, start at the centre.
    if (gsc->CenterPosition) gsc->CenterPosition->AddComponent<PlayerTankStartingPos>();
    gsc->MinimunX = f.scene.MinimunX;
    gsc->MaximumX = f.scene.MaximumX;
    for (const std::string& p : f.scene.bomberStarts)
        if (eng::Transform* t = b.point(p)) gsc->startingPositions.emplace_back(t);
    for (const std::string& p : f.scene.bomberDestinations)
        if (eng::Transform* t = b.point(p)) gsc->destinationsPositions.emplace_back(t);
    gsc->shieldObj = field.shield;
    gsc->LevelUpPlayer = field.levelUpPlayer;
    gsc->CompleteSound = eng::ClipLibrary::get(clips::level_complete);
    gsc->FailedSound = eng::ClipLibrary::get(clips::level_fail);
    gsc->playerHitSound = eng::ClipLibrary::get(clips::base_hit);
    gsc->baseEnableSound = {eng::ClipLibrary::get(clips::shield_on)};
    gsc->baseDisableSound = {eng::ClipLibrary::get(clips::shield_off)};
    gsc->bomberDieSound = eng::ClipLibrary::get(clips::explosion_big);
    gsc->bomberAlertSound = eng::ClipLibrary::get(clips::bomb_beep);
    gsc->bomber = "bomber";
    gsc->DummyManager = GameObject::Create("DummyManager");
    gsc->CurrentPlayer = rig.root;
    // The aiming of the machine gun and of the rocket launcher, and the zoom, from the rig.
    gsc->WeaponController_ = rig.gunAim;
    gsc->RocketLauncher = rig.rocketAim;
    gsc->cameraTween = rig.zoom;
}

// Zones on the ground in front of each firing position: a soldier closing in on one makes
// that position's button blink (unless the player stands there).
constexpr float kSideZoneReach = 25.f;   // metres from the position along the way it faces
constexpr float kSideZoneRadius = 12.f;  // metres

void placeSideDetectors(GameSceneController* gsc) {
    for (const FiringPositionRow& row : kFiringPositions) {
        GameObject* position = gsc->positionObject(row.position).get();
        if (!position) continue;
        const float yaw = glm::radians(row.yaw);
        glm::vec3 at = position->transform()->position() +
                       kSideZoneReach * glm::vec3(std::sin(yaw), 0.f, std::cos(yaw));
        at.y = 0.f;
        GameObject* zone = GameObject::Create(row.hitName);
        zone->transform()->setPosition(at);
        auto* shape = zone->AddComponent<eng::SphereCollider>();
        shape->setRadius(kSideZoneRadius);
        shape->setIsTrigger(true);
        zone->AddComponent<DamageSideDetection>();
    }
}

// What lets the field's trigger zones notice the player: a small trigger riding on the
// player's rig (or stand-in), tagged as the player. Shots pass through triggers.
void placePlayerPresence(GameObject* player) {
    if (!player) return;
    GameObject* presence = GameObject::Create("PlayerPresence");
    presence->tag = tags::Player;
    presence->transform()->SetParent(player->transform(), false);
    auto* shape = presence->AddComponent<eng::SphereCollider>();
    shape->setRadius(0.5f);
    shape->setIsTrigger(true);
    auto* body = presence->AddComponent<eng::Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
}

// Zones at the side positions: the first arrival at each raises a message, and the left one
// also brings up the hint card about blinking positions.
constexpr float kFieldZoneRadius = 2.f;  // metres around the position

void placeFieldZones(GameSceneController* gsc, GameObject* hudRoot) {
    struct Zone {
        FiringPosition at;
        const char* msg;  // empty: the checkpoint praise
        bool revealsHint;
    };
    const Zone zones[] = {{FiringPosition::Left, "", true},
                          {FiringPosition::Right, "Hold the right flank!!!", false}};
    eng::Transform* hint = hudRoot ? hudRoot->transform()->Find("FlankHint") : nullptr;
    for (const Zone& z : zones) {
        GameObject* position = gsc->positionObject(z.at).get();
        if (!position) continue;
        GameObject* zone = GameObject::Create(std::string("PopUpZone") + rowOf(z.at).label);
        zone->transform()->setPosition(position->transform()->position());
        auto* shape = zone->AddComponent<eng::SphereCollider>();
        shape->setRadius(kFieldZoneRadius);
        shape->setIsTrigger(true);
        zone->AddComponent<PopUpPoints>()->msg = z.msg;
        if (z.revealsHint && hint)
            zone->AddComponent<ObjectEnabler>()->objToShow = {hint->gameObject()};
    }
}

// The player character's voice lines: male at the centre, female at the sides.
void placeVoices() {
    GameObject* go = GameObject::Create("Soundhandler");
    auto* source = go->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    auto* voices = go->AddComponent<Soundhandler>();
    for (const std::string& c : voice::maleLines())
        voices->maleVoices.push_back(eng::ClipLibrary::get(c));
    for (const std::string& c : voice::femaleLines())
        voices->femaleVoices.push_back(eng::ClipLibrary::get(c));
    voices->audioSourceForVoices = source;
    voices->btn_click = eng::ClipLibrary::get(clips::button_click);
    voices->enemyDie = eng::ClipLibrary::get(clips::soldier_die_1);
}

}  // namespace

void registerBattleTemplates(eng::TemplateRegistry& r) {
    if (!r.has("hit_flash")) registerHudTemplates(r);
    if (r.has("wave_soldier") && r.has("bullet_normal")) return;
    registerEnemyTemplates(r);
    registerPlayerTemplates(r);
}

std::vector<std::string> checkLevelFileForBattle(const LevelFile& file, const std::string& name,
                                                 eng::TemplateRegistry& templates, int mission,
                                                 int level) {
    registerBattleTemplates(templates);
    return LevelCheck::check(
        file, name, [&templates](const std::string& t) { return templates.has(t); }, mission,
        level);
}

std::vector<std::string> checkLevelFileForBattle(const LevelFile& file, const std::string& name) {
    eng::TemplateRegistry templates;
    return checkLevelFileForBattle(file, name, templates);
}

void buildBattleScene() {
    eng::NavigationWorld& nav = eng::NavigationWorld::get();
    eng::TemplateRegistry& templates = eng::World::current().templates();
    registerBattleTemplates(templates);
    GameController* gc = GameController::Instance();
    const int mission = gc->SelectedMission;
    const int level = std::min(gc->SelectedLevel, 15);

    // The level file: a fault in it or in the selected level refuses the battle.
    const std::string path = LevelFileReader::defaultPath();
    std::vector<std::string> faults;
    const LevelFile file = LevelFileReader::read(path, &faults);
    if (faults.empty()) faults = checkLevelFileForBattle(file, path, templates, mission, level);
    // The HUD's layout files: a fault in them refuses the battle before anything is built.
    if (faults.empty()) faults = checkBattleHudLayout();
    if (!faults.empty()) {
        refuseLevel(faults);
        return;
    }
    const LevelDef& def = file.missions[size_t(mission) - 1].levels[size_t(level) - 1];

    BattlefieldParts field = Battlefield::build(file, def.bases, mission, level);
    Battlefield::wireEnvironment(
        *GameObject::Create("EnvironmentHandler")->AddComponent<EnvironmentHandler>(), field,
        mission);
    Battlefield::buildObstacles(file, def);
    LevelBuilder builder(file);
    for (const auto& [name, base] : field.bases) builder.addBase(name, base);
    builder.setAirStrike(buildAirStrike(builder, file));

    PlayerRig rig = buildPlayerRig();
    // A hurt player sees the screen flash red.
    if (rig.root)
        if (auto* body = rig.root->GetComponentInChildren<PlayerHealth>(true))
            body->painFadeObject = "hit_flash";
    // The sights stay hidden behind the briefing; the battle shows them when it starts.
    if (rig.controllers) rig.controllers->HideCrossHair();
    if (!rig.root) {
        eng::Transform* centre = builder.point(file.scene.centerPosition);
        rig.root = standInPlayer(centre ? centre->position() : glm::vec3(0, 6, 11));
    }
    GameObject* hudRoot = buildBattleHud(&faults);
    if (!hudRoot) {
        // A layout that passed the check but could not be bound: no battle without its HUD.
        refuseLevel(faults);
        return;
    }
    builder.buildMissions(mission, level);

    // What the enemies' bars and markers turn to face: a point on the battle camera.
    if (GameObject* cam = GameObject::FindWithTag(tags::MainCamera)) {
        GameObject* look = GameObject::Create("BarToLook");
        look->tag = tags::BarToLook;
        look->transform()->SetParent(cam->transform(), false);
    }

    GameObject* host = GameObject::Create("GameSceneController");
    auto* music = host->AddComponent<eng::AudioSource>();
    music->isMusic = false;
    auto* gsc = host->AddComponent<GameSceneController>();
    wireController(gsc, builder, file, field, rig);
    // The level's own pieces: its intro (shown by the battle controller) and its lookout.
    eng::Transform* watched = nullptr;
    if (!def.bases.empty())
        if (auto it = field.bases.find(def.bases[0]); it != field.bases.end() && it->second)
            watched = it->second->transform();
    gsc->introSceneObject = buildLevelIntro(builder, def, watched);
    buildAlertSentinel(builder, def);
    if (UIController* hud = hudRoot->GetComponent<UIController>()) {
        // The zoom while firing is the rig's camera tween, which the positions retune.
        if (!hud->refTweenFOV) hud->refTweenFOV = rig.zoom;
        if (!gsc->cameraTween) gsc->cameraTween = hud->refTweenFOV;
    }
    host->AddComponent<ShowGameStatus>();
    host->AddComponent<LevelManager>();
    placeSideDetectors(gsc);
    placeVoices();
    // Hit markers on the enemies the player strikes, points rising from his kills.
    GameObject::Create("HitFeedback")->AddComponent<HitFeedback>();
    placePlayerPresence(gsc->CurrentPlayer.get());
    placeFieldZones(gsc, hudRoot);

    // Each level's battlefield keeps its mesh between runs; a changed layout builds it anew.
    nav.cacheName = "battle-m" + std::to_string(mission) + "-l" + std::to_string(level);
    std::string error;
    if (!nav.build(&error)) eng::Log::warn("battle: no navigation mesh: " + error);
}

}  // namespace dm
