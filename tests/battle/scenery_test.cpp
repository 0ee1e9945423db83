// The battlefield as built for a level: level ground wherever soldiers may walk with hills
// beyond it, roads and trees that stand on that ground, and trees of the level's look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "ShippedBattle.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

struct FieldScenery : battle_test::ShippedBattle {
    std::vector<eng::MeshRenderer*> named(const std::string& name) {
        std::vector<eng::MeshRenderer*> out;
        for (eng::MeshRenderer* r : eng::World::current().findObjectsOfType<eng::MeshRenderer>())
            if (r->gameObject()->name == name) out.push_back(r);
        return out;
    }
    // Every vertex of the drawn ground in world space: its squares together.
    std::vector<glm::vec3> groundVertices() {
        std::vector<glm::vec3> out;
        for (eng::MeshRenderer* g : named("GroundTile")) {
            const glm::mat4 m = g->transform()->localToWorldMatrix();
            for (const glm::vec3& v : g->mesh->positions)
                out.push_back(glm::vec3(m * glm::vec4(v, 1.f)));
        }
        return out;
    }
    // The ground's height under a world point, from the mesh's nearest vertex.
    float heightAt(glm::vec2 p) {
        float best = 1e9f, h = 0.f;
        for (const glm::vec3& w : groundVertices()) {
            const float d = glm::length(glm::vec2(w.x, w.z) - p);
            if (d < best) best = d, h = w.y;
        }
        return h;
    }
};

}  // namespace

