#pragma once
// Position, rotation and scale of an object, local to its parent, and the hierarchy.
// Left-handed, +Y up, +Z forward, +X right; Euler angles in degrees applied Z, then X, then Y.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace eng {

enum class Space { World, Self };

class Transform : public Component {
  public:
    Transform();
    ~Transform() override;

    // World position.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    // Position relative to the parent.
    const glm::vec3& localPosition() const { return localPos_; }
    void setLocalPosition(const glm::vec3& p);
    // World rotation.
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    // Rotation relative to the parent.
    const glm::quat& localRotation() const { return localRot_; }
    void setLocalRotation(const glm::quat& q);
    // World rotation as Euler degrees in [0, 360).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& e);
    // Local rotation as Euler degrees in [0, 360).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& e);
    // Scale relative to the parent.
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);
    // Approximate world scale (product of the scales up the hierarchy).
    glm::vec3 lossyScale() const;

    // World axes of the object.
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns the object so that its forward axis is along f.
    void setForward(const glm::vec3& f);

    // Local-to-world matrix.
    const glm::mat4& localToWorldMatrix() const;
    // Goes up when the world pose or scale may have changed (this transform's or a parent's).
    // Read it just after position() or the matrix: while it then reads the same, nothing moved.
    uint64_t changeCount() const { return version(); }
    // World-to-local matrix.
    glm::mat4 worldToLocalMatrix() const;
    // Transforms a point, direction or vector between local and world space.
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    // Moves by v in world space or along the object's own axes.
    void Translate(const glm::vec3& v, Space space = Space::Self);
    // Rotates by Euler degrees about the object's own axes or the world axes.
    void Rotate(const glm::vec3& euler, Space space = Space::Self);
    // Rotates about a world axis through a world point.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Turns the forward axis towards a world point.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform* target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // The parent transform, or nullptr for a root.
    Transform* parent() const { return parent_; }
    // Re-parents; keeps the world pose when worldPositionStays.
    void SetParent(Transform* p, bool worldPositionStays = true);
    // The top of the hierarchy.
    Transform* root();
    // Number of children and access by index.
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a direct child by name, or a path of child names separated by '/'.
    Transform* Find(const std::string& nameOrPath) const;
    // Unparents every child.
    void DetachChildren();
    // True when this transform is p or below it.
    bool IsChildOf(const Transform* p) const;
    // Order among siblings.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Converts Euler degrees (Z, then X, then Y) to a rotation, and back to [0, 360).
    static glm::quat eulerToQuat(const glm::vec3& degrees);
    static glm::vec3 quatToEuler(const glm::quat& q);
    // Rotation whose forward axis is along f with the up axis near up.
    static glm::quat lookRotation(const glm::vec3& f, const glm::vec3& up = glm::vec3(0, 1, 0));

  private:
    friend class GameObject;
    friend class World;
    // Moves take a stamp that grows with every move anywhere; a cached pose is good while the
    // newest stamp at or above this transform is the one it was worked out under. A move costs
    // the same however many parts hang below.
    void markDirty();
    uint64_t version() const;
    glm::vec3 localPos_{0.f};
    glm::quat localRot_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.f};
    mutable glm::quat worldRot_{1.f, 0.f, 0.f, 0.f};  // rotation() of a child, as of rotAt_
    mutable uint64_t worldAt_ = ~0ull;                // version() world_ was worked out under
    mutable uint64_t rotAt_ = ~0ull;                  // version() worldRot_ was worked out under
    uint64_t stamp_ = 0;                              // this transform's latest move
};

}  // namespace eng
