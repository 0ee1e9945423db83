#include "prefabs/EnemyPrefabs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ParticlePresets.h"
#include "content/ProceduralClips.h"
#include "core/Names.h"
#include "infantry/BaseEnemyAnimController.h"
#include "infantry/BattleRefs.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/DamageByEnemy.h"
#include "infantry/DamageManagercs.h"
#include "infantry/Enemy.h"
#include "infantry/EnemyBehavior.h"
#include "infantry/EnemyController.h"
#include "infantry/EnemyHealth.h"
#include "infantry/LookAtPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/kits/ParticleSystem.h"
#include "platform/kits/ProjectileDamage.h"
#include "platform/kits/ProjectileLauncher.h"
#include "platform/kits/WaypointMover.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/UIImage.h"
#include "player/Damage.h"
#include "player/TankWeaponController.h"
#include "prefabs/EffectsPrefabs.h"
#include "prefabs/EnemyBodies.h"
#include "prefabs/EnemyModels.h"
#include "scenes/SceneKit.h"
#include "vehicles/DisableParachut.h"
#include "vehicles/HeliAI.h"
#include "vehicles/HeliWeaponsController.h"
#include "vehicles/ParaDrop.h"
#include "vehicles/RotateTyres.h"
#include "vehicles/SuicideBomberAnimController.h"
#include "vehicles/SuicideBomberHandler.h"
#include "vehicles/TankAI.h"
#include "vehicles/VIPHeli.h"
#include "vehicles/WreckBurn.h"

