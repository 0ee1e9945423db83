/*
 * Keeps an object's components, active state, scene and tag in step with the World. Activity flows
 * down the transform tree: SetActive or a change of parent leads to refreshActive, which tells the
 * world about the behaviours and then recurses into the children. Messages reach behaviours by
 * method name through deliver().
 */
#include "platform/scene/GameObject.h"

#include "platform/os/Log.h"
#include "platform/scene/World.h"

namespace eng {

TagName& TagName::operator=(std::string value) {
    if (value == value_) return *this;
    // The old tag is kept because the world is told after value_ has changed.
    std::string old = std::move(value_);
    value_ = std::move(value);
    if (owner_ && !owner_->removed_ && World::exists()) World::current().onTagChanged(owner_, old);
    return *this;
}

GameObject::GameObject() {
    kind_ = ObjectKind::GameObject;
}
GameObject::~GameObject() {
    // Components go first (newest first), the transform last, so nothing sees a half object.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name) {
    return World::current().createObject(name);
}

GameObject* GameObject::Find(const std::string& name) {
    // Scans the world's whole object list; when names repeat, the first match in list order wins.
    for (auto& o : World::current().objects())
        if (!o->destroyPending() && o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* o : World::current().objectsTagged(tag))
        if (!o->destroyPending() && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : World::current().objectsTagged(tag))
        if (!o->destroyPending() && o->activeInHierarchy()) out.push_back(o);
    return out;
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (auto& c : components_)
        if (!c->destroyPending()) out.push_back(c.get());
    return out;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The component knows its object and is in the list before the world hears of it.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    World::current().onComponentAttached(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    refreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

// Stops where the effective state stays the same: a child with activeSelf_ false under a parent
// being switched on gets now = false, as before, so its subtree is not visited.
void GameObject::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    World& w = World::current();
    // Indexing with a fresh size() copes with call-backs that add components and make the vector
    // reallocate.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (auto* b = asBehaviour(components_[i].get())) {
            if (now)
                w.onBehaviourActivated(b);
            else
                w.onBehaviourDeactivated(b);
        }
        // The nested call has already applied the newer state, so going on would spread the stale
        // one.
        if (activeInHierarchy_ != now) return;  // a call-back flipped us again
    }
    if (!now) w.onObjectDeactivated(this);
    auto kids = transform_->children();
    // Passes the current flag, not now, since a child's call-back may have flipped this object
    // during the loop.
    for (Transform* c : kids) c->gameObject()->refreshActive(activeInHierarchy_);
}

void GameObject::onParentChanged() {
    Transform* p = transform_->parent();
    // The scene is set before refreshActive, so call-backs run from there see the new one. An
    // object left without a parent keeps its scene.
    if (p) setSceneRecursive(p->gameObject()->scene_);
    refreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::setSceneRecursive(int scene) {
    scene_ = scene;
    for (Transform* c : transform_->children()) c->gameObject()->setSceneRecursive(scene);
}

// Disabled behaviours receive messages too; only those pending destruction are passed over.
bool GameObject::deliver(const std::string& method, const std::any& arg) {
    bool any = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = asBehaviour(components_[i].get());
        if (!b || b->destroyPending()) continue;
        if (b->CallMethod(method, arg)) any = true;
    }
    return any;
}

bool GameObject::SendMessage(const std::string& method, const std::any& arg, bool require) {
    bool any = activeInHierarchy_ && deliver(method, arg);
    if (!any && require) Log::error("SendMessage " + method + " has no receiver on " + name);
    return any;
}

bool GameObject::BroadcastMessage(const std::string& method, const std::any& arg, bool require) {
    if (!activeInHierarchy_) {
        if (require) Log::error("BroadcastMessage " + method + " has no receiver on " + name);
        return false;
    }
    bool any = deliver(method, arg);
    auto kids = transform_->children();
    // The call stands left of || so that an earlier receiver does not cut off later children.
    // Passing false leaves the error to the top call, logged once.
    for (Transform* c : kids) any = c->gameObject()->BroadcastMessage(method, arg, false) || any;
    if (!any && require) Log::error("BroadcastMessage " + method + " has no receiver on " + name);
    return any;
}

bool GameObject::SendMessageUpwards(const std::string& method, const std::any& arg, bool require) {
    bool any = false;
    // An inactive ancestor is skipped, but the walk goes on to the root.
    for (Transform* t = transform_; t; t = t->parent())
        if (t->gameObject()->activeInHierarchy_) any = t->gameObject()->deliver(method, arg) || any;
    if (!any && require) Log::error("SendMessageUpwards " + method + " has no receiver on " + name);
    return any;
}

}  // namespace eng
