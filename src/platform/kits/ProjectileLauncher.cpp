/*
 * Fires projectile templates from a muzzle, limited by a game-time interval and a magazine. Shoot
 * asks canShoot, spawns the scattered copies, hands them owner, tags and speed, then takes a
 * round; the last round calls Reload. Reload only sets a deadline, and Update moves the rounds
 * from the reserve once that has passed. OnGUI separately marks the point ahead of the same muzzle
 * on the main camera's screen.
 */
#include "platform/kits/ProjectileLauncher.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/graphics/Camera.h"
#include "platform/kits/ProjectileDamage.h"
#include "platform/ui/Gui.h"

namespace eng {

namespace {
// Frame times add up with rounding error; an interval of 5 steps of 0.02 s is 0.1 s.
constexpr double kTimeSlack = 1e-5;
}  // namespace

Transform* ProjectileLauncher::muzzleTransform() const {
    if (Transform* m = muzzle.get()) return m;
    return transform();
}

bool ProjectileLauncher::canShoot() const {
    if (projectile.empty() || !isActiveAndEnabled()) return false;
    // A reload begun with rounds still in the magazine also holds fire until Update completes it.
    if (!infiniteAmmo && (reloading_ || ammoInMagazine <= 0)) return false;
    // Without the slack, summed frame times could fall a hair short of the due time and delay the
    // shot by a whole frame.
    return World::current().time().time + kTimeSlack >= nextShot_;
}

glm::quat ProjectileLauncher::scatter(const glm::quat& base) const {
    if (spread <= 0.f) return base;
    // A direction uniform over the cone's cap: cosine of the angle uniform in [cos s, 1].
    const float cosMax = std::cos(glm::radians(std::min(spread, 180.f)));
    // With a spread of 60 degrees cosMax is 0.5; a draw of 0.75 tilts the shot about 41 degrees.
    // Drawing the angle itself evenly would crowd shots around the axis.
    const float cosA = Random::Range(cosMax, 1.f);
    const float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA));
    const float phi = Random::Range(0.f, glm::two_pi<float>());
    const glm::vec3 local(sinA * std::cos(phi), sinA * std::sin(phi), cosA);
    const glm::vec3 dir = base * local;
    return Transform::lookRotation(dir, base * glm::vec3(0, 1, 0));
}

bool ProjectileLauncher::Shoot() {
    if (!canShoot()) return false;
    World& w = World::current();
    const double now = w.time().time;
    // Counted from now, not from the previous due time, so a late shot is not made up for by a
    // quicker next one.
    nextShot_ = now + fireInterval;
    lastShot_.clear();

    Transform* m = muzzleTransform();
    const glm::vec3 pos = m->position();
    const glm::quat rot = m->rotation();
    GameObject* shooter = owner ? owner.get() : transform()->root()->gameObject();
    for (int i = 0; i < std::max(1, projectilesPerShot); ++i) {
        GameObject* p = w.instantiate(projectile, pos, scatter(rot));
        if (!p) break;
        // The speed has to arrive before the projectile's Start, which turns it into a velocity
        // once. Empty tag lists and a speed of 0 leave the template's own values.
        if (auto* pd = p->GetComponent<ProjectileDamage>()) {
            pd->owner = shooter;
            if (!targetTags.empty()) pd->targetTags = targetTags;
            if (!ignoreTags.empty()) pd->ignoreTags = ignoreTags;
            if (projectileSpeed > 0.f) pd->speed = projectileSpeed;
        }
        lastShot_.push_back(p);
    }
    if (!muzzleFlash.empty()) {
        if (GameObject* fx = w.instantiate(muzzleFlash, pos, rot, m))
            w.destroy(fx, muzzleFlashTime);
    }
    if (fireSound && (!soundAllowed || soundAllowed()))
        AudioSource::PlayClipAtPoint(fireSound, pos, fireVolume);

    // A shot costs one round however many projectiles it spawns.
    if (!infiniteAmmo && --ammoInMagazine <= 0) {
        ammoInMagazine = 0;
        Reload();
    }
    return true;
}

void ProjectileLauncher::Reload() {
    // Only a reserve of exactly 0 refuses; a negative one is unlimited.
    if (reloading_ || infiniteAmmo || ammoInMagazine >= magazineSize || reserveAmmo == 0) return;
    reloading_ = true;
    reloadDone_ = World::current().time().time + reloadTime;
}

void ProjectileLauncher::addAmmo(int rounds) {
    // Adding to an unlimited reserve would make it finite: -1 plus 10 would leave 9.
    if (rounds <= 0 || reserveAmmo < 0) return;
    reserveAmmo += rounds;
    if (ammoInMagazine <= 0) Reload();
}

void ProjectileLauncher::Update() {
    if (reloading_ && World::current().time().time + kTimeSlack >= reloadDone_) {
        reloading_ = false;
        // With 12 of 30 rounds left and 10 in reserve, 18 are wanted but 10 are moved, leaving 22
        // in the magazine and 0 in reserve.
        int wanted = magazineSize - ammoInMagazine;
        if (reserveAmmo >= 0) {
            wanted = std::min(wanted, reserveAmmo);
            reserveAmmo -= wanted;
        }
        ammoInMagazine += wanted;
    }
}

glm::vec3 ProjectileLauncher::aimPoint() const {
    const Transform* m = muzzleTransform();
    return m->position() + m->forward() * crossHairDistance;
}

void ProjectileLauncher::OnGUI() {
    if (!active || !showCrossHair) return;
    // No cross-hair while the muzzle it marks is hidden (the weapon is put away).
    if (!muzzleTransform()->gameObject()->activeInHierarchy()) return;
    const Camera* cam = Camera::main();
    if (!cam) return;
    const glm::vec3 sp = cam->WorldToScreenPoint(aimPoint());
    // A point level with or behind the camera has no place on the screen.
    if (sp.z <= 0.f) return;
    // Screen points count y from the bottom; the GUI counts from the top.
    const float x = sp.x;
    const float y = float(cam->pixelHeight()) - sp.y;
    // A mark in the world: the interface's panels and controls draw over it.
    GUI::beneathCanvases = true;
    GUIStyle style;
    style.name = "crosshair";
    style.fontSize = 44;
    style.bold = true;
    style.alignment = TextAnchor::MiddleCenter;
    style.normal.textColor = crossHairColour;
    GUI::Label({x - 40.f, y - 40.f, 80.f, 80.f}, GUIContent("+"), style);
    style.fontSize = 30;
    GUI::Label({x - 60.f, y - 30.f, 120.f, 60.f}, GUIContent("(     )"), style);
    // The flag is shared by the whole GUI, so it is put back before others draw.
    GUI::beneathCanvases = false;
}

}  // namespace eng
