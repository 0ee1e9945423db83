/*
 * Reads the transform and tag through the owning object, so attach() must have set gameObject_
 * first.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"

namespace eng {

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

}  // namespace eng
