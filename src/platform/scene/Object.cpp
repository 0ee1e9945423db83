/*
 * Numbers objects from 1 and marks their shared token dead on destruction.
 */
#include "platform/scene/Object.h"

namespace eng {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++), token_(std::make_shared<LifeToken>()) {}

Object::~Object() { token_->alive = false; }

}  // namespace eng
