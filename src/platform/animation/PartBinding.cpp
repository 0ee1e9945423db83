#include "platform/animation/PartBinding.h"

#include <cstring>

#include "platform/scene/GameObject.h"

namespace eng {

namespace {

template <class V>
bool same(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// Sets a part's local pose, leaving what already holds exactly that value untouched, so a
// part that keeps still between frames does not count as moved.
void put(Transform* t, const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    if (!same(t->localPosition(), p)) t->setLocalPosition(p);
    if (!same(t->localRotation(), glm::normalize(q))) t->setLocalRotation(q);
    if (!same(t->localScale(), s)) t->setLocalScale(s);
}

}  // namespace

void PartBinding::setRoot(Transform* root) {
    root_ = root;
    parts_.clear();
    matchedLayout_ = 0;
}

Transform* PartBinding::search(Transform* under, std::string_view name) {
    for (Transform* c : under->children()) {
        if (c->gameObject()->name == name) return c;
    }
    for (Transform* c : under->children()) {
        if (Transform* t = search(c, name)) return t;
    }
    return nullptr;
}

PartBinding::Bound& PartBinding::bind(std::string_view name) {
    for (Bound& b : parts_)
        if (b.name == name) return b;
    Bound b;
    b.name.assign(name.data(), name.size());
    if (Transform* root = root_.get()) {
        if (Transform* t = search(root, name)) {
            b.transform = t;
            b.transformAt = t;
            b.tokenAt = t->lifeToken().get();
            b.restPosition = t->localPosition();
            b.restRotation = t->localRotation();
            b.restScale = t->localScale();
        }
    }
    parts_.push_back(std::move(b));
    return parts_.back();
}

bool PartBinding::usable(const Bound& b) const {
    // A part that has been detached from the model (a limb flying off) is left alone.
    Transform* t = b.transform.get();
    Transform* root = root_.get();
    return t && root && t != root && t->IsChildOf(root);
}

Transform* PartBinding::find(std::string_view name) {
    Bound& b = bind(name);
    return usable(b) ? b.transform.get() : nullptr;
}

void PartBinding::apply(const Pose& pose) {
    // Poses name their parts in the same order frame after frame, so the part an entry
    // matched last time is tried first and each name is compared once.
    const int n = pose.size();
    if (pose.layout() == 0 || pose.layout() != matchedLayout_ || n != matchedSize_ ||
        parts_.size() != matchedParts_) {
        if (entryPart_.size() < size_t(n)) entryPart_.resize(size_t(n), -1);
        for (int i = 0; i < n; ++i) {
            const std::string& name = pose.at(i).part;
            int& k = entryPart_[size_t(i)];
            if (k < 0 || size_t(k) >= parts_.size() || parts_[size_t(k)].name != name)
                k = int(&bind(name) - parts_.data());
        }
        // The first entry naming a part is the one that counts.
        partEntry_.assign(parts_.size(), -1);
        for (int i = 0; i < n; ++i) {
            int& e = partEntry_[size_t(entryPart_[size_t(i)])];
            if (e < 0) e = i;
        }
        matchedLayout_ = pose.layout();
        matchedSize_ = n;
        matchedParts_ = parts_.size();
    }
    Transform* root = root_.get();
    if (!root) return;
    prefetch();
    for (size_t j = 0; j < parts_.size(); ++j) {
        const Bound& b = parts_[j];
        Transform* t = b.transform.get();
        if (!t || t == root || !t->IsChildOf(root)) continue;
        if (const int e = partEntry_[j]; e >= 0) {
            const PartPose& p = pose.at(e);
            put(t, b.restPosition + p.position, b.restRotation * p.rotation, b.restScale * p.scale);
        } else
            put(t, b.restPosition, b.restRotation, b.restScale);
    }
}

void PartBinding::prefetch() const {
    // With many models on the field their parts are mostly out of the cache: asking for every
    // part's life token and transform first lets those loads overlap instead of each waiting
    // in turn. (A prefetch never faults, so a part destroyed meanwhile does no harm here.)
    for (const Bound& b : parts_) {
        if (!b.transformAt) continue;
        __builtin_prefetch(b.tokenAt);
        // The local pose, the parent link and the move stamp lie past the object's header.
        const char* t = static_cast<const char*>(b.transformAt);
        __builtin_prefetch(t + 64);
        __builtin_prefetch(t + 128);
        __builtin_prefetch(t + sizeof(Transform) - 8);
    }
}

void PartBinding::restoreRest() {
    for (const Bound& b : parts_) {
        if (!usable(b)) continue;
        Transform* t = b.transform.get();
        t->setLocalPosition(b.restPosition);
        t->setLocalRotation(b.restRotation);
        t->setLocalScale(b.restScale);
    }
}

}  // namespace eng
