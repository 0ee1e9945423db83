// The physics service as the game leans on it: bodies falling and resting, forces, contact
// and trigger call-backs on both sides, queries with layers and triggers, run-time changes
// of colliders and bodies, fast projectiles against thin targets and the character capsule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SweptProjectile.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Writes down every contact and trigger call-back it gets.
class Recorder : public Behaviour {
  public:
    std::vector<std::string> log;
    int stays = 0;
    int triggerStays = 0;
    glm::vec3 enterNormal{0.f};
    glm::vec3 enterRelativeVelocity{0.f};
    Collider* enterCollider = nullptr;
    Rigidbody* enterBody = nullptr;

    void OnCollisionEnter(const Collision& c) override {
        log.push_back("enter " + c.gameObject->name);
        enterNormal = c.contacts.empty() ? glm::vec3(0.f) : c.contacts[0].normal;
        enterRelativeVelocity = c.relativeVelocity;
        enterCollider = c.collider;
        enterBody = c.rigidbody;
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& c) override {
        log.push_back("exit " + c.gameObject->name);
    }
    void OnTriggerEnter(Collider* o) override {
        log.push_back("tenter " + o->gameObject()->name + "/" + o->gameObject()->tag);
    }
    void OnTriggerStay(Collider*) override { ++triggerStays; }
    void OnTriggerExit(Collider* o) override { log.push_back("texit " + o->gameObject()->name); }

    int count(const std::string& s) const { return int(std::count(log.begin(), log.end(), s)); }
};

struct PhysicsTest : ::testing::Test {
    EngineWorld world;

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.02f);
    }
    GameObject* box(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                    bool dynamic = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(pos);
        go->AddComponent<BoxCollider>()->setSize(size);
        if (dynamic) go->AddComponent<Rigidbody>();
        return go;
    }
    GameObject* ball(const std::string& name, const glm::vec3& pos, float radius = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(pos);
        go->AddComponent<SphereCollider>()->setRadius(radius);
        go->AddComponent<Rigidbody>();
        return go;
    }
    // A 100 m square slab whose top is at y = 0.
    GameObject* ground() { return box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(100, 1, 100)); }
    float y(GameObject* go) const { return go->transform()->position().y; }
};

}  // namespace

TEST_F(PhysicsTest, ShapesFallAndComeToRestOnTheGround) {
    ground();
    struct Case {
        const char* what;
        float restHeight;  // of the object's origin
    };
    const Case cases[] = {{"box", 0.5f}, {"sphere", 0.5f}, {"capsule", 1.f}, {"offset", -0.25f}};
    std::vector<GameObject*> objs;
    float x = -20.f;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.what);
        go->transform()->setPosition(glm::vec3(x += 8.f, 4.f, 0.f));
        std::string w = c.what;
        if (w == "box") go->AddComponent<BoxCollider>();
        if (w == "sphere") go->AddComponent<SphereCollider>();
        if (w == "capsule") go->AddComponent<CapsuleCollider>();
        if (w == "offset") {
            // A 0.5 m box whose centre sits 0.5 m above the origin.
            auto* b = go->AddComponent<BoxCollider>();
            b->setSize(glm::vec3(0.5f));
            b->setCenter(glm::vec3(0, 0.5f, 0));
        }
        go->AddComponent<Rigidbody>()->setFreezeRotation(true);
        objs.push_back(go);
    }
    steps(200);
    for (size_t i = 0; i < objs.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NEAR(y(objs[i]), cases[i].restHeight, 0.03f);
        EXPECT_LT(glm::length(objs[i]->GetComponent<Rigidbody>()->velocity()), 0.05f);
    }
}

TEST_F(PhysicsTest, KinematicAndGravityFreeBodiesStayUntilReleased) {
    GameObject* kin = box("Kin", glm::vec3(0, 5, 0), glm::vec3(1), true);
    kin->GetComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* floating = box("Float", glm::vec3(5, 5, 0), glm::vec3(1), true);
    floating->GetComponent<Rigidbody>()->setUseGravity(false);
    steps(50);
    EXPECT_FLOAT_EQ(y(kin), 5.f);
    EXPECT_FLOAT_EQ(y(floating), 5.f);

    kin->GetComponent<Rigidbody>()->setIsKinematic(false);
    floating->GetComponent<Rigidbody>()->setUseGravity(true);
    steps(25);  // half a second: 5 - g t^2 / 2 = 3.77
    EXPECT_NEAR(y(kin), 5.f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(y(floating), 5.f - 0.5f * 9.81f * 0.25f, 0.1f);

    // A kinematic body moved by MovePosition shoves a dynamic one out of its way.
    GameObject* pusher = box("Pusher", glm::vec3(20, 0.5f, 0), glm::vec3(1), true);
    pusher->GetComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* crate = box("Crate", glm::vec3(21.5f, 0.5f, 0), glm::vec3(1), true);
    crate->GetComponent<Rigidbody>()->setUseGravity(false);
    for (int i = 1; i <= 50; ++i) {
        pusher->GetComponent<Rigidbody>()->MovePosition(glm::vec3(20 + 0.04f * i, 0.5f, 0));
        steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 22.f, 1e-4f);
    EXPECT_GT(crate->transform()->position().x, 22.9f);
}

TEST_F(PhysicsTest, ForcesPushTheRightWayAndScaleWithMassAndDistance) {
    Physics::setGravity(glm::vec3(0.f));
    GameObject* a = box("A", glm::vec3(0, 0, 0), glm::vec3(1), true);
    Rigidbody* ra = a->GetComponent<Rigidbody>();
    ra->setMass(2.f);
    ra->AddForce(glm::vec3(10, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(ra->velocity().x, 5.f, 1e-4f);
    ra->AddForce(glm::vec3(0, 0, 3), ForceMode::VelocityChange);
    EXPECT_NEAR(ra->velocity().z, 3.f, 1e-4f);
    ra->AddForce(glm::vec3(0, 100, 0), ForceMode::Force);
    steps(1);  // 100 N on 2 kg for 0.02 s
    EXPECT_NEAR(ra->velocity().y, 1.f, 1e-3f);
    ra->AddTorque(glm::vec3(0, 2, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(ra->angularVelocity().y, 2.f, 1e-3f);

    // Explosion at the origin of a second group: nearer boxes fly faster, far ones not at all.
    const glm::vec3 blast(100, 0, 0);
    GameObject* near = box("Near", blast + glm::vec3(3, 0, 0), glm::vec3(1), true);
    GameObject* far = box("Far", blast + glm::vec3(0, 0, -5), glm::vec3(1), true);
    GameObject* out = box("Out", blast + glm::vec3(0, 0, 12), glm::vec3(1), true);
    for (GameObject* g : {near, far, out})
        g->GetComponent<Rigidbody>()->AddExplosionForce(10.f, blast, 10.f, 0.f, ForceMode::Impulse);
    glm::vec3 vn = near->GetComponent<Rigidbody>()->velocity();
    glm::vec3 vf = far->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(vn.x, 10.f * (1.f - 2.5f / 10.f), 1e-3f);  // nearest face 2.5 m away
    EXPECT_NEAR(vf.z, -10.f * (1.f - 4.5f / 10.f), 1e-3f);
    EXPECT_EQ(out->GetComponent<Rigidbody>()->velocity(), glm::vec3(0.f));

    // The upward modifier lifts as well as pushes.
    GameObject* lifted = box("Lifted", blast + glm::vec3(-3, 0, 0), glm::vec3(1), true);
    lifted->GetComponent<Rigidbody>()->AddExplosionForce(10.f, blast, 10.f, 2.f,
                                                         ForceMode::Impulse);
    glm::vec3 vl = lifted->GetComponent<Rigidbody>()->velocity();
    EXPECT_LT(vl.x, 0.f);
    EXPECT_GT(vl.y, 0.f);
}

TEST_F(PhysicsTest, TriggersReportEnterStayExitWithNameAndTagWithoutStopping) {
    GameObject* zone = box("Zone", glm::vec3(0, 0, 0), glm::vec3(4, 1, 4));
    zone->tag = "Base";
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* b = ball("Ball", glm::vec3(0, 3, 0), 0.25f);
    b->tag = "Enemy";
    auto* ballLog = b->AddComponent<Recorder>();

    steps(150);
    EXPECT_LT(y(b), -5.f) << "a trigger must not hold anything up";
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"tenter Ball/Enemy", "texit Ball"}));
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"tenter Zone/Base", "texit Zone"}));
    EXPECT_GT(zoneLog->triggerStays, 0);
    EXPECT_EQ(zoneLog->triggerStays, ballLog->triggerStays);
    EXPECT_TRUE(zoneLog->stays == 0 && ballLog->stays == 0);
}

