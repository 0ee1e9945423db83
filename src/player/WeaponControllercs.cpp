/*
 * Turns the R key and the left mouse button into clips on the model's Animation. Awake sets wrap
 * modes once; later plays go through anim, which applies animSpeed and gives nullptr when there is
 * no Animation, so such a model simply stays still. Shots are paced by nextFire, which shoot moves
 * on by fireRate.
 */
#include "player/WeaponControllercs.h"

#include <string>

#include "platform/animation/Animation.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace dm {

namespace {

// Every clip this weapon kind plays once.
std::vector<std::string> onceClips(WeaponControllercs::Type type) {
    std::vector<std::string> names{"Fire", "Idle", "TakeIn", "TakeOut"};
    if (type == WeaponControllercs::Type::Sniper) {
        names.insert(names.end(), {"Reload_1_3", "Reload_2_3", "Reload_3_3"});
    } else if (type == WeaponControllercs::Type::Rifle) {
        names.push_back("Reload");
    }
    return names;
}

}  // namespace

// The speed is written before each play, so a change to animSpeed reaches the next clip. A clip
// the model lacks does not give nullptr; the player is returned all the same.
eng::Animation* WeaponControllercs::anim(const std::string& clip) const {
    auto* a = gameObject()->GetComponent<eng::Animation>();
    if (!a) return nullptr;
    // Every clip runs at the weapon's animation speed.
    if (eng::AnimationState* s = a->state(clip)) s->speed = animSpeed;
    return a;
}

void WeaponControllercs::Awake() {
    auto* a = gameObject()->GetComponent<eng::Animation>();
    if (!a) return;
    for (const std::string& n : onceClips(type))
        if (eng::AnimationState* s = a->state(n)) s->wrapMode = eng::WrapMode::Once;
}

void WeaponControllercs::Update() {
    if (eng::Input::GetKeyDown("R")) {
        if (type == Type::Sniper) {
            // The bolt gun loads round by round.
            if (eng::Animation* a = anim("Reload_1_3")) a->PlayQueued("Reload_1_3");
            // One R press thus queues six clips: the first part once, the middle part four times,
            // the last part once.
            for (int i = 0; i < 4; ++i)
                if (eng::Animation* a = anim("Reload_2_3")) a->PlayQueued("Reload_2_3");
            if (eng::Animation* a = anim("Reload_3_3")) a->PlayQueued("Reload_3_3");
        } else if (type == Type::Rifle || type == Type::Automatic) {
            if (eng::Animation* a = anim("Reload")) a->PlayQueued("Reload");
        }
    }
    const bool automatic = type == Type::Automatic;
    // An automatic fires for as long as the button is held; the other kinds, the knife included,
    // need a new press for each shot.
    const bool trigger =
        automatic ? eng::Input::GetMouseButton(0) : eng::Input::GetMouseButtonDown(0);
    if (trigger) shoot();
}

void WeaponControllercs::shoot() {
    const float now = eng::Time::time();
    if (now <= nextFire) return;
    // With fireRate 0.1, a shot at 5.0 s blocks the trigger until after 5.1 s.
    nextFire = now + fireRate;
    eng::Animation* a = anim("Fire");
    if (!a) return;
    a->Rewind("Fire");
    // An automatic fades into Fire at once, while the other kinds queue it behind what is playing.
    if (type == Type::Automatic)
        a->CrossFade("Fire");
    else
        a->CrossFadeQueued("Fire");
}

void WeaponControllercs::TakeIn() {
    if (eng::Animation* a = anim("TakeIn")) a->Play("TakeIn");
}

void WeaponControllercs::TakeOut() {
    if (eng::Animation* a = anim("TakeOut")) a->CrossFade("TakeOut");
}

}  // namespace dm
