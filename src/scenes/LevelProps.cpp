#include "scenes/LevelProps.h"

#include <algorithm>

#include "battle/GameSceneController.h"
#include "battle/IntroCompleteScript.h"
#include "battle/LevelBuilder.h"
#include "hud/UIController.h"
#include "infantry/AlertScript.h"
#include "infantry/BattleRefs.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/kits/WaypointMover.h"
#include "platform/kits/WaypointPath.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenRotation.h"
#include "prefabs/EnemyModels.h"
#include "scenes/SceneKit.h"
#include "vehicles/HeliMoveForward.h"

namespace dm {

namespace {

// Seconds the intro's flight takes: the intro ends itself after 11 s.
constexpr float kIntroFlight = 10.5f;

// The intro's camera: shows the intro panel (with its skip button) while the intro plays and
// keeps watching the compound as it flies.
class IntroFlight : public eng::Behaviour {
    ENG_METHODS(IntroFlight, eng::Behaviour) { t.add("turnFlyBy", &IntroFlight::turnFlyBy); }
    eng::Ref<eng::Transform> watch;   // what the camera keeps in view
    eng::Ref<eng::GameObject> flyBy;  // the helicopter that crosses the intro
    void OnEnable() override {
        if (UIController* hud = eng::FindObjectOfType<UIController>()) hud->ShowIntroPanel();
    }
    // The fly-by starts once the whole intro is awake.
    void Start() override {
        if (flyBy) flyBy->SendMessage("moveForwardHeli");
        Invoke("turnFlyBy", 5.f);
    }
    // The fly-by banks away as it leaves.
    void turnFlyBy() {
        if (flyBy) flyBy->SendMessage("rotateHeli");
    }
    void LateUpdate() override {
        if (watch) transform()->LookAt(watch.get());
    }
};

// Raises the alarm a set time into the battle by removing the lookout (whose sentinel then
// lets every enemy attack); its lamp blinks faster as the moment comes.
class AlarmFuse : public eng::Behaviour {
  public:
    float after = 20.f;  // seconds of battle before the alarm
    eng::Ref<eng::GameObject> lamp;
    void Update() override {
        const GameSceneController* c = findBattleController();
        if (!c || !c->isGameStarted || c->isGameOver || c->isGameCompleted) return;
        burnt_ += eng::Time::deltaTime();
        if (lamp) {
            const float left = std::max(after - burnt_, 0.f);
            const float rate = left < 5.f ? 6.f : 1.5f;
            lamp->SetActive(int(burnt_ * rate) % 2 == 0);
        }
        if (burnt_ >= after && !gone_) {
            gone_ = true;
            eng::Destroy(gameObject());
        }
    }

  private:
    float burnt_ = 0.f;
    bool gone_ = false;
};

// A helicopter that crosses the far right of the field during the intro and is gone after.
eng::GameObject* buildFlyBy(eng::GameObject* intro) {
    eng::GameObject* heli = kit::node(intro, "FlyByHelicopter");
    eng::GameObject* body = kit::part(heli, "body", models::heliBody());
    kit::part(body, "rotor", models::heliRotor(), glm::vec4(1.f), {0.f, 1.9f, 0.5f});
    heli->transform()->setLocalEulerAngles({0.f, 90.f, 0.f});
    auto* move = heli->AddComponent<eng::TweenPosition>();
    move->ignoreTimeScale = false;
    move->setEnabled(false);
    auto* turn = heli->AddComponent<eng::TweenRotation>();
    turn->from = {0.f, 90.f, 0.f};
    turn->to = {0.f, 60.f, -12.f};
    turn->duration = 4.f;
    turn->ignoreTimeScale = false;
    turn->setEnabled(false);
    heli->AddComponent<HeliMoveForward>();
    return heli;
}

}  // namespace

eng::GameObject* buildLevelIntro(LevelBuilder& builder, const LevelDef& level,
                                 eng::Transform* lookAt) {
    if (level.introPath.empty()) return nullptr;
    eng::GameObject* pathObject = builder.path(level.introPath);
    if (!pathObject) return nullptr;
    auto* path = pathObject->GetComponent<eng::WaypointPath>();
    eng::GameObject* intro = eng::GameObject::Create("IntroScene");
    intro->SetActive(false);
    intro->AddComponent<IntroCompleteScript>();
    eng::GameObject* cam = kit::node(intro, "IntroCamera");
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->fieldOfView = 45.f;
    camera->farClipPlane = 900.f;
    camera->depth = 5.f;  // over the player's camera while the intro plays
    auto* flight = cam->AddComponent<IntroFlight>();
    flight->watch = lookAt;
    flight->flyBy = buildFlyBy(intro);
    auto* mover = cam->AddComponent<eng::WaypointMover>();
    mover->lookAhead = false;
    mover->speed = mover->baseSpeed = std::max(path->length() / kIntroFlight, 1.f);
    mover->setPath(path);
    return intro;
}

eng::GameObject* buildAlertSentinel(LevelBuilder& builder, const LevelDef& level) {
    if (!level.alertSentinel) return nullptr;
    eng::GameObject* post = eng::GameObject::Create("AlertSentinel");
    if (eng::Transform* at = builder.point(level.alertSentinel->at)) {
        post->transform()->setPosition(at->position());
        post->transform()->setRotation(at->rotation());
    }
    kit::part(post, "Mast", kit::faceted(eng::MeshBuilder::cylinder(0.18f, 9.f, 6)),
              {0.35f, 0.33f, 0.3f, 1.f}, {0.f, 4.5f, 0.f});
    kit::part(post, "Dish", kit::faceted(eng::MeshBuilder::cone(1.1f, 0.6f, 8)),
              {0.5f, 0.5f, 0.48f, 1.f}, {0.f, 8.6f, 0.5f}, {-70.f, 0.f, 0.f});
    eng::GameObject* lamp = kit::part(post, "Lamp", kit::faceted(eng::MeshBuilder::sphere(0.35f)),
                                      {1.f, 0.15f, 0.1f, 1.f}, {0.f, 9.3f, 0.f});
    if (auto* r = lamp->GetComponent<eng::MeshRenderer>()) {
        r->material.unlit = true;
        r->material.emissive = {1.f, 0.2f, 0.1f};
    }
    auto* fuse = post->AddComponent<AlarmFuse>();
    fuse->after = level.alertSentinel->after;
    fuse->lamp = lamp;
    post->AddComponent<AlertScript>();
    return post;
}

}  // namespace dm
