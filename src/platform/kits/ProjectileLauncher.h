#pragma once
// A gun of the projectile kit: fires its projectile template when it has a round and its fire
// interval has passed, counts its magazine and reloads by itself, scatters shots within a
// spread cone, flashes its muzzle, plays its sound, and draws a cross-hair while active.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/scene/World.h"

namespace eng {

class ProjectileLauncher : public Behaviour {
  public:
    std::string projectile;       // template fired ("" = the launcher does nothing)
    int projectilesPerShot = 1;   // copies per shot (a shotgun fires several)
    float fireInterval = 0.1f;    // seconds of game time between two shots
    float spread = 0.f;           // largest angle in degrees between a shot and the muzzle axis
    int magazineSize = 30;        // rounds per magazine
    int ammoInMagazine = 30;      // rounds left in the magazine
    bool infiniteAmmo = false;    // never runs dry, never reloads
    int reserveAmmo = -1;         // rounds outside the magazine that reloads draw on; -1 unlimited
    float reloadTime = 1.f;       // seconds from the last round to a full magazine
    float projectileSpeed = 0.f;  // > 0: speed handed to each projectile's damage component
    bool active = true;           // cross-hair flag: the cross-hair is drawn only while set
    bool showCrossHair = false;   // this launcher draws a cross-hair at all
    float crossHairDistance = 60.f;  // metres ahead of the muzzle where the cross-hair sits
    glm::vec4 crossHairColour{1.f, 0.9f, 0.3f, 0.9f};  // colour of the drawn cross-hair
    std::vector<std::string> targetTags;  // handed to each projectile (what it may damage)
    std::vector<std::string> ignoreTags;  // handed to each projectile (what it passes through)
    std::string muzzleFlash;              // template flashed at the muzzle ("" = none)
    float muzzleFlashTime = 0.05f;        // seconds a muzzle flash lives
    ClipPtr fireSound;                    // played at the muzzle on each shot (none = silent)
    float fireVolume = 1.f;               // volume of the fire sound
    Ref<Transform> muzzle;                // where shots leave (unset: this object)
    Ref<GameObject> owner;                // the shooter (unset: this object's root)
    static inline bool (*soundAllowed)() = nullptr;  // asked before each fire sound

    // Fires when a round is left and the interval has passed; true when it fired.
    bool Shoot();
    // True when a shot would fire now.
    bool canShoot() const;
    // True while the magazine is being refilled.
    bool reloading() const { return reloading_; }
    // Starts a reload at once (no effect while reloading or with a full magazine).
    void Reload();
    // Adds rounds to the reserve (pick-ups); a dry magazine starts reloading.
    void addAmmo(int rounds);
    // Projectiles fired by the last successful shot (for tests and tools).
    const std::vector<GameObject*>& lastShot() const { return lastShot_; }
    // World point the cross-hair marks.
    glm::vec3 aimPoint() const;

    // Finishes a reload when it is due.
    void Update() override;
    // Draws the cross-hair while active.
    void OnGUI() override;

  private:
    Transform* muzzleTransform() const;
    glm::quat scatter(const glm::quat& base) const;
    double nextShot_ = -1e9;
    double reloadDone_ = 0;
    bool reloading_ = false;
    std::vector<GameObject*> lastShot_;
};

}  // namespace eng
