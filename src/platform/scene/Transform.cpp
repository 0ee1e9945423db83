/*
 * Stores each transform's pose local to its parent and works out world values on demand by walking
 * up the parents. World setters convert into the parent's space and hand over to the local
 * setters, which store the value and take a fresh stamp. The cached matrix and rotation are reused
 * while the newest stamp up the chain is unchanged, so moving a parent touches no child.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/scene/GameObject.h"

namespace eng {
namespace {
float wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // Adding 360 to a tiny negative such as -0.00001 rounds to 360 itself in float, so values this
    // close become 0 and the result stays below 360.
    if (a >= 359.9999f) a = 0.f;
    return a;
}
}  // namespace

Transform::Transform() {
    kind_ = ObjectKind::Transform;
}

Transform::~Transform() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    for (Transform* c : children_) c->parent_ = nullptr;
}

glm::quat Transform::eulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, giving Z, then X, then Y; quatToEuler relies on this order.
    return qy * qx * qz;
}

glm::vec3 Transform::quatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; for R = Ry * Rx * Rz: R(1,2) = -sin x, R(0,2) = sin y cos x,
    // R(2,2) = cos y cos x, R(1,0) = cos x sin z, R(1,1) = cos x cos z.
    float r12 = m[2][1], r02 = m[2][0], r22 = m[2][2], r10 = m[0][1], r11 = m[1][1];
    // Rounding can push the term just past 1, where asin gives NaN.
    float sx = std::clamp(-r12, -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(r02, r22);
        z = std::atan2(r10, r11);
    } else {
        // With x near 90 or -90, y and z turn about the same axis and can't be told apart, so y
        // takes the whole turn: (90, 30, 10) reads back as about (90, 20, 0).
        float r20 = m[0][2], r00 = m[0][0];
        y = std::atan2(-r20, r00);
        z = 0.f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

glm::quat Transform::lookRotation(const glm::vec3& f, const glm::vec3& up) {
    float len = glm::length(f);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 z = f / len;
    glm::vec3 x = glm::cross(up, z);
    // When f is parallel to up the cross product vanishes, so world Z stands in for up, and plain
    // X is used if f lies along Z as well.
    if (glm::length(x) < 1e-6f) x = glm::cross(glm::vec3(0, 0, 1), z);
    if (glm::length(x) < 1e-6f) x = glm::vec3(1, 0, 0);
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

namespace {
// One counter serves all transforms, so stamps from different levels of a hierarchy can be
// compared.
uint64_t g_lastStamp = 0;
}

void Transform::markDirty() {
    stamp_ = ++g_lastStamp;
}

uint64_t Transform::version() const {
    uint64_t v = stamp_;
    // A child stamped 5 under a parent stamped 9 reads 9, so the parent's move outdates the
    // child's caches too.
    for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->stamp_);
    return v;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    const uint64_t v = version();
    if (worldAt_ != v) {
        // Translation * rotation * scale, written out: the same numbers as the three matrix
        // products, for a fraction of the work.
        glm::mat3 r = glm::mat3_cast(localRot_);
        glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.f), glm::vec4(r[1] * localScale_.y, 0.f),
                        glm::vec4(r[2] * localScale_.z, 0.f), glm::vec4(localPos_, 1.f));
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldAt_ = v;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    // A root's position is its own: the matrix would carry the same numbers.
    if (!parent_) return localPos_;
    return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPos_ = p;
    markDirty();
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRot_;
    const uint64_t v = version();
    if (rotAt_ != v) {
        worldRot_ = glm::normalize(parent_->rotation() * localRot_);
        rotAt_ = v;
    }
    return worldRot_;
}

void Transform::setRotation(const glm::quat& q) {
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q)
                             : glm::normalize(q));
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRot_ = glm::normalize(q);
    markDirty();
}

glm::vec3 Transform::eulerAngles() const {
    return quatToEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& e) {
    setRotation(eulerToQuat(e));
}
glm::vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRot_);
}
void Transform::setLocalEulerAngles(const glm::vec3& e) {
    setLocalRotation(eulerToQuat(e));
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies per axis and ignores rotation: a child turned 90 degrees about Z under a parent
    // scaled (2, 1, 1) still reports (2, 1, 1).
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
void Transform::setForward(const glm::vec3& f) {
    setRotation(lookRotation(f));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Translate(const glm::vec3& v, Space space) {
    setPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

void Transform::Rotate(const glm::vec3& euler, Space space) {
    glm::quat r = eulerToQuat(euler);
    if (space == Space::Self)
        setLocalRotation(localRot_ * r);
    else
        setRotation(r * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point swings round and the object then turns by the same angle: from (0,
    // 0, 1), 90 degrees about Y through the origin leads to (1, 0, 0).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation stays;
    // lookRotation would reset it to identity.
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, const glm::vec3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    // A parent below this transform would close a loop, and the walks up to the root would never
    // end.
    if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
    // The world pose is read before relinking, as afterwards the getters answer for the new
    // parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    // The new chain may hold only older stamps, and without a fresh one the caches could still
    // look current.
    markDirty();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        glm::vec3 ps = p ? p->lossyScale() : glm::vec3(1.f);
        // World scale 6 under a parent scale of 2 becomes 3; a zero parent axis can't be divided
        // by, so the world value is stored as it is.
        setLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    if (gameObject()) gameObject()->onParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < int(children_.size()) ? children_[size_t(i)] : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject() && c->gameObject()->name == head) {
            if (slash == std::string::npos) return c;
            // A miss goes on to the next sibling, so "Arm/Hand" finds the Hand under a second Arm
            // when the first has none.
            if (Transform* r = c->Find(path.substr(slash + 1))) return r;
        }
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop runs over a copy.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts places with this transform taken out: in A, B, C, moving A to 1 gives B, A,
    // C, and larger values put it last.
    i = std::clamp(i, 0, int(s.size()));
    s.insert(s.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

}  // namespace eng
