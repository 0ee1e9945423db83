// Each scene brings its own sun, sky, fog and shadows: a dusk battle's light is gone once the
// menu is back, and the battle's depth map from the sun holds the moving models too.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "app/GameSession.h"
#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "hud/UIController.h"
#include "platform/graphics/RenderModule.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "prefabs/EnemyModels.h"

namespace {

// Plays whole sessions without a window and checks what the renderer was given: the current
// scene's lighting and the draw list of the last frame. SetUp starts a seeded session in the menu
// on an in-memory preference store, and the helpers move it into a battle. The order matters:
// mission and level are chosen first, then the scene is loaded, then the session is stepped, and
// only then is the renderer read, since its draw list and counts belong to a drawn frame.
struct SceneLight : ::testing::Test {
    std::unique_ptr<dm::GameSession> session;
    void SetUp() override {
        // The store is swapped before anything is written or the session is built, so the tutorial
        // flag lands in the fresh store and values kept on the machine stay out of the test.
        eng::Prefs::use(eng::makeMemoryPrefsStore());
        eng::Prefs::SetInt("tutorialCompleted", 1);
        dm::SessionOptions o;
        o.scene = "MainMenu";
        o.seed = 5;
        session = std::make_unique<dm::GameSession>(o);
        ASSERT_TRUE(session->start(nullptr));
        eng::RenderModule::install(nullptr);  // records what it would draw, headless
        run(1.f);
    }
    void run(float seconds) {
        // Steps run at 60 a second, and adding 0.5 rounds to the nearest: 1 s gives int(60.5) =
        // 60. Without it a product just under a whole number would lose a step.
        for (int i = 0, n = int(seconds * 60.f + 0.5f); i < n; ++i) session->step();
    }
    eng::RenderModule& render() { return *eng::RenderModule::get(); }
    // Returned by value, so a test can keep one scene's light and compare it after another scene
    // has replaced it.
    eng::Lighting lighting() { return render().renderer3D().lighting(); }
    void battle(int mission, int level) {
        // Both must be written before the load: the tests get different light from the same scene
        // name by changing only these two numbers.
        dm::GameController::Instance()->SelectedMission = mission;
        dm::GameController::Instance()->SelectedLevel = level;
        session->world().loadSceneNow("Drenmoor");
        run(3.f);
    }
    // The battle loaded, its intro skipped and the fighting started.
    void startedBattle(int mission, int level) {
        battle(mission, level);
        dm::GameSceneController* gsc = dm::GameController::Instance()->gameSceneController.get();
        // A fatal assertion leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE; otherwise they would go on without a running battle.
        ASSERT_NE(gsc, nullptr);
        if (gsc->introInProgress)
            if (auto* ui = eng::FindObjectOfType<dm::UIController>()) ui->ButtonClicks("SkipIntro");
        gsc->startGame();
    }
};

// Compares without tolerance, because the menu's values should be set again and not blended back.
// The checks are non-fatal, so one run reports each of these fields that differs.
void expectSame(const eng::Lighting& a, const eng::Lighting& b) {
    EXPECT_EQ(a.skyHorizon, b.skyHorizon);
    EXPECT_EQ(a.skyZenith, b.skyZenith);
    EXPECT_EQ(a.sunDirection, b.sunDirection);
    EXPECT_EQ(a.sunColour, b.sunColour);
    EXPECT_EQ(a.fogColour, b.fogColour);
    EXPECT_EQ(a.fogEnd, b.fogEnd);
    EXPECT_EQ(a.shadowBoxMax, b.shadowBoxMax);
}

}  // namespace

TEST_F(SceneLight, TheMenuGetsItsOwnLightBackAfterADuskBattle) {
    const eng::Lighting menu = lighting();
    EXPECT_TRUE(menu.shadows());
    battle(2, 3);
    const eng::Lighting dusk = lighting();
    EXPECT_NE(dusk.skyHorizon, menu.skyHorizon) << "the battle kept the menu's sky";
    // Minus y is read as the sun's height. For a direction of unit length it is the sine of the
    // elevation, so 0.45 is about 27 degrees.
    EXPECT_LT(-dusk.sunDirection.y, 0.45f) << "a dusk sun stands low";
    EXPECT_TRUE(dusk.shadows());
    session->world().loadSceneNow("MainMenu");
    run(1.f);
    expectSame(lighting(), menu);
}

TEST_F(SceneLight, EachLookHasItsOwnAirAndTheSameMissionItsOwnTimeOfDay) {
    battle(1, 2);
    const eng::Lighting green = lighting();
    battle(1, 7);
    const eng::Lighting snow = lighting();
    battle(1, 12);
    const eng::Lighting desert = lighting();
    // The level stays 12 and only the mission changes, so a difference from the previous light
    // comes from the mission.
    battle(2, 12);
    const eng::Lighting desertDusk = lighting();
    EXPECT_NE(green.fogColour, snow.fogColour);
    EXPECT_NE(green.fogColour, desert.fogColour);
    EXPECT_NE(snow.fogColour, desert.fogColour);
    EXPECT_NE(desert.skyHorizon, desertDusk.skyHorizon);
    // Squaring drops the sign and leaves the steepness: a sun at y = -0.8 would give 0.64, against
    // 0.09 for one at -0.3.
    EXPECT_GT(desert.sunDirection.y * desert.sunDirection.y,
              desertDusk.sunDirection.y * desertDusk.sunDirection.y);
}

