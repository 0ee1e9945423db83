// The minimap places tracked objects around the followed transform and draws them as marks.
#include <gtest/gtest.h>

#include "EngineWorld.h"
#include "platform/input/Input.h"
#include "platform/kits/Minimap.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace eng;

TEST(MinimapTest, MarksEnemiesInRangeAroundTheFollowedTransform) {
    EngineWorld world;
    Input::setScreenSize(1920, 1080);
    UiSystem& ui = UiSystem::get();
    GameObject* player = GameObject::Create("player");
    player->transform()->setPosition({10, 0, 10});
    GameObject* canvas = GameObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* mapObj = GameObject::Create("Minimap");
    mapObj->transform()->SetParent(canvas->transform(), false);
    RectTransform::of(mapObj)->place({1, 1}, {1, 1}, {-20, -20}, {300, 300});
    auto* map = mapObj->AddComponent<Minimap>();
    map->follow = player->transform();
    map->range = 100.f;

    struct Case {
        glm::vec3 at;
        bool inside;
        glm::vec2 p;
    };
    // A map point is the offset from the followed object divided by the range: (60 - 10) / 100 =
    // 0.5. The last one gives 190 / 100 = 1.9, so a point out of range is flagged but not clamped.
    const Case cases[] = {{{10, 0, 60}, true, {0, 0.5f}},     // ahead: up the map
                          {{60, 0, 10}, true, {0.5f, 0}},     // right
                          {{10, 0, 200}, false, {0, 1.9f}}};  // out of range
    for (const Case& c : cases) {
        bool inside = false;
        glm::vec2 p = map->mapPoint(c.at, &inside);
        EXPECT_EQ(inside, c.inside);
        EXPECT_NEAR(p.x, c.p.x, 1e-4);
        EXPECT_NEAR(p.y, c.p.y, 1e-4);
    }
    // Turned to face +X, an enemy on +X is straight ahead.
    player->transform()->setEulerAngles({0, 90, 0});
    glm::vec2 ahead = map->mapPoint({60, 0, 10});
    EXPECT_NEAR(ahead.x, 0.f, 1e-4);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4);

    // The same three places now get real objects, which the map finds by their tag. The player has
    // turned since, but that changes no distance, so two are still in range.
    for (const Case& c : cases) {
        GameObject* e = GameObject::Create("enemy");
        e->tag = "Enemy";
        e->transform()->setPosition(c.at);
    }
    // The draw list is filled while the frame runs, so the marks can be counted after it.
    world.frame(1.f / 60.f);
    int marks = 0;
    // Circles are told apart by the object that drew them and by a strong red, which leaves out
    // circles of other colours on the same map.
    for (const UiDrawCommand& cmd : ui.drawList().commands())
        if (cmd.objectName == "Minimap" && cmd.sprite == "circle" && cmd.color.x > 0.9f) ++marks;
    EXPECT_EQ(marks, 2) << "two enemies in range";
}