TEST_F(PhysicsTest, CollisionsReachBothSidesAndTheBodyOfAChildCollider) {
    GameObject* g = ground();
    auto* groundLog = g->AddComponent<Recorder>();
    GameObject* b = ball("Ball", glm::vec3(0, 2, 0));
    auto* ballLog = b->AddComponent<Recorder>();
    steps(60);
    EXPECT_EQ(ballLog->log, std::vector<std::string>{"enter Ground"});
    EXPECT_EQ(groundLog->log, std::vector<std::string>{"enter Ball"});
    EXPECT_GT(ballLog->stays, 10);
    EXPECT_GT(ballLog->enterNormal.y, 0.9f) << "normal points from the ground to the ball";
    EXPECT_LT(groundLog->enterNormal.y, -0.9f);
    EXPECT_GT(ballLog->enterRelativeVelocity.y, 4.f) << "the ground rushes up at the ball";
    EXPECT_EQ(groundLog->enterBody, b->GetComponent<Rigidbody>());

    b->GetComponent<Rigidbody>()->setVelocity(glm::vec3(0, 20, 0));
    steps(5);
    EXPECT_EQ(ballLog->count("exit Ground"), 1);
    EXPECT_EQ(groundLog->count("exit Ball"), 1);

    // A body whose only collider sits on a child object: the child, the body's object and
    // the ground all hear about it, and the ground sees the body's object.
    GameObject* tank = GameObject::Create("Tank");
    tank->transform()->setPosition(glm::vec3(10, 2, 0));
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->SetParent(tank->transform(), false);
    hull->transform()->setLocalPosition(glm::vec3(0, 0.5f, 0));
    hull->AddComponent<BoxCollider>()->setSize(glm::vec3(2, 1, 3));
    tank->AddComponent<Rigidbody>()->setMass(20.f);
    auto* tankLog = tank->AddComponent<Recorder>();
    auto* hullLog = hull->AddComponent<Recorder>();
    groundLog->log.clear();
    steps(60);
    EXPECT_NEAR(y(tank), 0.f, 0.03f) << "the hull rests on the ground, the tank's origin below it";
    EXPECT_EQ(tankLog->log, std::vector<std::string>{"enter Ground"});
    EXPECT_EQ(hullLog->log, std::vector<std::string>{"enter Ground"});
    EXPECT_EQ(groundLog->count("enter Tank"), 1);
    EXPECT_EQ(groundLog->enterCollider, hull->GetComponent<BoxCollider>());
    EXPECT_EQ(hull->GetComponent<BoxCollider>()->attachedRigidbody(),
              tank->GetComponent<Rigidbody>());
}

namespace {
// Listeners that override a single call-back, or none of their own.
class ExitOnly : public Behaviour {
  public:
    int exits = 0;
    void OnCollisionExit(const Collision&) override { ++exits; }
};
class TriggerExitOnly : public Behaviour {
  public:
    int exits = 0;
    void OnTriggerExit(Collider*) override { ++exits; }
};
class InheritedRecorder : public Recorder {};
}  // namespace

TEST_F(PhysicsTest, ContactsReachListenersOfOneCallBackAndInheritedOnes) {
    // The only listeners of their pairs: nothing else on either side hears a thing.
    ground();
    GameObject* b = ball("Ball", glm::vec3(0, 2, 0));
    auto* exitOnly = b->AddComponent<ExitOnly>();
    steps(60);
    b->GetComponent<Rigidbody>()->setVelocity(glm::vec3(0, 20, 0));
    steps(5);
    EXPECT_EQ(exitOnly->exits, 1);

    GameObject* zone = box("Zone", glm::vec3(20, 3, 0), glm::vec3(4, 1, 4));
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* zoneExit = zone->AddComponent<TriggerExitOnly>();
    GameObject* faller = ball("Faller", glm::vec3(20, 6, 0), 0.25f);
    auto* inherited = faller->AddComponent<InheritedRecorder>();
    steps(150);
    EXPECT_EQ(zoneExit->exits, 1);
    EXPECT_EQ(inherited->log,
              (std::vector<std::string>{"tenter Zone/Untagged", "texit Zone", "enter Ground"}));
    EXPECT_GT(inherited->triggerStays, 0);
}

TEST_F(PhysicsTest, IgnoredPairsPassThroughEachOther) {
    GameObject* floor = box("Floor", glm::vec3(0, 0, 0), glm::vec3(20, 0.2f, 20));
    GameObject* ghost = ball("Ghost", glm::vec3(0, 2, 0));
    GameObject* solid = ball("Solid", glm::vec3(3, 2, 0));
    auto* floorCol = floor->GetComponent<BoxCollider>();
    auto* ghostCol = ghost->GetComponent<SphereCollider>();
    Physics::IgnoreCollision(ghostCol, floorCol);
    EXPECT_TRUE(Physics::GetIgnoreCollision(floorCol, ghostCol));
    // A body that detects no collisions passes through everything.
    GameObject* phantom = ball("Phantom", glm::vec3(-3, 2, 0));
    phantom->GetComponent<Rigidbody>()->setDetectCollisions(false);
    auto* floorLog = floor->AddComponent<Recorder>();
    steps(60);
    EXPECT_LT(y(ghost), -2.f);
    EXPECT_LT(y(phantom), -2.f);
    EXPECT_NEAR(y(solid), 0.6f, 0.03f);
    EXPECT_EQ(floorLog->log, std::vector<std::string>{"enter Solid"});

    // Collisions come back when the ignore is lifted.
    Physics::IgnoreCollision(ghostCol, floorCol, false);
    ghost->transform()->setPosition(glm::vec3(0, 2, 0));
    ghost->GetComponent<Rigidbody>()->setVelocity(glm::vec3(0.f));
    steps(60);
    EXPECT_NEAR(y(ghost), 0.6f, 0.03f);
}