TEST_F(FieldScenery, TheWalkedGroundIsLevelAndHillsRiseOnlyBeyondIt) {
    enter(1, 2);
    // Drawn in squares, so those out of view are skipped; together they cover the field.
    EXPECT_EQ(named("GroundTile").size(), 25u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    int level = 0, hills = 0;
    std::map<std::pair<int, int>, float> seen;  // squares meet without steps or gaps
    for (const glm::vec3& w : groundVertices()) {
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        const auto [it, added] =
            seen.try_emplace({int(std::lround(w.x * 10.f)), int(std::lround(w.z * 10.f))}, w.y);
        if (!added) EXPECT_NEAR(it->second, w.y, 1e-3f) << "at " << w.x << ", " << w.z;
        const bool walked = w.x >= -150.f && w.x <= 150.f && w.z >= -110.f && w.z <= 230.f;
        if (walked) {
            EXPECT_EQ(w.y, 0.f) << "at " << w.x << ", " << w.z;
            ++level;
        } else if (w.y > 4.f) {
            ++hills;
        }
        EXPECT_LT(w.y, 25.f);
    }
    EXPECT_GT(level, 1000);
    EXPECT_GT(hills, 1000) << "no relief beyond the walked ground";
    EXPECT_GT(hi.y, 8.f);
    EXPECT_LE(lo.x, -340.f);
    EXPECT_GE(hi.x, 340.f);
    EXPECT_LE(lo.z, -280.f);
    EXPECT_GE(hi.z, 400.f);
}

TEST_F(FieldScenery, RoadsLieFlatOnTheGroundAndTreesStandOnIt) {
    enter(1, 2);
    int roads = 0;
    for (eng::MeshRenderer* r : eng::World::current().findObjectsOfType<eng::MeshRenderer>()) {
        eng::Transform* parent = r->transform()->parent();
        if (!parent || parent->gameObject()->name != "Roads") continue;
        ++roads;
        const glm::mat4 m = r->transform()->localToWorldMatrix();
        for (const glm::vec3& v : r->mesh->positions) {
            const glm::vec3 w = glm::vec3(m * glm::vec4(v, 1.f));
            EXPECT_GT(w.y, 0.f) << r->gameObject()->name << " sinks into the ground";
            EXPECT_LT(w.y, 0.1f) << r->gameObject()->name << " floats";
        }
    }
    EXPECT_GT(roads, 10);
    int trees = 0, onHills = 0;
    for (eng::MeshRenderer* r : named("Crown")) {
        const glm::vec3 foot = r->transform()->position();
        const float h = heightAt({foot.x, foot.z});
        // The nearest vertex is up to 5 m off on a gentle slope.
        EXPECT_NEAR(foot.y, h, 1.5f) << "a tree at " << foot.x << ", " << foot.z;
        if (foot.y > 2.f) ++onHills;
        ++trees;
    }
    EXPECT_GT(trees, 100);
    EXPECT_GT(onHills, 5);
}

// The green moor's pines never grow in the desert; the snow's trees carry snow.
TEST_F(FieldScenery, EachLookGrowsItsOwnTrees) {
    auto treeColours = [&] {
        int snowy = 0, leafy = 0, total = 0;
        for (eng::MeshRenderer* r : named("Crown")) {
            bool white = false, leaf = false;
            for (const glm::vec4& c : r->mesh->colours) {
                white |= c.x > 0.85f && c.y > 0.85f && c.z > 0.85f;
                // The moor's dark green leaves.
                leaf |= c.y > c.x * 1.5f && c.y > c.z * 1.4f && c.y < 0.45f;
            }
            snowy += white;
            leafy += leaf;
            ++total;
        }
        return std::tuple{snowy, leafy, total};
    };
    enter(1, 2);
    auto [gSnow, gLeaf, gTotal] = treeColours();
    EXPECT_EQ(gSnow, 0);
    EXPECT_EQ(gLeaf, gTotal);
    enter(1, 7);
    auto [sSnow, sLeaf, sTotal] = treeColours();
    EXPECT_GT(sSnow, sTotal / 2);
    enter(1, 12);
    auto [dSnow, dLeaf, dTotal] = treeColours();
    EXPECT_GT(dTotal, 50);
    EXPECT_EQ(dSnow, 0);
    EXPECT_EQ(dLeaf, 0) << "green moor trees in the desert";
}

// The compound's bare ground wears the look: brown earth on the moor, trodden snow in
// winter, and no white snow on the desert's.
TEST_F(FieldScenery, TheCompoundsBareGroundTakesItsLooksColour) {
    auto earth = [&] {
        auto g = named("CompoundGround");
        EXPECT_EQ(g.size(), 1u);
        return g.empty() ? glm::vec4(0.f) : g[0]->material.colour;
    };
    enter(1, 2);
    const glm::vec4 moor = earth();
    EXPECT_GT(moor.x, moor.z + 0.15f) << "brown";
    enter(1, 8);
    const glm::vec4 snow = earth();
    EXPECT_GT(std::min({snow.x, snow.y, snow.z}), 0.7f) << "white-grey";
    EXPECT_GE(snow.z, snow.x) << "cold, not brown";
    enter(1, 13);
    const glm::vec4 sand = earth();
    EXPECT_GT(sand.x, sand.z + 0.15f);
}

// The hills beyond the walked ground are solid: a shot into one meets it at its surface, and
// rounds and rockets fired at it go off there instead of flying on; along the walked ground a
// shot meets only the flat ground it always did.
TEST_F(FieldScenery, HillsStopShotsFiredIntoThem) {
    enter(1, 2);
    eng::RaycastHit hit;
    const glm::vec3 from(145.f, 3.f, 60.f), east(1.f, 0.f, 0.f);
    ASSERT_TRUE(eng::Physics::Raycast(from, east, 400.f, &hit)) << "a level shot east";
    EXPECT_GT(hit.point.x, 150.f) << "beyond the walked ground, at "
                                  << hit.collider->gameObject()->name;
    EXPECT_LT(hit.point.x, 240.f);
    EXPECT_NEAR(hit.point.y, 3.f, 0.01f);
    EXPECT_NEAR(heightAt({hit.point.x, hit.point.z}), 3.f, 1.5f) << "on the drawn hillside";
    EXPECT_EQ(hit.collider->gameObject()->name, "Relief");
    ASSERT_TRUE(eng::Physics::Raycast(glm::vec3(-140.f, 30.f, 0.f), glm::vec3(-1.f, -0.3f, 0.f),
                                      400.f, &hit));
    EXPECT_NEAR(hit.point.y, heightAt({hit.point.x, hit.point.z}), 1.5f) << "down onto a hill";
    ASSERT_TRUE(
        eng::Physics::Raycast(glm::vec3(-100.f, 2.f, 50.f), glm::vec3(0, -1, 0), 10.f, &hit));
    EXPECT_NE(hit.collider->gameObject()->name, "Relief") << "the walked ground is as it was";

    // A player's round at a hillside stops there in a spurt of dust, long before its time is up
    // (it flies 1.6 s); a rocket bursts on it.
    auto fire = [&](const char* what, float seconds, const char* burst) {
        eng::GameObject* shot =
            eng::Instantiate(what, glm::vec3(120.f, 3.f, 60.f), eng::Transform::lookRotation(east));
        EXPECT_NE(shot, nullptr) << what;
        const eng::Ref<eng::GameObject> flying(shot);
        float last = 0.f;
        bool burst_ = false;
        for (int f = 0; f < int(seconds * 60.f) && !burst_; ++f) {
            if (flying) last = flying->transform()->position().x;
            run(1.f / 60.f);
            for (auto& o : eng::World::current().objects())
                burst_ = burst_ || (burst && o->name == burst && o->activeInHierarchy() &&
                                    o->transform()->position().x > 140.f);
        }
        EXPECT_FALSE(flying) << what << " flew on through the hill";
        EXPECT_GT(last, 140.f) << what << " stopped short";
        EXPECT_LT(last, 240.f) << what;
        if (burst) EXPECT_TRUE(burst_) << what << " did not burst on the hillside";
    };
    fire("bullet_normal", 0.5f, "ground_hit(Clone)");
    fire("bullet_rocket_Player", 3.f, "explosion_big(Clone)");
}
