#pragma once
// The weapon upgrade screen's model side: the guns on show, the one in front, the stored
// damage, critical and accuracy levels of each gun and the price of its next level; and the
// showcase motion of each gun model, which turns the model to present the chosen property.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"

namespace dm {

class StoreWeaponUiController;

class WeaponHandler : public eng::Behaviour {
  public:
    // Coin prices of one gun's levels: entry L takes a property from level L to L + 1; the
    // list's length is the property's top level.
    struct Prices {
        std::vector<int> Damage;
        std::vector<int> Critical;
        std::vector<int> Accuracy;
    };

    std::vector<eng::Ref<eng::GameObject>> TotalGuns;  // gun models; one active at a time
    std::vector<eng::Ref<eng::Transform>> Positions;   // rest, damage, critical, accuracy views
    int CurrentweaponIndex = 0;                        // the gun on show
    std::vector<Prices> UpdateAmoPrices;               // one per gun, same order
    eng::Ref<StoreWeaponUiController> refStoreweaponuiController;

    // Finds the screen controller.
    void Awake() override;

    // The shown gun's stored level of each property.
    int DamageTillNow() const;
    int CriticalTillNow() const;
    int AccuracyTillNow() const;
    // Price of the next level of each property of the shown gun, -1 at the top level.
    int GetCurrent_DamagePrice() const;
    int GetCurrent_CriticalPrice() const;
    int GetCurrent_Accuracyprice() const;
    // Stores the next level of each property (no coins are taken here).
    void SetCurrent_DamagePrice();
    void SetCurrent_CriticalPrice();
    void SetCurrent_AccuracyPrice();
    // The level-up of property part (0 damage, 1 critical, 2 accuracy) staged in batch instead
    // of written, so a purchase can write it together with the balance.
    void LevelUp(int part, eng::PrefsBatch& batch) const;
    // Pages the guns, wrapping round at either end.
    void NextGun();
    void PreviousGun();
    // Asks the shown model to present a property (a second ask returns it to rest).
    void ShowDamageMovement();
    void ShowCriticalMovement();
    void ShowAccurateMovement();
    // Hides the screen's buy button.
    void OffBuyButton();

  private:
    const Prices* current() const;
    void show(int from, int to);
};

class GunsRotate : public eng::Behaviour {
  public:
    bool IsDamage = false, IsCritical = false, IsAccurate = false;  // the view wanted
    bool once = false;  // the rest view has already hidden the buy button
    std::vector<eng::Ref<eng::Transform>> MovingPosition;  // from the handler's Positions
    eng::Ref<WeaponHandler> refWeaponHandler;
    glm::vec3 initPos{0.f};                    // position at creation
    float Xpos = 0.f, Ypos = 0.f, Zpos = 0.f;  // Euler angles at creation
    float RotateSpeed = 0.f;                   // kept with the model; the motion does not use it
    bool IsInitial = false;                    // likewise
    int CurrentweaponIndex = 0;                // likewise

    void Awake() override;
    // Back to the creation pose with every flag cleared.
    void OnEnable() override;
    void Update() override;

    void DamagePress();
    void CriticalPress();
    void AccuratePress();

    // The Euler angles the motion has reached.
    const glm::vec3& angles() const { return angles_; }

  private:
    void press(bool& flag);
    glm::vec3 angles_{0.f};
};

}  // namespace dm