TEST_F(PhysicsTest, MovedCollidersAreSeenHoweverTheyWereMoved) {
    // A still collider two levels down a hierarchy, at x = 5, is moved to x = 10 in one of
    // several ways; after the next step the simulation has it there and only there.
    struct Rig {
        Transform *top, *mid, *leaf, *other;
    };
    struct Case {
        const char* how;
        void (*move)(Rig&);
    };
    const Case cases[] = {
        {"itself", [](Rig& r) { r.leaf->setPosition(glm::vec3(10, 0, 0)); }},
        {"by its parent", [](Rig& r) { r.mid->setLocalPosition(glm::vec3(5, 0, 0)); }},
        {"by its parent, then itself, with no read between",
         [](Rig& r) {
             r.mid->setLocalPosition(glm::vec3(2, 0, 0));
             r.leaf->setLocalPosition(glm::vec3(8, 0, 0));
         }},
        {"by its parent, then read by someone else before the step",
         [](Rig& r) {
             r.mid->setLocalPosition(glm::vec3(5, 0, 0));
             (void)r.leaf->localToWorldMatrix();
             (void)r.mid->position();
         }},
        {"by scaling the top", [](Rig& r) { r.top->setLocalScale(glm::vec3(2.f)); }},
        {"to another parent", [](Rig& r) { r.leaf->SetParent(r.other, false); }},
    };
    for (const Case& c : cases) {
        Rig r;
        r.top = GameObject::Create("Top")->transform();
        r.mid = GameObject::Create("Mid")->transform();
        r.mid->SetParent(r.top, false);
        GameObject* leaf = box("Leaf", glm::vec3(0.f), glm::vec3(1));
        r.leaf = leaf->transform();
        r.leaf->SetParent(r.mid, false);
        r.leaf->setLocalPosition(glm::vec3(5, 0, 0));
        r.other = GameObject::Create("Other")->transform();
        r.other->setPosition(glm::vec3(5, 0, 0));
        steps(2);
        RaycastHit hit;
        auto hitsAt = [&](float x) {
            return Physics::Raycast(glm::vec3(x, 10, 0), glm::vec3(0, -1, 0), 20.f, &hit) &&
                   hit.collider->gameObject() == leaf;
        };
        ASSERT_TRUE(hitsAt(5.f)) << c.how;
        c.move(r);
        steps(1);
        EXPECT_TRUE(hitsAt(10.f)) << c.how;
        EXPECT_FALSE(hitsAt(5.f)) << c.how;
        // Still again: it stays where it is.
        steps(2);
        EXPECT_TRUE(hitsAt(10.f)) << c.how;
        Destroy(r.top->gameObject());
        Destroy(r.other->gameObject());
        steps(1);
    }
}

TEST_F(PhysicsTest, ATriggerMovedOntoASleepingBodyReportsAtTheNextStep) {
    ground();
    GameObject* b = ball("Ball", glm::vec3(0, 0.5f, 0));
    auto* ballLog = b->AddComponent<Recorder>();
    GameObject* zone = box("Zone", glm::vec3(30, 0, 0), glm::vec3(2));
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    steps(300);
    ASSERT_TRUE(b->GetComponent<Rigidbody>()->IsSleeping());
    ballLog->log.clear();  // its landing on the ground
    zone->transform()->setPosition(glm::vec3(0, 0.5f, 0));
    steps(1);
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"tenter Zone/Untagged"}));
    zone->transform()->setPosition(glm::vec3(-30, 0, 0));
    steps(1);
    EXPECT_EQ(ballLog->log.back(), "texit Zone");
}

// Kinematic bodies and character capsules are kept out of the pair search's moving side;
// what they may touch must still find them as they move in, a body asleep included.
TEST_F(PhysicsTest, MovedKinematicsAndCapsulesMeetSleepersAndTriggers) {
    ground();
    struct Case {
        const char* what;
        bool toTrigger;  // else to a ball asleep on the ground
        GameObject* (*make)(PhysicsTest&);
    };
    const Case cases[] = {
        {"kinematic body into a sleeper", false,
         [](PhysicsTest& t) {
             GameObject* k = t.box("Mover", glm::vec3(0), glm::vec3(1));
             k->AddComponent<Rigidbody>()->setIsKinematic(true);
             return k;
         }},
        {"kinematic body into a trigger", true,
         [](PhysicsTest& t) {
             GameObject* k = t.box("Mover", glm::vec3(0), glm::vec3(1));
             k->AddComponent<Rigidbody>()->setIsKinematic(true);
             return k;
         }},
        {"character capsule into a trigger", true,
         [](PhysicsTest&) {
             GameObject* c = GameObject::Create("Mover");
             c->AddComponent<CharacterController>();
             return c;
         }},
    };
    float z = -30.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        z += 12.f;
        GameObject* target = nullptr;
        if (c.toTrigger) {
            target = box("Target", glm::vec3(0, 0.5f, z), glm::vec3(2));
            target->GetComponent<BoxCollider>()->setIsTrigger(true);
        } else {
            target = ball("Target", glm::vec3(0, 0.5f, z));
        }
        auto* log = target->AddComponent<Recorder>();
        GameObject* mover = c.make(*this);
        mover->transform()->setPosition(glm::vec3(-8, 1.5f, z));
        steps(300);
        if (!c.toTrigger) ASSERT_TRUE(target->GetComponent<Rigidbody>()->IsSleeping());
        log->log.clear();
        // Walks in a little each step, as movers do, through the target.
        for (int i = 0; i < 40; ++i) {
            mover->transform()->setPosition(glm::vec3(-8.f + 0.4f * float(i), 0.6f, z));
            steps(1);
        }
        const std::string enter = c.toTrigger ? "tenter Mover/Untagged" : "enter Mover";
        EXPECT_EQ(log->count(enter), 1);
        Destroy(mover);
        Destroy(target);
        steps(1);
    }
}

// A fast kinematic mover (a bullet's 2 m a step) is put back in the broadphase only now and
// then, with room ahead of it: what it meets and leaves must still be what it touches, when
// it stops short, runs through, turns off its line or jumps.
TEST_F(PhysicsTest, FastKinematicMoversMeetWhatTheyTouchOnly) {
    ground();
    struct Case {
        const char* what;
        bool toBall;  // else to a trigger; both a 1 m target at x = 0
        std::vector<glm::vec3> path;
        int enters, exits;
    };
    auto line = [](glm::vec3 from, glm::vec3 step, int n) {
        std::vector<glm::vec3> p;
        for (int i = 0; i < n; ++i) p.push_back(from + step * float(i));
        return p;
    };
    auto join = [](std::vector<glm::vec3> a, const std::vector<glm::vec3>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const glm::vec3 east(2, 0, 0);
    const Case cases[] = {
        {"stops short", false, join(line({-20, 0, 0}, east, 10), line({-1.5f, 0, 0}, {}, 6)), 0, 0},
        {"runs through", false, line({-20, 0, 0}, east, 21), 1, 1},
        {"turns into it", false, join(line({-20, 0, -8}, east, 11), line({0, 0, -6}, {0, 0, 2}, 4)),
         1, 0},
        {"jumps onto it", false, join(line({-20, 0, 0}, {}, 5), line({0, 0, 0}, {}, 3)), 1, 0},
        {"runs into a ball asleep", true, line({-20, 0, 0}, east, 11), 1, 0},
    };
    float z = -60.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        z += 20.f;
        const glm::vec3 at(0, 0.5f, z);
        GameObject* target = c.toBall ? ball("Target", at) : box("Target", at, glm::vec3(1));
        if (!c.toBall) target->GetComponent<BoxCollider>()->setIsTrigger(true);
        auto* log = target->AddComponent<Recorder>();
        GameObject* mover = GameObject::Create("Mover");
        mover->transform()->setPosition(at + c.path[0]);
        mover->AddComponent<SphereCollider>()->setRadius(0.1f);
        mover->AddComponent<Rigidbody>()->setIsKinematic(true);
        steps(c.toBall ? 300 : 2);
        if (c.toBall) ASSERT_TRUE(target->GetComponent<Rigidbody>()->IsSleeping());
        log->log.clear();
        for (const glm::vec3& p : c.path) {
            mover->transform()->setPosition(at + p);
            steps(1);
        }
        const std::string enter = c.toBall ? "enter Mover" : "tenter Mover/Untagged";
        const std::string exit = c.toBall ? "exit Mover" : "texit Mover";
        EXPECT_EQ(log->count(enter), c.enters);
        EXPECT_EQ(log->count(exit), c.exits);
        Destroy(mover);
        Destroy(target);
        steps(1);
    }
}