TEST_F(SceneLight, EveryLitModelOfTheBattleInTheSunsBoxCasts) {
    ASSERT_NO_FATAL_FAILURE(startedBattle(1, 1));
    run(15.f);
    const eng::Renderer3D& r = render().renderer3D();
    const eng::Lighting& L = r.lighting();
    // What the player's view holds that should cast: its opaque lit models in the box.
    int inView = 0;
    for (const eng::Renderer3D::DrawItem& it : r.drawOrder()) {
        const eng::Material& m = it.material;
        if (m.transparent || m.unlit || !m.castsShadow) continue;
        // The model is placed by the centre of its bounds, moved into the world; w = 1 lets the
        // matrix's translation apply. Only x and z are held against the box, not height.
        const glm::vec3 c = glm::vec3(it.model * glm::vec4(it.mesh->bounds.centre(), 1.f));
        if (c.x > L.shadowBoxMin.x && c.x < L.shadowBoxMax.x && c.z > L.shadowBoxMin.z &&
            c.z < L.shadowBoxMax.z)
            ++inView;
    }
    EXPECT_GT(inView, 10);
    // A lower bound, not an equality: models outside the player's view can also cast into the
    // sun's box.
    EXPECT_GE(r.stats().shadowCasters, inView);
}

// The battle's faceted models share their corners between faces: its view draws fewer
// vertices than triangles, and each face of them is led by a corner with its own normal.
TEST_F(SceneLight, TheBattlesFacetedModelsShareCornersAndLightEachFaceByItsOwnNormal) {
    ASSERT_NO_FATAL_FAILURE(startedBattle(2, 15));
    run(6.f);
    const eng::Renderer3D& r = render().renderer3D();
    size_t vertices = 0, triangles = 0, flatModels = 0;
    std::set<const eng::Mesh*> checked;
    for (const eng::Renderer3D::DrawItem& it : r.drawOrder()) {
        if (it.material.unlit) continue;
        const eng::Mesh& m = *it.mesh;
        vertices += m.vertexCount();
        triangles += m.triangleCount();
        // Many draw items can share one mesh. The totals above count it on each draw, while
        // insert() reports false for a repeat, so its faces are checked once.
        if (!m.flatFaces || !checked.insert(&m).second) continue;
        ++flatModels;
        // Written as t + 2 < size so that an empty index list ends the loop at once; subtracting
        // from the unsigned size would wrap round.
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                            c = m.positions[m.indices[t + 2]];
            // The cross product points along the face's normal as wound a, b, c. A sliver gives
            // nearly zero length and is skipped, as it has no direction to normalize.
            const glm::vec3 face = glm::cross(b - a, c - a);
            if (glm::length(face) < 1e-6f) continue;
            // Only the first corner of a triangle must carry the face's normal, which leaves the
            // other two free to be shared. A dot product of 0.999 allows about 2.6 degrees.
            ASSERT_GT(glm::dot(glm::normalize(m.normals[m.indices[t]]), glm::normalize(face)),
                      0.999f)
                << "triangle " << t / 3 << " of a model of " << m.triangleCount();
        }
    }
    EXPECT_GT(flatModels, 20u);
    EXPECT_GT(triangles, 10000u);
    // With no sharing each triangle would bring three vertices, so 10000 triangles would need
    // 30000.
    EXPECT_LT(vertices, triangles);
}

// Far enemies get a marker over them that keeps about the same size on screen; near ones
// none.
TEST_F(SceneLight, FarEnemiesCarryAMarkerThatKeepsItsSizeOnScreen) {
    ASSERT_NO_FATAL_FAILURE(startedBattle(1, 3));
    run(6.f);
    const eng::Renderer3D& r = render().renderer3D();
    const glm::vec3 eye = r.camera().position;
    std::vector<glm::vec3> enemies;
    for (eng::GameObject* g : eng::GameObject::FindGameObjectsWithTag("Enemy"))
        enemies.push_back(g->transform()->position());
    int markers = 0;
    std::vector<float> perMetre;  // of the fully shown ones
    for (const eng::Renderer3D::DrawItem& it : r.drawOrder()) {
        const eng::Material& m = it.material;
        // A marker is recognised by its material alone: unlit, without fog, opaque and of exactly
        // this colour. Changing the marker's colour means changing it here too.
        if (!m.unlit || m.fog || m.transparent || m.colour != glm::vec4(1.f, 0.32f, 0.16f, 1.f))
            continue;
        ++markers;
        const glm::vec3 at(it.model[3]);
        const glm::vec3* over = nullptr;
        // The owner is an enemy within 5 cm on the ground plane and below the marker. The pointer
        // stays valid because the list no longer grows.
        for (const glm::vec3& e : enemies)
            if (glm::length(glm::vec2(e.x - at.x, e.z - at.z)) < 0.05f && at.y > e.y) over = &e;
        ASSERT_NE(over, nullptr) << "a marker over no enemy";
        const float d = glm::length(*over - eye);
        EXPECT_GT(d, 55.f) << "a near enemy marked";
        // Column 1 is the model's scaled up axis, so its length is the height. Divided by distance
        // it stays constant for a fixed screen size: 4 at 80 m and 8 at 160 m both give 0.05.
        if (d > 75.f) perMetre.push_back(glm::length(glm::vec3(it.model[1])) / d);
    }
    EXPECT_GT(markers, 0);
    // Must be fatal, since the minimum and maximum of an empty list could not be dereferenced
    // below.
    ASSERT_FALSE(perMetre.empty());
    // Twice as far, twice as tall: the same size on screen.
    const auto [lo, hi] = std::minmax_element(perMetre.begin(), perMetre.end());
    EXPECT_NEAR(*hi / *lo, 1.f, 1e-3f);
}

