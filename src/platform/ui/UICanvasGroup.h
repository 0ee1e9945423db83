#pragma once
// Settings shared by an element and everything under it: an alpha that multiplies their
// colours, whether their controls react, and whether they take part in hit-testing at all.
#include "platform/scene/Behaviour.h"

namespace eng {

class GameObject;

class UICanvasGroup : public Behaviour {
  public:
    float alpha = 1.f;                // multiplies the alpha of everything below
    bool interactable = true;         // false: the controls below ignore touches
    bool blocksRaycasts = true;       // false: touches pass through everything below
    bool ignoreParentGroups = false;  // true: groups above this one have no say

    // Alpha of the enabled groups on an object and its ancestors.
    static float alphaAt(const GameObject* go);
    // True when no enabled group on the object or above turns interaction off.
    static bool interactableAt(const GameObject* go);
    // True when no enabled group on the object or above lets touches through.
    static bool blocksRaycastsAt(const GameObject* go);
};

}  // namespace eng