TEST_F(PhysicsTest, QueriesHonourLayersTriggersAndDistance) {
    GameObject* t = box("Trigger", glm::vec3(2, 0, 0), glm::vec3(1));
    t->GetComponent<BoxCollider>()->setIsTrigger(true);
    GameObject* mid = box("Mid", glm::vec3(5, 0, 0), glm::vec3(1));
    mid->layer = 8;
    GameObject* farBox = box("Far", glm::vec3(10, 0, 0), glm::vec3(1));
    const glm::vec3 o(0.f), dx(1, 0, 0);
    const int notLayer8 = ~(1 << 8);

    struct Case {
        const char* what;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        GameObject* expect;  // nullptr: no hit
        float distance;
    };
    const Case cases[] = {
        {"nearest solid", Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::Ignore,
         mid, 4.5f},
        {"layer masked out", Physics::Infinity, notLayer8, QueryTriggerInteraction::Ignore, farBox,
         9.5f},
        {"triggers on", Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::Collide, t,
         1.5f},
        {"too short", 4.f, Physics::AllLayers, QueryTriggerInteraction::Ignore, nullptr, 0.f},
        {"only layer 8", 100.f, 1 << 8, QueryTriggerInteraction::Ignore, mid, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool got = Physics::Raycast(o, dx * 3.f, c.maxDistance, &hit, c.mask, c.triggers);
        ASSERT_EQ(got, c.expect != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject(), c.expect);
        EXPECT_EQ(hit.transform, c.expect->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
    }

    std::vector<RaycastHit> all = Physics::RaycastAll(o, dx, 100.f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject(), mid);
    EXPECT_EQ(all[1].collider->gameObject(), farBox);
    EXPECT_EQ(
        Physics::RaycastAll(o, dx, 100.f, Physics::AllLayers, QueryTriggerInteraction::Collide)
            .size(),
        3u);

    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast(glm::vec3(3, 0, 0), glm::vec3(4.4f, 0, 0), &hit));
    EXPECT_TRUE(Physics::Linecast(glm::vec3(3, 0, 0), glm::vec3(4.6f, 0, 0), &hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    // 0.8 m up a ray passes over the box; a 0.5 m sphere catches its top edge.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(3, 0.8f, 0), dx, 5.f, nullptr));
    ASSERT_TRUE(Physics::SphereCast(glm::vec3(3, 0.8f, 0), 0.5f, dx, &hit, 5.f));
    EXPECT_EQ(hit.collider->gameObject(), mid);
    EXPECT_NEAR(hit.distance, 1.1f, 0.02f);
    // Cast from inside a body: met at once, unless that body is the caster's.
    ASSERT_TRUE(Physics::SphereCast(glm::vec3(5, 0, 0), 0.2f, dx, &hit, 8.f));
    EXPECT_EQ(hit.collider->gameObject(), mid);
    ASSERT_TRUE(Physics::SphereCast(glm::vec3(5, 0, 0), 0.2f, dx, &hit, 8.f, Physics::AllLayers,
                                    QueryTriggerInteraction::Ignore,
                                    mid->GetComponent<BoxCollider>()));
    EXPECT_EQ(hit.collider->gameObject(), farBox);
    EXPECT_NEAR(hit.distance, 4.3f, 0.02f);

    std::vector<Collider*> near = Physics::OverlapSphere(glm::vec3(4, 0, 0), 1.f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject(), mid);
    EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(2, 2, 0), 1.f).empty());
    EXPECT_TRUE(Physics::CheckSphere(glm::vec3(2.2f, 1.2f, 0), 1.f, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide));
    EXPECT_FALSE(Physics::CheckSphere(glm::vec3(2.2f, 1.2f, 0), 1.f));
    EXPECT_FALSE(Physics::CheckSphere(glm::vec3(4, 0, 0), 1.f, notLayer8));
}

// The game walks overlap lists in order (an air strike kills one object after another), so
// the order must not follow where the broadphase happens to keep each box: new, moved, at
// rest, static, kinematic or simulated, the colliders come in the order they were made.
TEST_F(PhysicsTest, OverlapsListCollidersInTheOrderTheyWereMadeWhateverTheyDid) {
    ground();
    std::vector<GameObject*> made;
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785f;
        GameObject* go =
            box("B" + std::to_string(i), glm::vec3(2.f * std::cos(a), 0.5f, 2.f * std::sin(a)),
                glm::vec3(0.8f), i % 3 == 1);
        if (i % 3 == 2) {
            go->AddComponent<Rigidbody>()->setIsKinematic(true);
        }
        made.push_back(go);
    }
    auto expectMadeOrder = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<Collider*> got = Physics::OverlapSphere(glm::vec3(0, 1, 0), 3.f);
        ASSERT_EQ(got.size(), made.size() + 1);  // and the ground
        for (size_t i = 1; i < got.size(); ++i)
            EXPECT_LT(got[i - 1]->instanceId(), got[i]->instanceId());
    };
    expectMadeOrder("all new");
    steps(30);
    expectMadeOrder("at rest");
    // Moving the first-made ones puts their boxes back among the moving ones.
    for (int i : {0, 2, 3})
        made[i]->transform()->setPosition(made[i]->transform()->position() + glm::vec3(0.1f, 0, 0));
    steps(1);
    expectMadeOrder("some moved");
    made[5]->SetActive(false);
    made[5]->SetActive(true);
    expectMadeOrder("one re-added");
}

