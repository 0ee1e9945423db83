#include "scenes/MainMenuScene.h"

#include <cmath>

#include "core/GameController.h"
#include "core/Names.h"
#include "core/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderModule.h"
#include "platform/time/Time.h"
#include "scenes/SceneKit.h"
#include "scenes/UiBuilder.h"

namespace dm {
using namespace eng;

namespace {

// Plays the menu music on its first frame and counts the presses of its button.
class MenuScreen : public Behaviour {
  public:
    Ref<UIText> countLabel;
    int presses = 0;
    void Start() override {
        if (SoundController* s = GameController::Instance()->soundController.get())
            s->PlayMainMenuMusic();
    }
    void Pressed() {
        ++presses;
        if (SoundController* s = GameController::Instance()->soundController.get())
            s->PlayButtonClick();
        if (countLabel) countLabel->text = "Presses: " + std::to_string(presses);
    }
};

// Circles the camera slowly round the outpost behind the menu.
class OrbitCamera : public Behaviour {
  public:
    glm::vec3 centre{0, 2, 0};
    float radius = 34.f, height = 12.f, speed = 4.f;
    void Update() override {
        float a = glm::radians(200.f + speed * Time::time());
        glm::vec3 p = centre + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius);
        transform()->setPosition(p);
        transform()->LookAt(centre);
    }
};

kit::MeshPtr box(glm::vec3 size) {
    return kit::faceted(MeshBuilder::box(size));
}

GameObject* prop(const std::string& name, kit::MeshPtr mesh, glm::vec4 colour, glm::vec3 pos,
                 float yaw = 0.f, float shadow = 0.f) {
    GameObject* go = kit::part(nullptr, name, std::move(mesh), colour, pos, {0, yaw, 0}, shadow);
    go->GetComponent<MeshRenderer>()->isStatic = true;  // the backdrop never moves
    return go;
}

void buildBackdrop() {
    prop("Ground", std::make_shared<Mesh>(MeshBuilder::plane(400, 400, 1)),
         glm::vec4(0.42f, 0.52f, 0.3f, 1), {0, 0, 0});
    prop("Road", std::make_shared<Mesh>(MeshBuilder::plane(8, 400, 1)),
         glm::vec4(0.55f, 0.47f, 0.36f, 1), {6, 0.02f, 0}, 20.f);
    prop("Bunker", box({10, 4, 7}), glm::vec4(0.62f, 0.6f, 0.52f, 1), {0, 2, 0}, 10, 7);
    prop("BunkerRoof", box({11, 0.6f, 8}), glm::vec4(0.45f, 0.43f, 0.38f, 1), {0, 4.3f, 0}, 10);
    prop("Tower", box({2.5f, 9, 2.5f}), glm::vec4(0.5f, 0.46f, 0.4f, 1), {-9, 4.5f, -4}, 0, 2);
    auto sandbag =
        std::make_shared<Mesh>(MeshBuilder::faceted(MeshBuilder::capsule(0.45f, 2.2f, 8)));
    for (int i = 0; i < 9; ++i) {
        GameObject* s = prop("Sandbag", sandbag, glm::vec4(0.66f, 0.58f, 0.4f, 1),
                             {-8.f + 2.f * float(i), 0.45f, 7.5f});
        s->transform()->setEulerAngles({0, 0, 90});
    }
    auto cone = std::make_shared<Mesh>(MeshBuilder::faceted(MeshBuilder::cone(2.2f, 7.f, 7)));
    auto trunk = box({0.5f, 2, 0.5f});
    const float trees[][2] = {{-25, 18}, {-30, -12}, {22, 25},  {28, -20},  {-14, 32},
                              {35, 8},   {-40, 5},   {15, -35}, {-20, -30}, {40, 30}};
    for (auto& t : trees) {
        prop("Tree", cone, glm::vec4(0.2f, 0.38f, 0.22f, 1), {t[0], 4.5f, t[1]}, 0, 2.2f);
        prop("Trunk", trunk, glm::vec4(0.35f, 0.25f, 0.15f, 1), {t[0], 1, t[1]});
    }
    // A parked tank by the road.
    glm::vec4 olive(0.36f, 0.4f, 0.24f, 1);
    prop("TankHull", box({3.4f, 1.2f, 5.2f}), olive, {12, 0.9f, 6}, 25, 3.5f);
    prop("TankTurret", box({2.2f, 0.9f, 2.4f}), olive * 0.9f + glm::vec4(0, 0, 0, 0.1f),
         {12, 1.95f, 6}, 25);
    GameObject* barrel =
        prop("TankBarrel", std::make_shared<Mesh>(MeshBuilder::cylinder(0.18f, 3.6f, 8)),
             glm::vec4(0.25f, 0.27f, 0.18f, 1), {0, 0, 0});
    barrel->transform()->setPosition({12.f + std::sin(glm::radians(25.f)) * 2.6f, 2.0f,
                                      6.f + std::cos(glm::radians(25.f)) * 2.6f});
    barrel->transform()->setEulerAngles({90, 25, 0});

    GameObject* cam = GameObject::Create("MenuCamera");
    cam->tag = tags::MainCamera;
    cam->AddComponent<Camera>()->fieldOfView = 50.f;
    cam->AddComponent<AudioListener>();
    cam->AddComponent<OrbitCamera>();
}

}  // namespace

void buildMainMenu() {
    buildBackdrop();
    GameObject* c = ui::canvas("MenuCanvas");
    auto* screen = c->AddComponent<MenuScreen>();
    ui::image(c, "TitlePanel", {0.5f, 1.f}, {0.5f, 1.f}, {0, -70}, {980, 250}, "panel",
              glm::vec4(0.08f, 0.1f, 0.12f, 0.82f));
    ui::text(c, "Title", {0.5f, 1.f}, {0.5f, 1.f}, {0, -95}, {940, 130}, "DRENMOOR", 110,
             glm::vec4(0.97f, 0.8f, 0.3f, 1), TextAnchor::MiddleCenter, true);
    ui::text(c, "Subtitle", {0.5f, 1.f}, {0.5f, 1.f}, {0, -220}, {940, 60},
             "Hold the line. Defend the bases.", 40, glm::vec4(0.9f, 0.92f, 0.95f, 1));
    UIButton* b =
        ui::button(c, "PressButton", {0.5f, 0.f}, {0.5f, 0.f}, {0, 190}, {460, 120}, "PRESS", 56);
    b->actionText = "Press";
    kit::bindClick(b, screen, &MenuScreen::Pressed);
    screen->countLabel = ui::text(c, "PressCount", {0.5f, 0.f}, {0.5f, 0.f}, {0, 90}, {600, 70},
                                  "Presses: 0", 44, glm::vec4(1), TextAnchor::MiddleCenter, true);
}

}  // namespace dm