namespace dm {

namespace {

using glm::vec3;
using models::MeshPtr;

// An empty child object at a local position and rotation.
eng::GameObject* child(eng::GameObject& parent, const std::string& name, const vec3& at,
                       const vec3& euler = vec3(0.f)) {
    return kit::node(&parent, name, at, euler);
}

// A child that draws a mesh.
eng::GameObject* part(eng::GameObject& parent, const std::string& name, const vec3& at,
                      const MeshPtr& mesh, const vec3& euler = vec3(0.f)) {
    return kit::part(&parent, name, mesh, glm::vec4(1.f), at, euler);
}

// Draws a mesh on the object itself.
void draw(eng::GameObject& go, const MeshPtr& mesh, float shadowRadius = 0.f) {
    auto* r = go.AddComponent<eng::MeshRenderer>();
    r->mesh = mesh;
    r->blobShadowRadius = shadowRadius;
}

// Gives a drawn part its coarser copies for beyond distances from the camera: far, and
// (when given) distant, farther still; a null mesh leaves that copy as it was.
eng::GameObject* coarserCopies(eng::GameObject* go, const MeshPtr& far, float farDistance,
                               const MeshPtr& distant = nullptr, float distantDistance = 0.f) {
    if (auto* r = go->GetComponent<eng::MeshRenderer>()) {
        if (far) {
            r->farMesh = far;
            r->farDistance = farDistance;
        }
        if (distant) {
            r->distantMesh = distant;
            r->distantDistance = distantDistance;
        }
    }
    return go;
}

eng::AudioSource* loopSound(eng::GameObject& go, const std::string& clip, float volume) {
    auto* src = go.AddComponent<eng::AudioSource>();
    src->clip = eng::ClipLibrary::get(clip);
    src->loop = true;
    src->volume = volume;
    src->spatialBlend = 1.f;
    src->maxDistance = 250.f;
    return src;
}

// The state machine of a wave soldier, driven by BaseEnemyAnimController's parameters.
std::shared_ptr<const eng::AnimatorController> soldierMachine() {
    static const std::shared_ptr<const eng::AnimatorController> machine = [] {
        auto m = std::make_shared<eng::AnimatorController>();
        using dm::ProceduralClips;
        m->addState("walk", ProceduralClips::soldier("walk"));
        m->addState("idle", ProceduralClips::soldier("idle"));
        m->addState("run", ProceduralClips::soldier("run"));
        m->addState("fire", ProceduralClips::soldier("fire"));
        m->addState("hit", ProceduralClips::soldier("hit"));
        m->addState("die", ProceduralClips::soldier("die"));
        m->setDefaultState("idle");
        for (const char* t : {"Die1", "Die2", "Die3", "Die4"})
            m->addAnyStateTransition("die").onTrigger(t).fade(0.15f);
        m->addTransition("idle", "walk").whenTrue("canWalk");
        m->addTransition("idle", "run").whenTrue("canRun");
        m->addTransition("walk", "run").whenTrue("canRun");
        for (const char* from : {"idle", "walk", "run"}) {
            m->addTransition(from, "fire").whenTrue("canFire");
            m->addTransition(from, "hit").whenTrue("Hit");
        }
        m->addTransition("fire", "hit").whenTrue("Hit").fade(0.1f);
        m->addTransition("hit", "fire").whenFalse("Hit").whenTrue("canFire").fade(0.1f);
        m->addTransition("hit", "walk").whenFalse("canFire").exitAt(1.f);
        return std::shared_ptr<const eng::AnimatorController>(std::move(m));
    }();
    return machine;
}

// The fire clip with a round on each recoil: the shooting animation fires the shots.
eng::AnimationClipPtr firingClip(const std::string& method) {
    auto clip = std::make_shared<eng::AnimationClip>(*ProceduralClips::soldier("fire"));
    clip->addEvent(0.2f, method);
    return clip;
}

// The patrol's machine, driven by EnemyBehavior's five booleans and three triggers.
std::shared_ptr<const eng::AnimatorController> patrolMachine() {
    static const std::shared_ptr<const eng::AnimatorController> machine = [] {
        auto m = std::make_shared<eng::AnimatorController>();
        m->addState("idle", ProceduralClips::soldier("idle"));
        m->addState("walk", ProceduralClips::soldier("walk"));
        m->addState("run", ProceduralClips::soldier("run"));
        m->addState("fire", firingClip("ShootRound"));
        m->addState("crouch", ProceduralClips::soldier("crouch"));
        m->addState("hit", ProceduralClips::soldier("hit"));
        m->addState("roll", ProceduralClips::soldier("run"), 1.6f);
        m->addState("die", ProceduralClips::soldier("die"));
        m->setDefaultState("idle");
        m->addAnyStateTransition("die").onTrigger("Die1").fade(0.15f);
        m->addAnyStateTransition("hit").onTrigger("Hit").fade(0.1f);
        m->addAnyStateTransition("roll").onTrigger("forwardRole").fade(0.1f);
        m->addTransition("hit", "idle").exitAt(1.f);
        m->addTransition("roll", "idle").exitAt(1.f);
        for (const char* from : {"idle", "walk", "run", "crouch"})
            m->addTransition(from, "fire").whenTrue("canFire").fade(0.1f);
        m->addTransition("fire", "idle").whenFalse("canFire").fade(0.15f);
        m->addTransition("idle", "crouch").whenTrue("canHide").fade(0.2f);
        m->addTransition("crouch", "idle").whenFalse("canHide").fade(0.2f);
        m->addTransition("idle", "run").whenTrue("canRun");
        m->addTransition("walk", "run").whenTrue("canRun");
        m->addTransition("idle", "walk").whenTrue("canWalk");
        m->addTransition("run", "walk").whenFalse("canRun").whenTrue("canWalk");
        m->addTransition("run", "idle").whenFalse("canRun").whenFalse("canWalk");
        m->addTransition("walk", "idle").whenFalse("canWalk");
        return std::shared_ptr<const eng::AnimatorController>(std::move(m));
    }();
    return machine;
}

// The older soldier: "Walk", "Dead", and the triggers "Shoot" (one round) and "GetHit".
std::shared_ptr<const eng::AnimatorController> olderMachine() {
    static const std::shared_ptr<const eng::AnimatorController> machine = [] {
        auto m = std::make_shared<eng::AnimatorController>();
        m->addState("idle", ProceduralClips::soldier("idle"));
        m->addState("walk", ProceduralClips::soldier("walk"));
        m->addState("shoot", firingClip("Fire"));
        m->addState("hit", ProceduralClips::soldier("hit"));
        m->addState("die", ProceduralClips::soldier("die"));
        m->setDefaultState("idle");
        m->addAnyStateTransition("die").whenTrue("Dead").fade(0.15f);
        m->addTransition("idle", "shoot").onTrigger("Shoot").fade(0.05f);
        m->addTransition("walk", "shoot").onTrigger("Shoot").fade(0.05f);
        m->addTransition("idle", "hit").onTrigger("GetHit").fade(0.1f);
        m->addTransition("walk", "hit").onTrigger("GetHit").fade(0.1f);
        m->addTransition("shoot", "idle").exitAt(1.f);
        m->addTransition("hit", "idle").exitAt(1.f);
        m->addTransition("idle", "walk").whenTrue("Walk");
        m->addTransition("walk", "idle").whenFalse("Walk");
        return std::shared_ptr<const eng::AnimatorController>(std::move(m));
    }();
    return machine;
}

// The bomber runs until "idle", then stands ticking; "die" drops it.
std::shared_ptr<const eng::AnimatorController> bomberMachine() {
    static const std::shared_ptr<const eng::AnimatorController> machine = [] {
        auto m = std::make_shared<eng::AnimatorController>();
        using dm::ProceduralClips;
        m->addState("run", ProceduralClips::soldier("run"));
        m->addState("idle", ProceduralClips::soldier("idle"));
        m->addState("die", ProceduralClips::soldier("die"));
        m->addAnyStateTransition("die").onTrigger("die").fade(0.15f);
        m->addTransition("run", "idle").whenTrue("idle");
        return std::shared_ptr<const eng::AnimatorController>(std::move(m));
    }();
    return machine;
}

std::shared_ptr<const eng::AnimatorController> heliMachine() {
    static const std::shared_ptr<const eng::AnimatorController> machine = [] {
        auto m = std::make_shared<eng::AnimatorController>();
        m->addState("hover", ProceduralClips::helicopter("hover"));
        return std::shared_ptr<const eng::AnimatorController>(std::move(m));
    }();
    return machine;
}

// What of a soldier's body its template wires: the rifle's muzzle, or the bomber's vest.
struct SoldierBody {
    eng::Transform* muzzle = nullptr;
    eng::GameObject* vest = nullptr;
};

// The soldier's body under go: hips, torso, head, arms, legs and the rifle. The bomber wears a
// dark body with a vest of charges instead of the rifle.
SoldierBody soldierBody(eng::GameObject& go, bool bomber, MeshPtr uniform = nullptr) {
    eng::GameObject* hips = part(go, "hips", {0.f, 1.02f, 0.f}, models::soldierHips());
    if (!uniform) uniform = bomber ? models::bomberTorso() : models::soldierTorso();
    eng::GameObject* torso = part(*hips, "torso", {0.f, 0.08f, 0.f}, uniform);
    constexpr float far = models::kSoldierFarDistance, distant = models::kSoldierDistantDistance;
    coarserCopies(part(*torso, "head", {0.f, 0.64f, 0.f}, models::soldierHead()),
                  models::soldierHeadFar(), far, models::soldierHeadDistant(), distant);
    eng::GameObject* armL = part(*torso, "arm_l", {-0.30f, 0.56f, 0.f}, models::soldierArm());
    eng::GameObject* armR = part(*torso, "arm_r", {0.30f, 0.56f, 0.f}, models::soldierArm());
    for (eng::GameObject* arm : {armL, armR})
        coarserCopies(arm, models::soldierArmFar(), far, models::soldierArmDistant(), distant);
    for (float side : {-1.f, 1.f})
        coarserCopies(part(*hips, side < 0.f ? "leg_l" : "leg_r", {side * 0.11f, -0.06f, 0.f},
                           models::soldierLeg()),
                      models::soldierLegFar(), far, models::soldierLegDistant(), distant);
    if (bomber) {
        eng::GameObject* vest = part(*torso, "vest", {0.f, 0.f, 0.f}, models::bomberVest());
        child(*armR, "gun", {0.f, -0.62f, 0.06f});  // empty hand, kept for the clips
        return {nullptr, vest};
    }
    eng::GameObject* gun = part(*armR, "gun", {0.f, -0.62f, 0.06f}, models::soldierRifle());
    coarserCopies(gun, models::soldierRifleFar(), far, models::soldierRifleDistant(), distant);
    return {child(*gun, "muzzle", {0.f, 0.02f, 0.80f})->transform(), nullptr};
}

// The marker child that the side detectors look for (it must be the first child).
void sideCheck(eng::GameObject& go) {
    child(go, "side_check", vec3(0.f))->tag = tags::SideCheck;
}

// A launcher slot of a vehicle's weapon controller (filled by the projectile kit).
eng::GameObject* gunSlot(eng::GameObject& parent, const std::string& name, const vec3& at,
                         const vec3& euler = vec3(0.f)) {
    return child(parent, name, at, euler);
}

// Health, behaviour and weapon holder shared by every vehicle.
void vehicleCore(eng::GameObject& go, EnemyHealth::enemyType kind, int health,
                 TankAI::enemyType type, eng::GameObject* nozzle) {
    go.tag = tags::Enemy;
    auto* hp = go.AddComponent<EnemyHealth>();
    hp->selectedType = kind;
    hp->health = health;
    hp->dieSound = eng::ClipLibrary::get(clips::explosion_big);
    hp->ExplosionEffect = "explosion_big";
    hp->fakeMode = "tank_wreck";
    auto* mover = go.AddComponent<eng::WaypointMover>();
    mover->speed = mover->baseSpeed = 5.f;
    mover->turnRate = 90.f;
    auto* ai = go.AddComponent<TankAI>();
    ai->selectedType = type;
    ai->isMoveable = true;
    ai->nozzle = nozzle;
    go.AddComponent<TankWeaponController>();
}

// Smoke and fire objects shown as the vehicle is worn down (hidden at start).
void damageEffects(eng::GameObject& go, EnemyHealth& hp, float halfWidth, float height) {
    hp.F_chest = child(go, "smoke_chest", {0.f, height, 0.f}, {-90.f, 0.f, 0.f});
    hp.f_left = child(go, "fire_left", {-halfWidth, height, 0.f}, {-90.f, 0.f, 0.f});
    hp.F_right = child(go, "fire_right", {halfWidth, height, 0.f}, {-90.f, 0.f, 0.f});
    ParticlePresets::smoke(*hp.F_chest->AddComponent<eng::ParticleSystem>());
    ParticlePresets::fire(*hp.f_left->AddComponent<eng::ParticleSystem>());
    ParticlePresets::fire(*hp.F_right->AddComponent<eng::ParticleSystem>());
    for (auto* fx : {hp.F_chest.get(), hp.f_left.get(), hp.F_right.get()}) {
        fx->tag = tags::Particle;
        fx->SetActive(false);
    }
}

void wheel(eng::GameObject& go, const std::string& name, const vec3& at, float r, float w) {
    part(go, name, at, models::roadWheel(r, w))->AddComponent<RotateTyres>()->speed = 240.f;
}

// Slots of the weapon controller: 0 machine gun, 1 main rocket, 2 and 3 side rockets.
void weaponSlots(eng::GameObject& go, std::initializer_list<eng::GameObject*> slots) {
    auto* weapons = go.GetComponent<TankWeaponController>();
    for (eng::GameObject* s : slots) weapons->WeaponLists.emplace_back(s);
}

// A launcher of the projectile kit on a vehicle's weapon slot: never runs dry, limited by its
// fire interval.
void launcher(eng::GameObject& slot, const std::string& projectile, float interval, float spread,
              const std::string& sound) {
    auto* l = slot.AddComponent<eng::ProjectileLauncher>();
    l->projectile = projectile;
    l->fireInterval = interval;
    l->spread = spread;
    l->infiniteAmmo = true;
    l->muzzleFlash = "muzzle_flash_enemy";
    l->fireSound = eng::ClipLibrary::get(sound);
    l->fireVolume = 0.5f;
}

// ------------------------------------------------------------------ templates

void buildSoldier(eng::GameObject& go) {
    go.tag = tags::Enemy;
    sideCheck(go);
    eng::Transform* muzzle = soldierBody(go, false).muzzle;
    bodies::box(go, {0.7f, 1.9f, 0.55f}, {0.f, 0.95f, 0.f});
    bodies::carried(go, 70.f);
    auto* audio = go.AddComponent<eng::AudioSource>();
    audio->spatialBlend = 1.f;
    audio->volume = 0.6f;
    auto* agent = go.AddComponent<eng::NavMeshAgent>();
    agent->speed = 3.5f;
    agent->radius = 0.45f;
    agent->height = 1.9f;
    auto* anim = go.AddComponent<eng::Animator>();
    anim->setController(soldierMachine());
    anim->cycleOffset = eng::Random::Range(0.f, 1.f);
    anim->cullUnseen = true;  // the rifle's muzzle is posed on demand before a shot
    go.AddComponent<BaseEnemyAnimController>();
    auto* firing = go.AddComponent<CharacterEnemyFiring>();
    firing->bullet = "Enemy_bullet_normal";
    firing->fireOrigin = muzzle;
    firing->moveSpeed = 3.5f;
    firing->shootAfter = 0.5f;
    firing->fireSound = {eng::ClipLibrary::get(clips::enemy_gun_fire)};
    auto* hp = go.AddComponent<EnemyHealth>();
    hp->selectedType = EnemyHealth::enemyType::character;
    hp->health = 100;
    hp->dieSound = eng::ClipLibrary::get(clips::soldier_die_1);
    hp->playerDieSound = {eng::ClipLibrary::get(clips::soldier_die_1),
                          eng::ClipLibrary::get(clips::soldier_die_2),
                          eng::ClipLibrary::get(clips::soldier_die_3)};
}

// Shows a health fill as a bar in the world: the front part shrinks towards its left end.
class FillBarView : public eng::Behaviour {
  public:
    eng::Ref<eng::UIImage> fill;  // the fill the owner writes
    eng::Ref<eng::GameObject> front;
    float width = 1.f;  // the full bar's length
    void LateUpdate() override {
        if (!fill || !front) return;
        const float f = std::clamp(fill->fillAmount(), 0.f, 1.f);
        front->transform()->setLocalScale({std::max(f, 0.001f), 1.f, 1.f});
        front->transform()->setLocalPosition({(1.f - f) * width * 0.5f, 0.f, 0.02f});
    }
};

// The bomber's health bar (its fill image on "HealthBar/Fill", the bar turned to the player
// by the bomber) and the arrow above it that marks it on the field.
void bomberMarkers(eng::GameObject& go, SuicideBomberHandler& b) {
    constexpr float kWidth = 1.2f;
    eng::GameObject* bar = child(go, "HealthBar", {0.f, 2.35f, 0.f});
    auto* back = kit::part(bar, "Back", kit::faceted(eng::MeshBuilder::box({1.3f, 0.2f, 0.03f})),
                           {0.1f, 0.1f, 0.1f, 1.f});
    back->GetComponent<eng::MeshRenderer>()->material.unlit = true;
    eng::GameObject* holder = child(*bar, "Fill", vec3(0.f));
    auto* fill = holder->AddComponent<eng::UIImage>();
    fill->fillMethod = eng::UIImage::FillMethod::Horizontal;
    fill->setFillAmount(1.f);
    auto* front =
        kit::part(holder, "Bar", kit::faceted(eng::MeshBuilder::box({kWidth, 0.13f, 0.03f})),
                  {0.9f, 0.2f, 0.15f, 1.f}, {0.f, 0.f, 0.02f});
    front->GetComponent<eng::MeshRenderer>()->material.unlit = true;
    auto* view = bar->AddComponent<FillBarView>();
    view->fill = fill;
    view->front = front;
    view->width = kWidth;
    b.healthbar = fill;
    // The arrow is held at (90, 0, 0) by the bomber; its cone is modelled along +Z so that it
    // points down at that angle.
    eng::GameObject* arrow = child(go, "arrow", {0.f, 3.1f, 0.f}, {90.f, 0.f, 0.f});
    auto* tip = kit::part(arrow, "tip", kit::faceted(eng::MeshBuilder::cone(0.28f, 0.6f, 4)),
                          {1.f, 0.25f, 0.1f, 1.f}, vec3(0.f), {90.f, 0.f, 0.f});
    tip->GetComponent<eng::MeshRenderer>()->material.unlit = true;
    b.arrow = arrow;
}

// What tells the patrols apart: how they move and fire.
enum class PatrolKind { Walker, Runner, StopAndFire };

// A soldier on a waypoint path (the path and its stops come from the spawn point): walks or
// runs it round and round, stops to fire when the player comes within range or, for the
// stop-and-fire kind, at its stop points, then hides or moves on. Its health and shots are
// the wave soldier's.
void buildPatrol(eng::GameObject& go, PatrolKind kind) {
    go.tag = tags::Enemy;
    sideCheck(go);
    eng::Transform* muzzle = soldierBody(go, false, models::patrolTorso()).muzzle;
    bodies::box(go, {0.7f, 1.9f, 0.55f}, {0.f, 0.95f, 0.f});
    bodies::carried(go, 70.f);
    // A chevron over the head that keeps facing the player's view.
    eng::GameObject* marker = part(go, "marker", {0.f, 2.35f, 0.f}, models::patrolMarker());
    marker->tag = tags::Particle;
    marker->AddComponent<LookAtPlayer>();
    auto* audio = go.AddComponent<eng::AudioSource>();
    audio->spatialBlend = 1.f;
    audio->volume = 0.6f;
    auto* anim = go.AddComponent<eng::Animator>();
    anim->setController(patrolMachine());
    anim->cycleOffset = eng::Random::Range(0.f, 1.f);
    anim->cullUnseen = true;
    auto* mover = go.AddComponent<eng::WaypointMover>();
    mover->speed = mover->baseSpeed = kind == PatrolKind::Runner ? 5.f : 4.f;
    mover->turnRate = 180.f;
    mover->closeLoop = true;
    auto* b = go.AddComponent<EnemyBehavior>();
    b->anim = anim;
    switch (kind) {
        case PatrolKind::Walker:
            break;
        case PatrolKind::Runner:
            b->runningSoldier = true;
            b->selected_terroristType = EnemyBehavior::TerroristType::type2;
            break;
        case PatrolKind::StopAndFire:
            b->isStopAndFire = true;
            b->selected_terroristType = EnemyBehavior::TerroristType::type2;
            b->attackDistance = 120.f;
            break;
    }
    go.AddComponent<EnemyController>();
    // The gun: the shooting clip fires it through EnemyBehavior::ShootRound.
    auto* firing = go.AddComponent<CharacterEnemyFiring>();
    firing->bullet = "Enemy_bullet_normal";
    firing->fireOrigin = muzzle;
    firing->fireSound = {eng::ClipLibrary::get(clips::enemy_gun_fire)};
    auto* hp = go.AddComponent<EnemyHealth>();
    hp->selectedType = EnemyHealth::enemyType::character;
    hp->health = 100;
    hp->dieSound = eng::ClipLibrary::get(clips::soldier_die_1);
    hp->playerDieSound = {eng::ClipLibrary::get(clips::soldier_die_1),
                          eng::ClipLibrary::get(clips::soldier_die_2),
                          eng::ClipLibrary::get(clips::soldier_die_3)};
}

// The older free-roaming soldier: wanders between the waypoints of its spawn point's path and
// shoots whatever tagged "Player" comes into sight. Its hit points are its own (Enemy and its
// DamageManagercs), not an EnemyHealth; its death counts as a soldier kill.
void buildOlderSoldier(eng::GameObject& go) {
    go.tag = tags::Enemy;
    eng::Transform* muzzle = soldierBody(go, false, models::olderTorso()).muzzle;
    auto* capsule = go.AddComponent<eng::CharacterController>();
    capsule->setHeight(1.9f);
    capsule->setCenter({0.f, 0.95f, 0.f});
    auto* anim = go.AddComponent<eng::Animator>();
    anim->setController(olderMachine());
    anim->cycleOffset = eng::Random::Range(0.f, 1.f);
    anim->cullUnseen = true;
    auto* e = go.AddComponent<Enemy>();
    e->bullet = "Enemy_bullet_normal";
    e->fireRoot = muzzle;
    e->animator = anim;
    e->character = capsule;
    e->areaDistance = 60.f;
    e->canFollow = true;
    e->attackTime = 1.2f;
    go.AddComponent<DamageManagercs>();
}

void buildBomber(eng::GameObject& go) {
    go.tag = tags::Enemy;
    eng::GameObject* vest = soldierBody(go, true).vest;
    bodies::box(go, {0.7f, 1.9f, 0.55f}, {0.f, 0.95f, 0.f});
    auto* audio = go.AddComponent<eng::AudioSource>();
    audio->spatialBlend = 1.f;
    auto* agent = go.AddComponent<eng::NavMeshAgent>();
    agent->speed = 7.5f;
    agent->radius = 0.45f;
    agent->setEnabled(false);  // enabled when the run starts
    auto* anim = go.AddComponent<eng::Animator>();
    anim->setController(bomberMachine());
    anim->cullUnseen = true;
    go.AddComponent<SuicideBomberAnimController>();
    auto* b = go.AddComponent<SuicideBomberHandler>();
    b->bombSound = {eng::ClipLibrary::get(clips::bomb_tick),
                    eng::ClipLibrary::get(clips::bomb_beep)};
    b->dieSound = eng::ClipLibrary::get(clips::soldier_die_2);
    b->explosionSound = eng::ClipLibrary::get(clips::explosion_big);
    b->explosionEffect = "explosion_big";
    b->suicideBomb = vest;
    bomberMarkers(go, *b);
}

void buildTank(eng::GameObject& go) {
    draw(go, models::tankHull(), 3.6f);
    coarserCopies(&go, models::tankHullFar(), models::kTankFarDistance, models::tankHullDistant(),
                  models::kTankDistantDistance);
    child(go, "tracks", vec3(0.f));
    // The turret is held at pitch -90 by the behaviour; its model is turned to match.
    eng::GameObject* turret =
        part(go, "turret", {0.f, 2.0f, -0.3f}, models::tankTurret(), {-90.f, 0.f, 0.f});
    const glm::mat3 toTurret = glm::mat3_cast(glm::inverse(models::pitchedNozzleRotation()));
    coarserCopies(part(*turret, "barrel", toTurret * vec3(0.f, 0.1f, 1.3f), models::tankBarrel()),
                  nullptr, 0.f, models::tankBarrelDistant(), models::kTankDistantDistance);
    eng::GameObject* mg = part(*turret, "mg_muzzle", toTurret * vec3(0.6f, 0.75f, 0.2f),
                               models::machineGun(), {90.f, 0.f, 0.f});
    eng::GameObject* cannon =
        gunSlot(*turret, "cannon_muzzle", toTurret * vec3(0.f, 0.1f, 5.4f), {90.f, 0.f, 0.f});
    vehicleCore(go, EnemyHealth::enemyType::tank, 220, TankAI::enemyType::tank, turret);
    weaponSlots(go, {mg, cannon});
    launcher(*mg, "Enemy_bullet_normalTank", 0.3f, 1.5f, clips::enemy_gun_fire);
    launcher(*cannon, "bullet_rocket", 3.f, 0.8f, clips::tank_cannon);
    auto* hp = go.GetComponent<EnemyHealth>();
    hp->centrePos = child(go, "centre", {0.f, 1.f, 0.f});
    hp->dieSound = eng::ClipLibrary::get(clips::explosion_big);
    damageEffects(go, *hp, 1.2f, 2.2f);
    bodies::box(go, {4.4f, 2.6f, 7.2f}, {0.f, 1.3f, 0.f});
    bodies::carried(go, 4000.f);
    loopSound(go, clips::tank_engine_loop, 0.5f);
}

void buildHumvee(eng::GameObject& go) {
    draw(go, models::humveeBody(), 2.6f);
    eng::GameObject* gun = part(go, "turret", {0.f, 2.35f, -0.6f}, models::machineGun());
    gunSlot(*gun, "barrel", {0.f, 0.03f, 0.9f});
    eng::GameObject* mg = gunSlot(*gun, "mg_muzzle", {0.f, 0.03f, 0.9f});
    eng::GameObject* rocket = gunSlot(go, "rocket_muzzle", {0.f, 2.4f, 1.0f});
    for (float side : {-1.f, 1.f}) {
        wheel(go, side < 0 ? "wheel_fl" : "wheel_fr", {side * 1.05f, 0.5f, 1.5f}, 0.5f, 0.4f);
        wheel(go, side < 0 ? "wheel_rl" : "wheel_rr", {side * 1.05f, 0.5f, -1.5f}, 0.5f, 0.4f);
    }
    vehicleCore(go, EnemyHealth::enemyType::tank, 220, TankAI::enemyType::both, gun);
    weaponSlots(go, {mg, rocket});
    launcher(*mg, "Enemy_bullet_normalTank", 0.3f, 1.5f, clips::enemy_gun_fire);
    launcher(*rocket, "bullet_rocket", 3.f, 1.f, clips::rocket_launch);
    auto* hp = go.GetComponent<EnemyHealth>();
    hp->centrePos = child(go, "centre", {0.f, 1.f, 0.f});
    damageEffects(go, *hp, 0.8f, 1.8f);
    bodies::box(go, {2.4f, 2.3f, 4.8f}, {0.f, 1.15f, 0.f});
    bodies::carried(go, 2500.f);
    loopSound(go, clips::humvee_engine_loop, 0.5f);
}

void buildHelicopter(eng::GameObject& go) {
    eng::GameObject* body =
        coarserCopies(part(go, "body", vec3(0.f), models::heliBody()), nullptr, 0.f,
                      models::heliBodyDistant(), models::kHeliDistantDistance);
    part(*body, "rotor", {0.f, 1.9f, 0.5f}, models::heliRotor());
    part(*body, "tail_rotor", {0.18f, 1.0f, -5.9f}, models::heliTailRotor());
    eng::GameObject* gun = part(*body, "gun", {0.f, -0.9f, 2.6f}, models::machineGun());
    // The muzzles sit clear of the body's collider, so shots leave it freely.
    eng::GameObject* rocketPods = gunSlot(*gun, "rocket_pod", {0.f, 0.f, 1.8f});
    eng::GameObject* mg = gunSlot(*gun, "mg_muzzle", {0.f, 0.03f, 1.8f});
    for (float side : {-1.f, 1.f})
        part(*body, "pod", {side * 1.8f, -0.5f, 1.0f}, models::rocketPod());
    vehicleCore(go, EnemyHealth::enemyType::heli, 200, TankAI::enemyType::heli, gun);
    weaponSlots(go, {mg, rocketPods});
    launcher(*mg, "Enemy_bullet_normal", 0.35f, 1.5f, clips::enemy_gun_fire);
    launcher(*rocketPods, "bullet_rocket", 2.f, 1.f, clips::rocket_launch);
    // Once alerted the helicopter fires its rockets on its own timers as well.
    go.AddComponent<HeliWeaponsController>()->WeaponLists = {rocketPods, mg};
    go.AddComponent<HeliAI>();
    go.GetComponent<EnemyHealth>()->dieSound = eng::ClipLibrary::get(clips::explosion_big);
    go.GetComponent<EnemyHealth>()->fakeMode = "heli_wreck";
    damageEffects(go, *go.GetComponent<EnemyHealth>(), 1.0f, 0.6f);
    go.AddComponent<eng::Animator>()->setController(heliMachine());
    bodies::box(go, {3.0f, 3.0f, 8.0f}, {0.f, 0.f, -0.5f});
    bodies::carried(go, 3000.f);
    loopSound(go, clips::rotor_loop, 0.6f);
}

// Alerts its own enemy (as the older tank switch does) on the first frame on which the battle
// lets the enemy attack: the VIP helicopter starts its fire and, later, its chase.
class AlertWithTheBattle : public eng::Behaviour {
  public:
    void Update() override {
        if (done_ || !battleAllowsAttacks(findBattleController())) return;
        done_ = true;
        if (auto* health = GetComponent<EnemyHealth>()) health->alertSelf();
        if (auto* drop = GetComponent<ParaDrop>()) drop->arm();
    }