TEST_F(SceneLight, SoldiersFarFromTheCameraAreDrawnWithTheirCoarseParts) {
    ASSERT_NO_FATAL_FAILURE(startedBattle(1, 3));
    run(8.f);
    // Three soldiers set down in front of the camera: near, far and distant.
    std::vector<eng::GameObject*> soldiers;
    for (eng::GameObject* g : eng::GameObject::FindGameObjectsWithTag("Enemy"))
        if (g->transform()->Find("hips")) soldiers.push_back(g);
    ASSERT_GE(soldiers.size(), 3u);
    const eng::CameraParams cam = render().renderer3D().camera();
    glm::vec3 ahead = cam.rotation * glm::vec3(0, 0, 1);
    // The view direction is flattened to the ground and normalized again, so a tilted camera does
    // not shorten the distances at which the soldiers are placed.
    ahead = glm::normalize(glm::vec3(ahead.x, 0.f, ahead.z));
    const float far = dm::models::kSoldierFarDistance,
                distant = dm::models::kSoldierDistantDistance;
    // One distance well inside each range: with limits of 40 and 100, say, the soldiers would
    // stand at 20, 70 and 150.
    const float at[] = {far * 0.5f, (far + distant) * 0.5f, distant * 1.5f};
    for (int i = 0; i < 3; ++i)
        soldiers[size_t(i)]->transform()->setPosition(glm::vec3(cam.position.x, 0, cam.position.z) +
                                                      ahead * at[i]);
    // A single step draws them in their new places; a longer run could let them walk out of their
    // ranges.
    session->step();
    const eng::Renderer3D& r = render().renderer3D();
    const struct {
        const char* part;
        dm::models::MeshPtr tiers[3];  // near, far, distant
    } parts[] = {
        {"head",
         {dm::models::soldierHead(), dm::models::soldierHeadFar(),
          dm::models::soldierHeadDistant()}},
        {"arm",
         {dm::models::soldierArm(), dm::models::soldierArmFar(), dm::models::soldierArmDistant()}},
        {"leg",
         {dm::models::soldierLeg(), dm::models::soldierLegFar(), dm::models::soldierLegDistant()}},
        {"rifle",
         {dm::models::soldierRifle(), dm::models::soldierRifleFar(),
          dm::models::soldierRifleDistant()}},
    };
    // Tier i covers distances above bounds[i] up to and including bounds[i + 1]; the huge last
    // value leaves the distant tier open.
    const float bounds[4] = {0.f, far, distant, 1e9f};
    for (const auto& p : parts) {
        int drawn[3] = {0, 0, 0};
        for (const eng::Renderer3D::DrawItem& it : r.drawOrder()) {
            // Meshes are matched by pointer, so the model functions have to return the same shared
            // mesh on each call. An index of 3 means the item is none of this part's tiers.
            const int tier = int(std::find(p.tiers, p.tiers + 3, it.mesh) - p.tiers);
            if (tier == 3) continue;
            const float d = glm::length(glm::vec3(it.model[3]) - r.camera().position);
            ++drawn[tier];
            EXPECT_GT(d, bounds[tier]) << p.part << " tier " << tier;
            EXPECT_LE(d, bounds[tier + 1]) << p.part << " tier " << tier;
        }
        for (int tier = 0; tier < 3; ++tier) {
            // At least one, not exactly one, because other soldiers of the battle may be drawn in
            // the same tier.
            EXPECT_GE(drawn[tier], 1) << p.part << " tier " << tier;
            if (tier > 0)
                EXPECT_LT(p.tiers[tier]->triangleCount(), p.tiers[tier - 1]->triangleCount())
                    << p.part << " tier " << tier;
        }
    }
    EXPECT_LT(dm::models::soldierHeadFar()->vertexCount(),
              dm::models::soldierHead()->vertexCount() / 2);
}