// Projectiles cast hundreds of short rays a step; after the first few the rays look up boxes
// in a grid of the broadphase. Every change of the world between two rays must show in the
// next one: a box moved, switched off or added, and a body the step moved.
TEST_F(PhysicsTest, ManyShortRaysSeeEachChangeOfTheWorldAtOnce) {
    ground();
    std::vector<GameObject*> posts;
    for (int i = 0; i < 10; ++i)
        posts.push_back(box("Post" + std::to_string(i), glm::vec3(-45.f + 10.f * float(i), 1, 0),
                            glm::vec3(1, 2, 1)));
    GameObject* ballGo = ball("Ball", glm::vec3(30, 0.5f, 20));
    steps(2);
    const glm::vec3 dx(1, 0, 0);
    // The first thing a 3 m ray along x from 2 m before post i meets, and where.
    auto firstAlong = [&](int i, float y = 1.f) -> std::pair<GameObject*, float> {
        std::vector<RaycastHit> hits =
            Physics::RaycastAll(glm::vec3(-47.f + 10.f * float(i), y, 0), dx, 3.f);
        if (hits.empty()) return {nullptr, 0.f};
        return {hits[0].collider->gameObject(), hits[0].distance};
    };
    auto sweepAll = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int round = 0; round < 5; ++round)  // well past the rays that build the grid
            for (int i = 0; i < 10; ++i) {
                auto [hit, d] = firstAlong(i);
                if (!posts[size_t(i)]->activeSelf()) {
                    EXPECT_EQ(hit, nullptr) << i;
                    continue;
                }
                EXPECT_EQ(hit, posts[size_t(i)]) << i;
                EXPECT_NEAR(d, 1.5f, 1e-3f) << i;
            }
        // Straight down, the ground (a box wider than any cell) is under every post.
        std::vector<RaycastHit> down =
            Physics::RaycastAll(glm::vec3(12, 3, 7), -glm::vec3(0, 1, 0), 4.f);
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].collider->gameObject()->name, "Ground");
    };
    sweepAll("as built");
    std::vector<RaycastHit> hits;

    // Post 3 steps 30 m aside (into other cells), post 6 goes out of reach.
    posts[3]->transform()->setPosition(glm::vec3(-15, 1, 30));
    posts[6]->transform()->setPosition(glm::vec3(15, 1, 40));
    Physics::SyncTransforms();
    hits = Physics::RaycastAll(glm::vec3(-17, 1, 30), dx, 3.f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->gameObject(), posts[3]);
    EXPECT_EQ(firstAlong(3).first, nullptr);
    EXPECT_EQ(firstAlong(6).first, nullptr);
    posts[3]->transform()->setPosition(glm::vec3(-15, 1, 0));
    posts[6]->transform()->setPosition(glm::vec3(15, 1, 0));
    Physics::SyncTransforms();
    sweepAll("moved back");

    posts[4]->SetActive(false);
    sweepAll("one switched off");
    posts[4]->SetActive(true);
    sweepAll("switched on again");

    GameObject* fresh = box("Fresh", glm::vec3(20.f, 1, 0), glm::vec3(0.5f, 2, 0.5f));
    hits = Physics::RaycastAll(glm::vec3(18, 1, 0), dx, 1.f);
    EXPECT_TRUE(hits.empty());  // it stands before the post, 1.75 m on
    hits = Physics::RaycastAll(glm::vec3(18, 1, 0), dx, 3.f);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].collider->gameObject(), fresh);

    // A body thrown along z: the rays find it where the step left it.
    ballGo->GetComponent<Rigidbody>()->setVelocity(glm::vec3(0, 0, -10));
    for (int i = 0; i < 10; ++i) {
        steps(1);
        for (int k = 0; k < 30; ++k) firstAlong(k % 10);
        const glm::vec3 at = ballGo->transform()->position();
        hits = Physics::RaycastAll(at - glm::vec3(1.5f, 0, 0), dx, 3.f);
        ASSERT_FALSE(hits.empty()) << i;
        EXPECT_EQ(hits[0].collider->gameObject(), ballGo) << i;
        EXPECT_NEAR(hits[0].distance, 1.f, 1e-2f) << i;
    }
}

// The grid lives from step to step and follows the world one object at a time: a kinematic
// body and a bare collider that move every step (across cells), shots that come and go
// between the rays (more than the grid was built with, so it is laid out again), a box far
// outside the field it was laid out for, and a box resized.
TEST_F(PhysicsTest, TheRayGridFollowsEveryMoveAndEveryNewcomerFromStepToStep) {
    ground();
    for (int i = 0; i < 10; ++i)
        box("Post" + std::to_string(i), glm::vec3(-45.f + 10.f * float(i), 1, -30),
            glm::vec3(1, 2, 1));
    GameObject* carrier = box("Carrier", glm::vec3(0, 1, 0), glm::vec3(1, 2, 1));
    Rigidbody* rb = carrier->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    GameObject* bare = box("Bare", glm::vec3(10, 1, -10), glm::vec3(1, 2, 1));
    steps(1);
    const glm::vec3 dx(1, 0, 0);
    // What a 3 m ray along x, ending at p, meets first, and how far from its start.
    auto firstBefore = [&](const glm::vec3& p) -> std::pair<GameObject*, float> {
        const std::vector<RaycastHit> hits = Physics::RaycastAll(p - 3.f * dx, dx, 3.f);
        if (hits.empty()) return {nullptr, 0.f};
        return {hits[0].collider->gameObject(), hits[0].distance};
    };
    auto busy = [&] {  // the rays of the other projectiles, which keep the grid in use
        for (int k = 0; k < 30; ++k) {
            auto [hit, d] = firstBefore(glm::vec3(-45.f + 10.f * float(k % 10), 1, -30));
            ASSERT_NE(hit, nullptr) << k;
            EXPECT_EQ(hit->name, "Post" + std::to_string(k % 10));
            EXPECT_NEAR(d, 2.5f, 1e-3f);
        }
    };
    GameObject* far = nullptr;
    std::vector<GameObject*> shots;
    for (int s = 1; s <= 40; ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        busy();
        const glm::vec3 carrierAt(0, 1, 0.7f * float(s)), bareAt(10.f + 1.3f * float(s), 1, -10);
        rb->MovePosition(carrierAt);
        bare->transform()->setPosition(bareAt);
        for (int k = 0; k < 3; ++k)
            shots.push_back(box("Shot", glm::vec3(-30.f + 4.f * float(k), 1, 0.5f * float(s)),
                                glm::vec3(0.3f)));
        while (shots.size() > 6) {
            shots.front()->SetActive(false);
            shots.erase(shots.begin());
        }
        if (s == 20) bare->GetComponent<BoxCollider>()->setSize(glm::vec3(3, 2, 3));
        if (s == 25) far = box("Far", glm::vec3(400, 1, 300), glm::vec3(1, 2, 1));
        steps(1);
        busy();
        EXPECT_EQ(firstBefore(carrierAt).first, carrier);
        EXPECT_EQ(firstBefore(carrierAt - glm::vec3(0, 0, 1.4f)).first, nullptr);
        const auto [hitBare, dBare] = firstBefore(bareAt);
        EXPECT_EQ(hitBare, bare);
        EXPECT_NEAR(dBare, s >= 20 ? 1.5f : 2.5f, 1e-3f);
        EXPECT_EQ(firstBefore(bareAt - glm::vec3(2.6f, 0, 0)).first, nullptr);
        for (GameObject* shot : shots)
            EXPECT_EQ(firstBefore(shot->transform()->position()).first, shot);
        if (far) EXPECT_EQ(firstBefore(glm::vec3(400, 1, 300)).first, far);
    }
    // The shots switched off are gone from every ray.
    for (int s = 1; s <= 38; ++s)
        EXPECT_EQ(firstBefore(glm::vec3(-30, 1, 0.5f * float(s))).first, nullptr) << s;
}