  private:
    bool done_ = false;
};

// The VIP helicopter: a darker gunship that comes from one of its start points, fires on the
// helicopter timers once alerted, then chases its destination points and drops paratroopers.
void buildVipHelicopter(eng::GameObject& go) {
    buildHelicopter(go);
    if (eng::Transform* body = go.transform()->Find("body"))
        if (auto* r = body->gameObject()->GetComponent<eng::MeshRenderer>())
            r->material.colour = {0.42f, 0.4f, 0.46f, 1.f};
    go.AddComponent<VIPHeli>();
    go.AddComponent<ParaDrop>()->trooper = "paratrooper";
    go.AddComponent<AlertWithTheBattle>();
}

// A soldier coming down under a parachute: on the ground the parachute goes and a wave
// soldier takes over from the figure.
void buildParatrooper(eng::GameObject& go) {
    soldierBody(go, false);
    eng::GameObject* canopy = child(go, "parachute", {0.f, 4.2f, 0.f});
    part(*canopy, "canopy", {0.f, 0.f, 0.f}, models::parachuteCanopy());
    go.AddComponent<DisableParachut>()->parachut = canopy;
    auto* fall = go.AddComponent<ParachuteFall>();
    fall->soldier = "wave_soldier";
}

void buildEnemyShip(eng::GameObject& go) {
    draw(go, models::shipHull(), 3.5f);
    eng::GameObject* gun = part(go, "turret", {0.f, 1.3f, 2.2f}, models::shipGun());
    eng::GameObject* cannon = gunSlot(*gun, "barrel", {0.f, 0.38f, 2.1f});
    eng::GameObject* mg = gunSlot(*gun, "mg_muzzle", {0.f, 0.38f, 2.1f});
    vehicleCore(go, EnemyHealth::enemyType::tank, 220, TankAI::enemyType::EnemiesShip, gun);
    weaponSlots(go, {mg, cannon});
    auto* hp = go.GetComponent<EnemyHealth>();
    hp->centrePos = child(go, "centre", {0.f, 1.f, 0.f});
    damageEffects(go, *hp, 1.0f, 1.6f);
    bodies::box(go, {3.2f, 3.0f, 9.0f}, {0.f, 1.4f, 0.f});
    bodies::carried(go, 5000.f);
    loopSound(go, clips::humvee_engine_loop, 0.4f);
}

void buildAircraft(eng::GameObject& go) {
    draw(go, models::aircraftBody());
    eng::GameObject* gun = child(go, "gun", {0.f, -0.7f, 2.0f});
    eng::GameObject* cannon = gunSlot(*gun, "barrel", {0.f, 0.f, 1.0f});
    eng::GameObject* mg = gunSlot(*gun, "mg_muzzle", {0.f, 0.f, 1.0f});
    vehicleCore(go, EnemyHealth::enemyType::AirCraft, 200, TankAI::enemyType::Aircraft, gun);
    weaponSlots(go, {mg, cannon});
    auto* hp = go.GetComponent<EnemyHealth>();
    hp->AirJetFlySound = eng::ClipLibrary::get(clips::jet_flyby);
    hp->fakeMode = "aircraft_wreck";
    auto* audio = go.AddComponent<eng::AudioSource>();
    audio->spatialBlend = 1.f;
    audio->maxDistance = 400.f;
    bodies::box(go, {11.f, 2.5f, 13.f}, {0.f, 0.f, 0.f});
    bodies::carried(go, 8000.f);
}

void buildMainShip(eng::GameObject& go) {
    draw(go, models::mainShipHull(), 0.f);
    // Held at pitch -90 like the tank's turret.
    eng::GameObject* gun =
        part(go, "turret", {0.f, 3.0f, 9.f}, models::mainShipGun(), {-90.f, 0.f, 0.f});
    const glm::mat3 toGun = glm::mat3_cast(glm::inverse(models::pitchedNozzleRotation()));
    eng::GameObject* cannon =
        gunSlot(*gun, "barrel", toGun * vec3(0.f, 0.65f, 4.8f), {90.f, 0.f, 0.f});
    gunSlot(*gun, "mg_muzzle", toGun * vec3(0.f, 0.65f, 4.8f), {90.f, 0.f, 0.f});
    eng::GameObject* pos1 = part(go, "pod_left", {-3.0f, 2.8f, -9.f}, models::rocketPod());
    eng::GameObject* pos2 = part(go, "pod_right", {3.0f, 2.8f, -9.f}, models::rocketPod());
    vehicleCore(go, EnemyHealth::enemyType::tank, 880, TankAI::enemyType::MainShip, gun);
    weaponSlots(go, {nullptr, cannon, pos1, pos2});
    auto* ai = go.GetComponent<TankAI>();
    ai->Pos1 = pos1->transform();
    ai->Pos2 = pos2->transform();
    auto* hp = go.GetComponent<EnemyHealth>();
    hp->centrePos = child(go, "centre", {0.f, 2.f, 0.f});
    damageEffects(go, *hp, 2.5f, 4.f);
    bodies::box(go, {7.2f, 7.f, 36.f}, {0.f, 3.f, 1.5f});
    bodies::carried(go, 50000.f);
    go.AddComponent<eng::AudioSource>()->spatialBlend = 1.f;
}

// What a burning hulk looks like: its charred model and body, where its flames sit and how
// big they are (a tank's hull burns harder than a helicopter's cabin).
struct WreckLook {
    MeshPtr mesh;
    glm::vec4 tint{1.f};  // darkens a vehicle's own model to a burnt shell
    float shadow = 3.f;
    vec3 bodySize, bodyCentre;
    float mass = 2000.f;
    std::vector<vec3> flames;
    vec3 smokeAt;
    float fireScale = 1.f;
    float landSeconds = 0.f;  // a hulk that falls from the sky settles once down
};

// Scales a fire or smoke preset to the size of what burns.
void scaleBurn(eng::ParticleSystem& ps, float k) {
    ps.startSize = eng::FloatRange(ps.startSize.min * k, ps.startSize.max * k);
    ps.shape.radius *= k;
    ps.rateOverTime *= std::sqrt(k);
    ps.startSpeed =
        eng::FloatRange(ps.startSpeed.min * std::sqrt(k), ps.startSpeed.max * std::sqrt(k));
}

void buildWreck(eng::GameObject& go, const WreckLook& look) {
    go.tag = tags::Untagged;
    draw(go, look.mesh, look.shadow);
    go.GetComponent<eng::MeshRenderer>()->material.colour = look.tint;
    bodies::box(go, look.bodySize, look.bodyCentre);
    bodies::loose(go, look.mass);
    // It burns: flames from the hull and the hatch, a column of smoke above.
    for (const vec3& at : look.flames) {
        eng::GameObject* fire = child(go, "fire", at, {0.f, 0.f, 0.f});
        fire->tag = tags::Particle;
        auto* ps = fire->AddComponent<eng::ParticleSystem>();
        ParticlePresets::fire(*ps);
        scaleBurn(*ps, look.fireScale);
    }
    eng::GameObject* smoke = child(go, "smoke", look.smokeAt, {0.f, 0.f, 0.f});
    smoke->tag = tags::Particle;
    auto* ps = smoke->AddComponent<eng::ParticleSystem>();
    ParticlePresets::smoke(*ps);
    scaleBurn(*ps, look.fireScale);
    auto* burn = go.AddComponent<WreckBurn>();
    burn->landSeconds = look.landSeconds;
    if (look.landSeconds > burn->goneSeconds - 4.f) burn->goneSeconds = look.landSeconds + 4.f;
}

void buildTankWreck(eng::GameObject& go) {
    WreckLook look;
    look.mesh = models::wreck();
    look.bodySize = {4.f, 2.f, 6.8f};
    look.bodyCentre = {0.f, 1.f, 0.f};
    look.flames = {vec3(0.f, 1.6f, -0.8f), vec3(0.6f, 1.3f, 1.4f)};
    look.smokeAt = {0.f, 2.6f, 0.f};
    buildWreck(go, look);
}

// A helicopter's hulk: the cabin burnt black, burning at the engine under the rotor mast.
void buildHeliWreck(eng::GameObject& go) {
    WreckLook look;
    look.mesh = models::heliBody();
    look.tint = {0.2f, 0.18f, 0.17f, 1.f};
    look.shadow = 2.5f;
    look.bodySize = {3.0f, 3.0f, 8.0f};
    look.bodyCentre = {0.f, 0.f, -0.5f};
    look.mass = 3000.f;
    look.flames = {vec3(0.f, 1.2f, 0.3f), vec3(-0.4f, 0.6f, -2.6f)};
    look.smokeAt = {0.f, 1.8f, 0.f};
    look.fireScale = 0.8f;
    look.landSeconds = 10.f;
    buildWreck(go, look);
}

// A downed jet: a long burnt fuselage burning along its length.
void buildAircraftWreck(eng::GameObject& go) {
    WreckLook look;
    look.mesh = models::aircraftBody();
    look.tint = {0.2f, 0.19f, 0.18f, 1.f};
    look.shadow = 4.f;
    look.bodySize = {11.f, 2.5f, 13.f};
    look.bodyCentre = {0.f, 0.f, 0.f};
    look.mass = 8000.f;
    look.flames = {vec3(0.f, 0.8f, 2.f), vec3(-2.5f, 0.5f, -1.f), vec3(2.5f, 0.5f, -1.f)};
    look.smokeAt = {0.f, 1.6f, 0.f};
    look.fireScale = 1.3f;
    look.landSeconds = 10.f;
    buildWreck(go, look);
}

// An enemy projectile: an unlit glowing streak (or a rocket) flown by the projectile kit,
// whose sweep meets fixed bases and cover as well as bodies, and that hurts the player's
// bases.
void buildProjectile(eng::GameObject& go, Damage::BulletType type, const MeshPtr& mesh,
                     const glm::vec3& glow, float speed, bool rocket) {
    go.tag = tags::EnemyBullet;
    auto* r = go.AddComponent<eng::MeshRenderer>();
    r->mesh = mesh;
    r->material.unlit = true;
    r->material.emissive = glow;
    r->material.colour = glm::vec4(glow, 1.f);
    r->material.fog = false;
    go.AddComponent<eng::SphereCollider>()->setRadius(rocket ? 0.2f : 0.08f);
    bodies::carried(go, 0.05f);
    // Target tags: [0] enemy, [1] the player's base; the shooter comes from the launcher.
    auto* kit = go.AddComponent<eng::ProjectileDamage>();
    kit->targetTags = {tags::Enemy, tags::Player};
    kit->ignoreTags = {tags::EnemyBullet, tags::Enemy, tags::Particle};  // flies past its own side
    kit->speed = speed;
    kit->lifeTime = 2.5f;
    kit->radius = rocket ? 0.2f : 0.f;
    kit->handleImpact = false;
    // A rocket bursts where it strikes (near a base, the blast shakes the player's view).
    if (rocket && eng::World::current().hasTemplate("explosion_small"))
        kit->impactEffect = "explosion_small";
    auto* dmg = go.AddComponent<Damage>();
    dmg->isEnemyBullet = true;
    dmg->bulletType = type;
    dmg->isRocket = rocket;
    dmg->Explosive = rocket;
    dmg->ExplosionRadius = rocket ? 4.f : 1.f;
    // The enemy projectile proper: keeps clear of its shooter and goes off on contact. Its
    // own blast (which would hurt enemies too) stays off; the base rules above are Damage's.
    auto* own = go.AddComponent<DamageByEnemy>();
    own->Explosive = false;
    if (rocket) {
        eng::GameObject* flame = child(go, "flame", {0.f, 0.f, -0.6f}, {0.f, 180.f, 0.f});
        flame->tag = tags::Particle;
        ParticlePresets::muzzleFlash(*flame->AddComponent<eng::ParticleSystem>());
    }
}

}  // namespace

void registerEnemyTemplates(eng::TemplateRegistry& r) {
    r.add("wave_soldier", buildSoldier);
    r.add("bomber", buildBomber);
    r.add("patrol_soldier", [](eng::GameObject& go) { buildPatrol(go, PatrolKind::Walker); });
    r.add("patrol_runner", [](eng::GameObject& go) { buildPatrol(go, PatrolKind::Runner); });
    r.add("patrol_stopper", [](eng::GameObject& go) { buildPatrol(go, PatrolKind::StopAndFire); });
    r.add("older_soldier", buildOlderSoldier);
    r.add("tank", buildTank);
    r.add("humvee", buildHumvee);
    r.add("helicopter", buildHelicopter);
    r.add("vip_helicopter", buildVipHelicopter);
    r.add("paratrooper", buildParatrooper);
    r.add("enemy_ship", buildEnemyShip);
    r.add("aircraft", buildAircraft);
    r.add("main_ship", buildMainShip);
    r.add("tank_wreck", buildTankWreck);
    r.add("heli_wreck", buildHeliWreck);
    r.add("aircraft_wreck", buildAircraftWreck);
    r.add("Enemy_bullet_normal", [](eng::GameObject& go) {
        buildProjectile(go, Damage::BulletType::None, models::tracer(1.4f, 0.07f),
                        {1.f, 0.85f, 0.35f}, 140.f, false);
    });
    r.add("Enemy_bullet_normalTank", [](eng::GameObject& go) {
        buildProjectile(go, Damage::BulletType::EnemyTankBullet, models::tracer(1.8f, 0.12f),
                        {1.f, 0.45f, 0.2f}, 120.f, false);
    });
    r.add("bullet_rocket", [](eng::GameObject& go) {
        buildProjectile(go, Damage::BulletType::None, models::rocket(), {1.f, 0.6f, 0.3f}, 45.f,
                        true);
    });
    registerEffectTemplates(r);
}

}  // namespace dm
