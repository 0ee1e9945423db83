#include "platform/animation/Pose.h"

#include <atomic>

#include "platform/scene/Transform.h"

namespace eng {

void Pose::renamed(size_t valid) {
    // Layouts are numbered across all poses, so a number names one sequence of parts.
    static std::atomic<uint64_t> next{1};
    layout_ = next.fetch_add(1, std::memory_order_relaxed);
    valid_ = valid;
}

PartPose& Pose::part(std::string_view name) {
    // The names below valid_ are all different, so an entry there that holds the name is the
    // only one: below used_ it is the part's entry, at used_ the next entry is for it already.
    const size_t k = op_++;
    if (k < kRememberedCalls) {
        const size_t e = opEntry_[k];
        if (e <= used_ && e < valid_ && parts_[e].part == name) {
            PartPose& p = parts_[e];
            if (e < used_) return p;
            ++used_;
            p.position = glm::vec3(0.f);
            p.rotation = glm::quat(1.f, 0.f, 0.f, 0.f);
            p.scale = glm::vec3(1.f);
            return p;
        }
    }
    PartPose& p = search(name);
    // Past the entries a byte can name the next search is as good as a hint.
    if (const size_t e = size_t(&p - parts_.data()); k < kRememberedCalls && e < 256)
        opEntry_[k] = uint8_t(e);
    return p;
}

PartPose& Pose::search(std::string_view name) {
    for (size_t i = 0; i < used_; ++i)
        if (parts_[i].part == name) return parts_[i];
    if (used_ == parts_.size()) parts_.emplace_back();
    PartPose& p = parts_[used_];
    // A pose sampled frame after frame names its parts in the same order: the entry usually
    // holds this name from the last frame already, and the layout stays the same.
    if (used_ >= valid_ || p.part != name) {
        p.part.assign(name.data(), name.size());
        renamed(used_ + 1);
    }
    ++used_;
    p.position = glm::vec3(0.f);
    p.rotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    p.scale = glm::vec3(1.f);
    return p;
}

const PartPose* Pose::find(std::string_view name) const {
    for (size_t i = 0; i < used_; ++i)
        if (parts_[i].part == name) return &parts_[i];
    return nullptr;
}

void Pose::translate(std::string_view name, const glm::vec3& v) {
    part(name).position += v;
}

void Pose::rotate(std::string_view name, const glm::vec3& degrees) {
    PartPose& p = part(name);
    p.rotation = glm::normalize(p.rotation * Transform::eulerToQuat(degrees));
}

void Pose::scale(std::string_view name, const glm::vec3& s) {
    part(name).scale *= s;
}

void Pose::blendToward(const Pose& other, float w) {
    static const PartPose rest;
    const size_t mine = used_;
    for (size_t i = 0; i < mine; ++i) {
        PartPose& p = parts_[i];
        const PartPose* o = other.find(p.part);
        const PartPose& to = o ? *o : rest;
        p.position = glm::mix(p.position, to.position, w);
        p.rotation = glm::normalize(glm::slerp(p.rotation, to.rotation, w));
        p.scale = glm::mix(p.scale, to.scale, w);
    }
    for (int i = 0; i < other.size(); ++i) {
        const PartPose& o = other.at(i);
        bool had = false;
        for (size_t k = 0; k < mine && !had; ++k) had = parts_[k].part == o.part;
        if (had) continue;
        PartPose& p = part(o.part);
        p.position = glm::mix(rest.position, o.position, w);
        p.rotation = glm::normalize(glm::slerp(rest.rotation, o.rotation, w));
        p.scale = glm::mix(rest.scale, o.scale, w);
    }
}

void Pose::assign(const Pose& other) {
    // Entries are only made through part(), so the other pose names each part once and its
    // entries copy straight across (reusing this pose's strings from the last frame).
    if (parts_.size() < other.used_) parts_.resize(other.used_);
    for (size_t i = 0; i < other.used_; ++i) parts_[i] = other.parts_[i];
    used_ = other.used_;
    layout_ = other.layout_;
    valid_ = used_;
}

}  // namespace eng