TEST_F(PhysicsTest, RaysFindTheChildColliderOfACompoundBody) {
    GameObject* soldier = GameObject::Create("Soldier");
    soldier->transform()->setPosition(glm::vec3(0, 0, 5));
    auto* torso = soldier->AddComponent<CapsuleCollider>();
    torso->setCenter(glm::vec3(0, 1, 0));
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(soldier->transform(), false);
    head->transform()->setLocalPosition(glm::vec3(0, 2.3f, 0));
    head->AddComponent<SphereCollider>()->setRadius(0.25f);
    Rigidbody* rb = soldier->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 2.3f, 0), glm::vec3(0, 0, 1), 20.f, &hit));
    EXPECT_EQ(hit.collider->gameObject(), head);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, soldier->transform());
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), 20.f, &hit));
    EXPECT_EQ(hit.collider, torso);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // The parts move with the body.
    soldier->transform()->setPosition(glm::vec3(3, 0, 5));
    steps(1);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 2.3f, 0), glm::vec3(0, 0, 1), 20.f, &hit));
    EXPECT_TRUE(Physics::Raycast(glm::vec3(3, 2.3f, 0), glm::vec3(0, 0, 1), 20.f, &hit));
    EXPECT_EQ(hit.collider->gameObject(), head);
}

TEST_F(PhysicsTest, ColliderSizeAndCentreChangeAtRunTime) {
    GameObject* target = box("Target", glm::vec3(5, 0, 0), glm::vec3(1));
    auto* col = target->GetComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), glm::vec3(1, 0, 0), 20.f, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    col->setSize(glm::vec3(3));
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), glm::vec3(1, 0, 0), 20.f, &hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    col->setCenter(glm::vec3(-1, 0, 0));
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.f), glm::vec3(1, 0, 0), 20.f, &hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(col->bounds().min().x, 2.5f, 1e-4f);
    EXPECT_NEAR(col->bounds().max().y, 1.5f, 1e-4f);

    // A body's box grows under it and lifts it: the shape change reaches the simulation.
    ground();
    GameObject* crate = box("Crate", glm::vec3(20, 0.5f, 0), glm::vec3(1), true);
    steps(20);
    EXPECT_NEAR(y(crate), 0.5f, 0.03f);
    crate->GetComponent<BoxCollider>()->setSize(glm::vec3(1, 2, 1));
    steps(60);
    EXPECT_NEAR(y(crate), 1.f, 0.03f);
}

TEST_F(PhysicsTest, CollidersThatLeaveVanishFromQueriesAndSendExit) {
    enum class How { DisableCollider, DeactivateObject, DestroyObject };
    for (How how : {How::DisableCollider, How::DeactivateObject, How::DestroyObject}) {
        SCOPED_TRACE(int(how));
        GameObject* g = ground();
        auto* groundLog = g->AddComponent<Recorder>();
        GameObject* zone = box("Zone", glm::vec3(0, 0.5f, 0), glm::vec3(2));
        zone->GetComponent<BoxCollider>()->setIsTrigger(true);
        auto* zoneLog = zone->AddComponent<Recorder>();
        GameObject* b = ball("Ball", glm::vec3(0, 0.5f, 0));
        auto* ballLog = b->AddComponent<Recorder>();
        steps(10);
        ASSERT_EQ(ballLog->count("enter Ground"), 1);
        ASSERT_EQ(ballLog->count("tenter Zone/Untagged"), 1);

        // The ground and the zone leave; the ball hears of both at once.
        if (how == How::DisableCollider) {
            g->GetComponent<BoxCollider>()->setEnabled(false);
            zone->GetComponent<BoxCollider>()->setEnabled(false);
        } else if (how == How::DeactivateObject) {
            g->SetActive(false);
            zone->SetActive(false);
        } else {
            Destroy(g);
            Destroy(zone);
            world.frame(0.f);  // destruction happens at the end of a frame
        }
        EXPECT_EQ(ballLog->count("exit Ground"), 1);
        EXPECT_EQ(ballLog->count("texit Zone"), 1);
        // Only a collider switched off on a live object still hears its own exit.
        int expected = how == How::DisableCollider ? 1 : 0;
        if (how != How::DestroyObject) {
            EXPECT_EQ(groundLog->count("exit Ball"), expected);
            EXPECT_EQ(zoneLog->count("texit Ball"), expected);
        }
        EXPECT_FALSE(Physics::Raycast(glm::vec3(3, 0.5f, 0), glm::vec3(-1, 0, 0), 2.2f, nullptr,
                                      Physics::AllLayers, QueryTriggerInteraction::Collide));
        EXPECT_FALSE(Physics::Raycast(glm::vec3(20, 5, 20), glm::vec3(0, -1, 0), 10.f));
        steps(25);
        EXPECT_LT(y(b), -0.5f) << "nothing holds the ball any more";
        EXPECT_EQ(ballLog->count("exit Ground"), 1);
        EXPECT_EQ(ballLog->count("texit Zone"), 1);
        for (auto& o : world.objects()) Destroy(o.get());
        world.frame(0.f);
        EXPECT_EQ(PhysicsWorld::get().simulatedObjectCount(), 0u);
    }
}

