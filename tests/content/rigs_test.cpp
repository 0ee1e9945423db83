// The soldier, tank and helicopter rigs: every clip is sound, limbs and rotors move as they
// should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/ProceduralClips.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Pose.h"
#include "platform/os/Log.h"

using namespace eng;
using dm::ProceduralClips;

namespace {

float angleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}

}  // namespace

TEST(ProceduralClipsTest, EveryClipIsFiniteTouchesOnlyItsModelAndLoopsSeamlessly) {
    struct Kind {
        std::vector<std::string> names;
        std::vector<std::string> parts;
        // A plain function pointer, so one loop can fetch clips from the three static getters.
        AnimationClipPtr (*get)(const std::string&);
    };
    const Kind kinds[] = {
        {ProceduralClips::soldierClipNames(), ProceduralClips::soldierParts(),
         ProceduralClips::soldier},
        {ProceduralClips::tankClipNames(), ProceduralClips::tankParts(), ProceduralClips::tank},
        {ProceduralClips::helicopterClipNames(), ProceduralClips::helicopterParts(),
         ProceduralClips::helicopter},
    };
    for (const Kind& k : kinds) {
        for (const std::string& name : k.names) {
            AnimationClipPtr clip = k.get(name);
            ASSERT_TRUE(clip) << name;
            EXPECT_GT(clip->length, 0.f) << name;
            Pose start, end, mid;
            clip->sample(0.f, start);
            clip->sample(clip->length, end);
            // A sample well inside the clip; the part name and finiteness checks below run on this
            // pose.
            clip->sample(clip->length * 0.37f, mid);
            EXPECT_GT(mid.size(), 0) << name;
            for (int i = 0; i < mid.size(); ++i) {
                const PartPose& p = mid.at(i);
                EXPECT_NE(std::find(k.parts.begin(), k.parts.end(), p.part), k.parts.end())
                    << name << " moves an unknown part " << p.part;
                // One NaN or infinity among the three coordinates makes their sum non-finite, so a
                // single test covers them.
                EXPECT_TRUE(std::isfinite(p.position.x + p.position.y + p.position.z) &&
                            std::isfinite(p.rotation.w) && std::isfinite(p.scale.y))
                    << name << " " << p.part;
            }
            // Only looping clips have to end in the pose they started from; a one-shot may stop
            // anywhere.
            if (!clip->loops()) continue;
            for (int i = 0; i < start.size(); ++i) {
                const PartPose& a = start.at(i);
                // Matched by part name, so the order of the parts in the two poses does not
                // matter.
                const PartPose* b = end.find(a.part);
                ASSERT_TRUE(b) << name << " " << a.part;
                EXPECT_LT(glm::distance(a.position, b->position), 1e-3f) << name << " " << a.part;
                EXPECT_LT(angleBetween(a.rotation, b->rotation), 0.5f) << name << " " << a.part;
            }
        }
    }
    Log::setQuiet(true);
    EXPECT_FALSE(ProceduralClips::soldier("moonwalk"));
    Log::setQuiet(false);
}

TEST(ProceduralClipsTest, SoldierLimbsSwingInOppositePhaseAndTheDeadLieOnTheirBack) {
    auto pitchOf = [](const Pose& p, const char* part) {
        // Turns the direction of a hanging limb by the part's rotation. For a swing about the x
        // axis, z is the sine of the angle, so the limit of 0.2 used below is about 11.5 degrees.
        glm::vec3 down = p.find(part)->rotation * glm::vec3(0, -1, 0);
        return down.z;  // > 0: the limb points forward
    };
    Pose walk;
    ProceduralClips::soldier("walk")->sample(0.25f, walk);
    EXPECT_GT(pitchOf(walk, "leg_l"), 0.2f);
    EXPECT_LT(pitchOf(walk, "leg_r"), -0.2f);
    Pose later;
    ProceduralClips::soldier("walk")->sample(0.75f, later);
    EXPECT_LT(pitchOf(later, "leg_l"), -0.2f) << "half a stride later the legs have swapped";

    AnimationClipPtr die = ProceduralClips::soldier("die");
    EXPECT_EQ(die->wrapMode, WrapMode::ClampForever);
    Pose dead;
    die->sample(die->length, dead);
    // Upright hips would keep this vector at (0, 1, 0). A z below -0.9 means the body is within
    // about 26 degrees of lying flat on its back.
    glm::vec3 up = dead.find("hips")->rotation * glm::vec3(0, 1, 0);
    EXPECT_LT(up.z, -0.9f) << "the body lies backwards";
    EXPECT_LT(dead.find("hips")->position.y, -0.6f) << "down on the ground";

    Pose fire0, fireLate;
    AnimationClipPtr fire = ProceduralClips::soldier("fire");
    // The two samples bracket the recoil: 0.03 s is just after the shot, and by 0.4 s the gun must
    // be back within 0.01 of its rest position.
    fire->sample(0.03f, fire0);
    fire->sample(0.4f, fireLate);
    EXPECT_LT(fire0.find("gun")->position.z, -0.05f) << "recoil snaps the gun back";
    EXPECT_GT(fireLate.find("gun")->position.z, -0.01f) << "and it settles before the next shot";
}

TEST(ProceduralClipsTest, RotorsSpinSteadily) {
    AnimationClipPtr hover = ProceduralClips::helicopter("hover");
    // The sum starts from the unturned forward vector, which takes the rotor to be at rotation
    // zero at time zero.
    glm::vec3 prev(0, 0, 1);
    float turned = 0.f;
    const float dt = 0.01f;
    // The small slack on the bound still admits the step at 1 s if the repeated additions drift
    // slightly above it.
    for (float t = dt; t <= 1.f + 1e-4f; t += dt) {
        Pose p;
        hover->sample(t, p);
        glm::vec3 f = p.find("rotor")->rotation * glm::vec3(0, 0, 1);
        // acos gives an unsigned angle of at most 180 degrees, so the step must stay well below
        // half a turn. At four turns a second, 0.01 s is 14.4 degrees, and a hundred steps add up
        // to 1440.
        turned += glm::degrees(std::acos(std::clamp(glm::dot(f, prev), -1.f, 1.f)));
        prev = f;
    }
    EXPECT_NEAR(turned, 1440.f, 5.f) << "four turns a second";
}