TEST_F(PhysicsTest, BodyAddedAtRunTimeFallsAndItsRemovalLeavesAStaticCollider) {
    ground();
    GameObject* soldier = box("Soldier", glm::vec3(0, 3, 0), glm::vec3(1));
    steps(20);
    EXPECT_FLOAT_EQ(y(soldier), 3.f);

    // Two sensing triggers on children of the soldier.
    GameObject* sense[2];
    for (GameObject*& g : sense) {
        g = GameObject::Create("Sense");
        g->transform()->SetParent(soldier->transform(), false);
        auto* zone = g->AddComponent<BoxCollider>();
        zone->setIsTrigger(true);
        zone->setSize(glm::vec3(1.f, 6.f, 1.f));
    }
    auto* senseLog = sense[0]->AddComponent<Recorder>();

    // Killed: it gets a body, a push, and falls; the triggers ride on the body.
    Rigidbody* rb = soldier->AddComponent<Rigidbody>();
    rb->AddForce(glm::vec3(2, 0, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().x, 2.f, 1e-4f);
    rb->setFreezeRotation(true);
    steps(100);
    EXPECT_NEAR(y(soldier), 0.5f, 0.03f);
    EXPECT_GT(soldier->transform()->position().x, 0.5f);
    EXPECT_EQ(sense[0]->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    // One trigger goes while the body stays.
    Destroy(sense[1]);
    steps(1);

    // The body goes; the collider stays where it lies and holds up what lands on it, and the
    // trigger left stays too, on no body, and feels what falls through it.
    Destroy(rb);
    world.frame(0.f);
    EXPECT_EQ(soldier->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(soldier->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(sense[0]->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    glm::vec3 lying = soldier->transform()->position();
    GameObject* crate = box("Crate", lying + glm::vec3(0, 3, 0), glm::vec3(1), true);
    crate->GetComponent<Rigidbody>()->setFreezeRotation(true);
    steps(100);
    EXPECT_EQ(soldier->transform()->position(), lying);
    EXPECT_NEAR(y(crate), 1.5f, 0.03f);
    EXPECT_EQ(senseLog->count("tenter Crate/Untagged"), 1);
}

TEST_F(PhysicsTest, FastBulletsAlwaysHitAThinWall) {
    Physics::setGravity(glm::vec3(0.f));
    struct Case {
        const char* what;
        bool continuous;
        bool swept;
        bool triggerBullet;
    };
    const Case cases[] = {
        {"continuous detection", true, false, false},
        {"sweep helper alone", false, true, false},
        {"both", true, true, false},
        {"trigger bullet with sweep", false, true, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Ten start positions spread over one step of travel (10 m at 500 m/s).
        for (int k = 0; k < 10; ++k) {
            SCOPED_TRACE(std::string(c.what) + " start " + std::to_string(k));
            float z = float(row++) * 5.f;
            GameObject* wall = box("Wall", glm::vec3(30, 0, z), glm::vec3(0.05f, 3, 3));
            auto* wallLog = wall->AddComponent<Recorder>();
            GameObject* bullet = ball("bullet_normal(Clone)", glm::vec3(k * 1.f, 0, z), 0.05f);
            auto* bulletLog = bullet->AddComponent<Recorder>();
            Rigidbody* rb = bullet->GetComponent<Rigidbody>();
            rb->setMass(0.01f);
            rb->setCollisionDetectionMode(c.continuous ? CollisionDetectionMode::Continuous
                                                       : CollisionDetectionMode::Discrete);
            if (c.triggerBullet) bullet->GetComponent<SphereCollider>()->setIsTrigger(true);
            if (c.swept) bullet->AddComponent<SweptProjectile>();
            rb->setVelocity(glm::vec3(500, 0, 0));
            steps(8);
            if (c.triggerBullet) {
                EXPECT_EQ(wallLog->count("tenter bullet_normal(Clone)/Untagged"), 1);
                EXPECT_EQ(bulletLog->count("tenter Wall/Untagged"), 1);
            } else {
                EXPECT_EQ(wallLog->count("enter bullet_normal(Clone)"), 1);
                EXPECT_EQ(bulletLog->count("enter Wall"), 1);
            }
            Destroy(wall);
            Destroy(bullet);
            world.frame(0.f);
        }
    }
}

TEST_F(PhysicsTest, CharacterWalksIntoWallsSlidesAlongThemAndClimbsSmallSteps) {
    ground();
    box("Wall", glm::vec3(0, 1.5f, 5.25f), glm::vec3(20, 3, 0.5f));  // its face at z = 5
    GameObject* player = GameObject::Create("Player");
    auto* cc = player->AddComponent<CharacterController>();
    cc->setCenter(glm::vec3(0, 1, 0));
    player->transform()->setPosition(glm::vec3(0, 0.02f, 0));
    auto* playerLog = player->AddComponent<Recorder>();
    GameObject* zone = box("Pickup", glm::vec3(0, 1, 2.5f), glm::vec3(2, 2, 1));
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();

    // Straight at the wall: stops a radius (and the skin) short, touching it, and sets off
    // the trigger it walks through on the way.
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < 120; ++i) {
        world.frame(1.f / 60.f);
        flags = cc->Move(glm::vec3(0, -0.05f, 0.1f));
    }
    glm::vec3 p = player->transform()->position();
    EXPECT_NEAR(p.z, 4.5f - cc->skinWidth, 0.02f);
    EXPECT_NEAR(p.y, 0.f, 0.02f);
    EXPECT_TRUE(hasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(playerLog->log, (std::vector<std::string>{"tenter Pickup/Untagged", "texit Pickup"}));
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"tenter Player/Untagged", "texit Player"}));

    // Diagonally into it: slides along x at the same distance.
    for (int i = 0; i < 60; ++i) {
        world.frame(1.f / 60.f);
        cc->Move(glm::vec3(0.1f, -0.05f, 0.1f));
    }
    p = player->transform()->position();
    EXPECT_NEAR(p.x, 6.f, 0.1f);
    EXPECT_NEAR(p.z, 4.5f - cc->skinWidth, 0.02f);

    // Steps: 0.2 m is climbed, 0.5 m is not (step offset 0.3 m).
    struct Case {
        float height;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.height);
        player->transform()->setPosition(glm::vec3(30, 0.f, 0));
        box("Step", glm::vec3(30, c.height * 0.5f, 5), glm::vec3(4, c.height, 6));
        for (int i = 0; i < 60; ++i) {
            world.frame(1.f / 60.f);
            cc->SimpleMove(glm::vec3(0, 0, 4));
        }
        p = player->transform()->position();
        if (c.climbs) {
            EXPECT_GT(p.z, 2.5f);
            EXPECT_NEAR(p.y, c.height, 0.02f);
        } else {
            EXPECT_NEAR(p.z, 1.5f - cc->skinWidth, 0.02f);
            EXPECT_NEAR(p.y, 0.f, 0.02f);
        }
        EXPECT_TRUE(cc->isGrounded());
        Destroy(GameObject::Find("Step"));
        world.frame(0.f);
    }
}

TEST_F(PhysicsTest, CharacterStaysGroundedOnASlopeAndIsHeldBySteepOnes) {
    ground();
    // A 20 degree ramp rising towards +z whose top face meets the ground near z = 0.6.
    const float slope = glm::radians(20.f);
    const float lift = 10.f * std::sin(slope) - 0.1f * std::cos(slope);
    GameObject* ramp = box("Ramp", glm::vec3(0, lift, 10), glm::vec3(4, 0.2f, 20));
    ramp->transform()->setEulerAngles(glm::vec3(-20, 0, 0));
    auto surface = [&](float z) {
        return std::tan(slope) * (z - 10.f) + lift + 0.1f / std::cos(slope);
    };
    // A 60 degree one beside it.
    GameObject* cliff = box("Cliff", glm::vec3(20, 0, 5), glm::vec3(4, 0.2f, 20));
    cliff->transform()->setEulerAngles(glm::vec3(-60, 0, 0));

    GameObject* player = GameObject::Create("Player");
    auto* cc = player->AddComponent<CharacterController>();
    cc->setCenter(glm::vec3(0, 1, 0));
    player->transform()->setPosition(glm::vec3(0, 0.005f, -2));
    int airborne = 0;
    for (int i = 0; i < 200; ++i) {
        world.frame(1.f / 60.f);
        if (!cc->SimpleMove(glm::vec3(0, 0, 3)) && i > 2) ++airborne;
    }
    glm::vec3 top = player->transform()->position();
    EXPECT_GT(top.y, 1.5f) << "walked up the ramp";
    // The capsule's round bottom rests a little above the surface under its axis.
    float r = cc->radius();
    EXPECT_NEAR(top.y, surface(top.z) + (r + cc->skinWidth) / std::cos(slope) - r, 0.05f);
    // Down again, still on the ground every frame.
    for (int i = 0; i < 100; ++i) {
        world.frame(1.f / 60.f);
        if (!cc->SimpleMove(glm::vec3(0, 0, -3))) ++airborne;
    }
    EXPECT_EQ(airborne, 0);
    EXPECT_LT(player->transform()->position().z, top.z - 4.f);

    // The steep one stops the walk near its foot.
    player->transform()->setPosition(glm::vec3(20, 0.005f, -8));
    for (int i = 0; i < 180; ++i) {
        world.frame(1.f / 60.f);
        cc->SimpleMove(glm::vec3(0, 0, 3));
    }
    EXPECT_LT(player->transform()->position().y, 0.6f);
}

namespace {

// Call-backs that change the world while contacts are being delivered.
class SelfDestruct : public Behaviour {
  public:
    void OnCollisionEnter(const Collision&) override { Destroy(gameObject()); }
};
class Crusher : public Behaviour {
  public:
    int crushed = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++crushed;
        World::current().destroyImmediate(c.gameObject);
    }
};
class OneShotZone : public Behaviour {
  public:
    int visitors = 0;
    GameObject* victim = nullptr;
    void OnTriggerEnter(Collider*) override {
        ++visitors;
        GetComponent<BoxCollider>()->setEnabled(false);
        // The first visitor knocks the victim over: it gets a body and a shove.
        victim->AddComponent<Rigidbody>()->AddForce(glm::vec3(0, 0, 3), ForceMode::VelocityChange);
    }
};
class Hider : public Behaviour {
  public:
    void OnTriggerEnter(Collider* other) override { other->gameObject()->SetActive(false); }
};

}  // namespace

TEST_F(PhysicsTest, CallbacksMayDestroyDisableAndAddBodiesDuringDelivery) {
    ground();
    // Three bullets drop on a crusher that destroys them at once; the first one to touch
    // also destroys itself at the end of the frame.
    GameObject* crusher = box("Crusher", glm::vec3(0, 0.5f, 0), glm::vec3(6, 1, 2));
    auto* c = crusher->AddComponent<Crusher>();
    for (int i = 0; i < 3; ++i) {
        GameObject* b = ball("Bullet", glm::vec3(-2.f + 2.f * i, 3, 0), 0.2f);
        b->AddComponent<SelfDestruct>();
        b->AddComponent<Recorder>();
    }
    // A zone that switches itself off on its first visitor and gives it a body.
    GameObject* zone = box("Zone", glm::vec3(10, 1, 0), glm::vec3(2));
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* oneShot = zone->AddComponent<OneShotZone>();
    GameObject* walker = box("Walker", glm::vec3(10, 1, -3), glm::vec3(0.5f, 2, 0.5f), true);
    walker->GetComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* statue = box("Statue", glm::vec3(13, 1, 0), glm::vec3(0.5f, 2, 0.5f));
    oneShot->victim = statue;
    // A zone that hides whatever enters it.
    GameObject* hideZone = box("HideZone", glm::vec3(20, 1, 0), glm::vec3(2));
    hideZone->GetComponent<BoxCollider>()->setIsTrigger(true);
    hideZone->AddComponent<Hider>();
    GameObject* hidden = ball("Hidden", glm::vec3(20, 4, 0), 0.3f);
    hidden->AddComponent<Recorder>();

    for (int i = 0; i < 60; ++i) {
        walker->GetComponent<Rigidbody>()->MovePosition(glm::vec3(10, 1, -3 + 0.1f * i));
        steps(1);
    }
    EXPECT_EQ(c->crushed, 3);
    EXPECT_EQ(GameObject::Find("Bullet"), nullptr);
    EXPECT_EQ(oneShot->visitors, 1);
    EXPECT_FALSE(zone->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(hidden->GetComponent<Recorder>()->log.empty())
        << "an object switched off in a call-back hears nothing more";
    ASSERT_NE(statue->GetComponent<Rigidbody>(), nullptr);
    EXPECT_GT(statue->transform()->position().z, 0.5f) << "the shove moved it";
}

TEST_F(PhysicsTest, TimeScaleZeroFreezesTheSimulation) {
    GameObject* b = ball("Ball", glm::vec3(0, 10, 0));
    steps(10);
    long before = PhysicsWorld::get().stepCount();
    float h = y(b);
    Time::setTimeScale(0.f);
    for (int i = 0; i < 30; ++i) world.frame(1.f / 60.f);
    EXPECT_EQ(PhysicsWorld::get().stepCount(), before);
    EXPECT_EQ(y(b), h);
    Time::setTimeScale(1.f);
    steps(5);
    EXPECT_LT(y(b), h);
}

TEST_F(PhysicsTest, SceneLoadReleasesTheSceneAndKeepsSurvivors) {
    World::current().registerScene("PhysicsA", 90, [] {
        GameObject* g = GameObject::Create("Ground");
        g->transform()->setPosition(glm::vec3(0, -0.5f, 0));
        g->AddComponent<BoxCollider>()->setSize(glm::vec3(50, 1, 50));
        for (int i = 0; i < 5; ++i) {
            GameObject* b = GameObject::Create("Crate");
            b->transform()->setPosition(glm::vec3(i * 2.f, 0.5f, 0));
            b->AddComponent<BoxCollider>();
            b->AddComponent<Rigidbody>();
            b->AddComponent<Recorder>();
        }
    });
    World::current().registerScene("PhysicsB", 91, [] {});
    GameObject* keeper = box("Keeper", glm::vec3(0, 50, 0), glm::vec3(1), true);
    DontDestroyOnLoad(keeper);
    world.loadSceneNow("PhysicsA");
    steps(10);
    EXPECT_EQ(PhysicsWorld::get().simulatedObjectCount(), 7u);
    EXPECT_EQ(PhysicsWorld::get().touchingPairCount(), 5u);
    world.loadSceneNow("PhysicsB");
    EXPECT_EQ(PhysicsWorld::get().simulatedObjectCount(), 1u);
    EXPECT_EQ(PhysicsWorld::get().touchingPairCount(), 0u);
    steps(10);
    EXPECT_LT(y(keeper), 50.f) << "the survivor still falls";
}

// Triangles as a fixed collider, placed and scaled with their object: rays and sphere casts
// meet the face where it is, and a ball comes to rest on it.
TEST_F(PhysicsTest, TriangleCollidersStopRaysCastsAndBodiesWhereTheirFacesAre) {
    GameObject* slope = GameObject::Create("slope");
    slope->transform()->setPosition(glm::vec3(10, 2, 0));
    slope->transform()->setLocalScale(glm::vec3(2, 1, 2));
    // A 10 x 10 (before scale) face rising 1 in 5 along +x, from y 0 to y 2.
    slope->AddComponent<MeshCollider>()->setTriangles(
        {{-5, 0, -5}, {5, 2, -5}, {5, 2, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3, 0, 1, 99});
    EXPECT_EQ(slope->GetComponent<MeshCollider>()->triangleCount(), 2)
        << "a bad index drops its triangle";
    steps(1);
    // The face at world x: y = 2 + (x - 10 + 10) / 20 * 2 over x in [0, 20].
    auto faceY = [](float x) { return 2.f + (x / 20.f) * 2.f; };
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(15, 20, 8), glm::vec3(0, -1, 0), 40.f, &hit));
    EXPECT_NEAR(hit.point.y, faceY(15), 1e-3f);
    EXPECT_EQ(hit.collider->gameObject(), slope);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(25, 20, 0), glm::vec3(0, -1, 0), 40.f, &hit))
        << "beyond its edge";
    ASSERT_TRUE(Physics::Raycast(glm::vec3(-10, 3, 0), glm::vec3(1, 0, 0), 60.f, &hit))
        << "a level shot runs into the rise";
    EXPECT_NEAR(hit.point.x, 10.f, 0.05f);
    ASSERT_TRUE(Physics::SphereCast(glm::vec3(5, 20, 0), 0.5f, glm::vec3(0, -1, 0), &hit, 40.f));
    EXPECT_NEAR(hit.point.y, faceY(5), 0.1f);
    GameObject* b = ball("ball", glm::vec3(4, 8, 0));
    b->GetComponent<Rigidbody>()->setFreezeRotation(true);
    steps(150);
    EXPECT_GT(y(b), faceY(4) - 0.2f) << "it does not fall through";
    EXPECT_LT(y(b), faceY(14) + 0.6f);
}
