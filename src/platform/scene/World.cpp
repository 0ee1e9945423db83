/*
 * Carries out object lifetimes, behaviour call-backs, the frame and scene loads for one world.
 * Objects are owned by objects_, while the tag index, the registries and the call-back lists hold
 * plain pointers, so an object or component has to leave them before its memory goes. A behaviour
 * becomes live in onBehaviourActivated, which files it in the lists that runList walks and queues
 * its Start for runStarts. destroy and loadScene just record a request; frame acts on it after the
 * call-back passes, through processDestroys and doSceneLoad. Teardown has two halves:
 * killObjectTree runs the call-backs and flags objects, then dropRemoved frees them.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <map>

#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"

namespace eng {

World* World::current_ = nullptr;

World::World() {
    // Worlds stack: the earlier one is remembered so the destructor can make it current again.
    previous_ = current_;
    current_ = this;
}

World::~World() {
    // Tear everything down with call-backs while the world is still current.
    World* keep = current_;
    current_ = this;
    scheduler_.clear();
    // Roots are gathered before anything is killed, because OnDisable and OnDestroy may create
    // objects and so grow objects_ in mid-loop.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o.get());
    for (GameObject* r : roots) killObjectTree(r);
    // Objects are freed before modules, so a component's destructor can still look a module up.
    objects_.clear();
    moduleCache_.clear();
    modulesChanging_ = true;
    modules_.clear();
    current_ = keep == this ? previous_ : keep;
}

World& World::current() {
    assert(current_ && "no World exists");
    return *current_;
}

bool World::exists() {
    return current_ != nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(const std::string& name) {
    std::unique_ptr<GameObject> go(new GameObject());
    go->name = name;
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go.get();
    // transform_ is a plain pointer to what components_ owns; moving the unique_ptr into the
    // vector does not move the Transform itself, so the pointer stays good.
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    go->scene_ = activeHandle_;
    // Births only rise and objects are appended, which keeps objects_ sorted by birth_.
    // dropRemoved's binary search depends on that.
    go->birth_ = nextBirth_++;
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    tagIndex_[raw->tag.str()].push_back(raw);  // the newest object sorts last
    return raw;
}

// ---------------------------------------------------------------- tag index and registries

namespace {
// Creation order of objects, then of components on one object.
bool createdBefore(const Component* a, const Component* b) {
    // The owner's id decides and the component's own id breaks ties: component 9 on object 3 sorts
    // before component 5 on object 7. Insertion and removal must use this same order.
    uint64_t ga = a->gameObject()->instanceId(), gb = b->gameObject()->instanceId();
    return ga != gb ? ga < gb : a->instanceId() < b->instanceId();
}
bool objectBefore(const GameObject* a, const GameObject* b) {
    return a->instanceId() < b->instanceId();
}
}  // namespace

const std::vector<GameObject*>& World::objectsTagged(const std::string& tag) const {
    // One shared empty list lets the method return a reference for an unknown tag without adding
    // an entry to the index.
    static const std::vector<GameObject*> none;
    auto it = tagIndex_.find(tag);
    return it == tagIndex_.end() ? none : it->second;
}

const std::vector<Component*>& World::registered(const void* key) const {
    static const std::vector<Component*> none;
    auto it = registries_.find(key);
    return it == registries_.end() ? none : it->second;
}

bool World::visible(const Component* c, bool includeInactive) {
    const GameObject* go = c->gameObject();
    return !c->destroyPending() && !go->destroyPending() &&
           (includeInactive || go->activeInHierarchy());
}

// go->tag must already hold the new tag; the old one is passed in because it is needed to find the
// list to leave.
void World::onTagChanged(GameObject* go, const std::string& oldTag) {
    unlistTag(go, oldTag);
    auto& v = tagIndex_[go->tag.str()];
    // A retagged object may be older than those already listed, so it is placed by id: 5 joining 2
    // and 9 gives 2, 5, 9.
    v.insert(std::upper_bound(v.begin(), v.end(), go, objectBefore), go);
}

void World::unlistTag(GameObject* go, const std::string& tag) {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return;
    auto& v = it->second;
    auto pos = std::lower_bound(v.begin(), v.end(), go, objectBefore);
    // lower_bound gives the place where go would be, so the comparison makes removing an unlisted
    // object do nothing.
    if (pos != v.end() && *pos == go) v.erase(pos);
}

// Has to run before c or its object is freed, as the search reads the ids of both. Clearing
// registryKey_ at the end makes a second call return at once.
void World::unlist(Component* c) {
    if (!c->registryKey_) return;
    auto& v = registries_[c->registryKey_];
    auto pos = std::lower_bound(v.begin(), v.end(), c, createdBefore);
    if (pos != v.end() && *pos == c) v.erase(pos);
    c->registryKey_ = nullptr;
}

void World::destroy(Object* obj, float delay) {
    // destroyPending_ is set when an object is queued, not while a delay runs, so an object with a
    // delayed destroy can still be destroyed sooner.
    if (!obj || obj->destroyPending_) return;
    if (obj->kind() == ObjectKind::Transform) {
        Log::warn("a transform cannot be destroyed on its own; destroy its object");
        return;
    }
    if (obj->kind() == ObjectKind::GameObject && static_cast<GameObject*>(obj)->pooled_) {
        // Back to its pool at the end of the frame (or after the delay), if by then it has
        // not been handed out again.
        auto* go = static_cast<GameObject*>(obj);
        // The entry remembers which use of the copy it belongs to. With poolUse_ 3, time 10 and
        // delay 2 it falls due at 12; if the copy is handed out again at 11, poolUse_ is 4 and the
        // entry is ignored.
        delayedDestroys_.push_back(
            {Ref<Object>(obj), time_.time + std::max(delay, 0.f), go->poolUse_});
        return;
    }
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(obj), time_.time + delay});
        return;
    }
    obj->destroyPending_ = true;
    leaveLists(obj);
    destroyQueue_.push_back(Ref<Object>(obj));
}

// Takes a pooled copy apart too, instead of returning it to its pool. The memory is freed before
// this returns, so the caller's pointer must not be used afterwards.
void World::destroyImmediate(Object* obj) {
    if (!obj) return;
    if (obj->kind() == ObjectKind::GameObject) {
        destroyNow(static_cast<GameObject*>(obj));
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->kind() != ObjectKind::Transform) destroyComponentNow(c);
        return;
    }
    dropRemoved();
}

void World::dontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // doSceneLoad looks at the scene of roots alone, so marking a child would not save it; the
    // request is moved up to the root.
    GameObject* root = go->transform()->root()->gameObject();
    root->setSceneRecursive(kPersistentScene);
}

void World::killObjectTree(GameObject* go) {
    go->destroyPending_ = true;
    // Walked by index because a call-back may add a component, which would invalidate iterators.
    // OnDisable reaches the object's live behaviours before the first OnDestroy below.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (auto* b = asBehaviour(c)) {
            onBehaviourDeactivated(b);
            scheduler_.stopSequencesOf(b);
        }
    }
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (auto* b = asBehaviour(go->components_[i].get())) {
            // A behaviour whose object was never active got no Awake, and so gets no OnDestroy.
            if (b->awoken_) b->OnDestroy();
            dropPendingStart(b);
        }
    }
    // This is a copy, so a call-back that changes parents does not disturb the loop. Children go
    // after their parent's own OnDestroy.
    auto kids = go->transform()->children();
    for (Transform* k : kids) killObjectTree(k->gameObject());
    for (auto& c : go->components_) unlist(c.get());
    unlistTag(go, go->tag.str());
    // The object is only flagged here. Its memory lasts until dropRemoved, so pointers held
    // further up the call chain stay usable during the teardown.
    go->removed_ = true;
    firstRemoved_ = std::min(firstRemoved_, go->birth_);
}

void World::dropRemoved() {
    if (firstRemoved_ == kNoneRemoved) return;
    // Objects stay in creation order, so nothing before the oldest removed one is looked at.
    auto from = std::lower_bound(
        objects_.begin(), objects_.end(), firstRemoved_,
        [](const std::unique_ptr<GameObject>& o, uint64_t birth) { return o->birth_ < birth; });
    // remove_if keeps the survivors in order, as the next search needs. With births 0 to 9 and 4
    // and 7 removed, the scan starts at 4 and closes up 5, 6, 8 and 9.
    objects_.erase(std::remove_if(from, objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->removed_; }),
                   objects_.end());
    firstRemoved_ = kNoneRemoved;
}

void World::destroyNow(GameObject* go) {
    // An object can be queued itself and also go as the child of another queued object; the second
    // visit stops here.
    if (go->removed_) return;
    killObjectTree(go);
    // The top of the tree alone is unhooked from a surviving parent; links inside the tree can
    // stay, since its objects go together.
    if (Transform* p = go->transform()->parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), go->transform()), sib.end());
        go->transform()->parent_ = nullptr;
    }
}

void World::destroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (auto* b = asBehaviour(c)) {
        onBehaviourDeactivated(b);
        scheduler_.stopSequencesOf(b);
        if (b->awoken_) b->OnDestroy();
        dropPendingStart(b);
    }
    // The registry holds a plain pointer, so c must leave it before the erase below frees c. The
    // position is searched for after the call-backs, which may have shifted the components.
    unlist(c);
    auto& v = go->components_;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].get() == c) {
            v.erase(v.begin() + long(i));
            break;
        }
    }
}

void World::processDestroys() {
    for (auto& d : delayedDestroys_) {
        if (d.due <= time_.time) {
            if (Object* o = d.target.get()) {
                auto* go =
                    o->kind() == ObjectKind::GameObject ? static_cast<GameObject*>(o) : nullptr;
                if (go && go->pooled_) {
                    // A differing number means the copy was released and handed out again since
                    // the request, so the new use is left alone.
                    if (d.poolUse == go->poolUse_) release(go);
                } else if (!o->destroyPending_) {
                    o->destroyPending_ = true;
                    leaveLists(o);
                    destroyQueue_.push_back(d.target);
                }
            }
            // An empty target marks the entry as dealt with. The erase below also drops entries
            // whose object has died in the meantime.
            d.target.reset();
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
    bool any = false;
    // OnDisable and OnDestroy may destroy more objects. Those land in the emptied queue and are
    // handled by another round in the same frame.
    while (!destroyQueue_.empty()) {
        auto q = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : q) {
            Object* o = r.get();
            if (!o) continue;
            if (o->kind() == ObjectKind::GameObject) {
                destroyNow(static_cast<GameObject*>(o));
                any = true;
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                destroyComponentNow(c);
            }
        }
    }
    // Freeing waits until the queue is empty, so flagged objects stay in memory through the
    // remaining call-backs. Components were already freed one by one.
    if (any) dropRemoved();
}

// ---------------------------------------------------------------- templates

GameObject* World::instantiate(const std::string& name, const glm::vec3& pos, const glm::quat& rot,
                               Transform* parent) {
    const TemplateBuilder* build = templates_.find(name);
    if (!build) {
        Log::error("no object template named \"" + name + "\"");
        return nullptr;
    }
    Pool* pool = nullptr;
    if (templates_.pooled(name)) {
        pool = &pools_[name];
        if (GameObject* go = reuse(*pool, pos, rot, parent)) return go;
    }
    GameObject* go = nullptr;
    // Parent and pose are set inside the batch as well, so Awake already sees the copy in its
    // place. Within an outer batch, such as a scene builder, Awake has not run yet when this
    // returns.
    batch([&] {
        go = createObject(name + "(Clone)");
        if (pool) {
            go->pooled_ = true;
            pool->copies.push_back(Ref<GameObject>(go));
            ++pool->built;
        }
        (*build)(*go);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->setPosition(pos);
        go->transform()->setRotation(rot);
    });
    return go;
}

GameObject* World::reuse(Pool& pool, const glm::vec3& pos, const glm::quat& rot,
                         Transform* parent) {
    // Copies freed by a scene load or destroyImmediate leave empty references, which are cleared
    // out first.
    std::erase_if(pool.copies, [](const Ref<GameObject>& r) { return !r; });
    for (auto& r : pool.copies) {
        GameObject* go = r.get();
        // Idle simply means switched off, so a copy that game code deactivated itself also counts
        // as free to hand out.
        if (go->activeSelf() || go->destroyPending() || go->removed_) continue;
        // Raising the number cancels delayed releases left over from the previous use.
        ++go->poolUse_;
        ++pool.reused;
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->setPosition(pos);
        go->transform()->setRotation(rot);
        // Activation comes after placing, so OnEnable sees the new pose. Awake and Start do not
        // run again for behaviours that had them, which leaves OnReuse to reset their state.
        go->SetActive(true);
        for (Behaviour* b : go->GetComponentsInChildren<Behaviour>(false))
            if (b->isActiveAndEnabled()) b->OnReuse();
        return go;
    }
    return nullptr;
}

void World::release(GameObject* go) {
    if (!go->activeSelf()) return;
    go->SetActive(false);
    // Unhooked so that destroying the former parent does not take the idle copy with it.
    if (go->transform()->parent()) go->transform()->SetParent(nullptr, false);
}

World::PoolStats World::poolStats(const std::string& name) const {
    PoolStats s;
    auto it = pools_.find(name);
    if (it == pools_.end()) return s;
    // built and reused are running totals that include copies since freed; idle is counted afresh
    // from the copies that still exist.
    s.built = it->second.built;
    s.reused = it->second.reused;
    for (auto& r : it->second.copies)
        if (GameObject* go = r.get(); go && !go->activeSelf() && !go->removed_) ++s.idle;
    return s;
}

// ---------------------------------------------------------------- activation

void World::onComponentAttached(Component* c) {
    if (c->registryKey_) {
        auto& v = registries_[c->registryKey_];
        // A component can be added to an old object after newer ones exist, so it is inserted in
        // order, not appended.
        v.insert(std::upper_bound(v.begin(), v.end(), c, createdBefore), c);
    }
    if (auto* b = asBehaviour(c)) onBehaviourActivated(b);
}

// Can be called repeatedly: awoken_ and live_ make each step happen once per life or per enabling.
// On an inactive object nothing happens, so Awake waits for the first activation.
void World::onBehaviourActivated(Behaviour* b) {
    GameObject* go = b->gameObject();
    if (!go->activeInHierarchy() || go->destroyPending() || b->destroyPending()) return;
    if (batchDepth_ > 0) {
        batchQueue_.push_back(Ref<Component>(b));
        return;
    }
    if (!b->awoken_) {
        // Set before the call, so an Awake that switches its object off and on cannot run itself
        // twice.
        b->awoken_ = true;
        b->Awake();
        // Awake may have deactivated or destroyed the object, in which case OnEnable must not
        // follow.
        if (!go->activeInHierarchy() || b->destroyPending()) return;
    }
    // A disabled behaviour on an active object still gets Awake, but no OnEnable and no place in
    // the lists.
    if (b->enabled_ && !b->live_) {
        b->live_ = true;
        for (size_t k = 0; k < kCallbackListCount; ++k) {
            // Bit k of callbacks_ stands for list k: the value 5 (binary 101) enters lists 0 and
            // 2. The slot is the index in that list, so leaving needs no search.
            if (b->callbacks_ & (1u << k)) {
                b->listSlot_[k] = int32_t(lists_[k].size());
                lists_[k].push_back(b);
            }
        }
        b->OnEnable();
        // live_ is read again because OnEnable may have disabled the behaviour.
        if (!b->started_ && !b->startQueued_ && b->live_) {
            b->startQueued_ = true;
            pendingStart_.push_back(Ref<Behaviour>(b));
        }
    }
}

void World::onBehaviourDeactivated(Behaviour* b) {
    if (!b->live_) return;
    // Cleared before OnDisable, so a deactivation made from inside that call-back returns at once.
    b->live_ = false;
    leaveLists(b);
    b->OnDisable();
}

void World::leaveLists(Behaviour* b) {
    for (size_t k = 0; k < kCallbackListCount; ++k) {
        if (b->listSlot_[k] >= 0) {
            // The slot is emptied, not erased, so a runList in progress keeps its index and the
            // other behaviours' slots stay right. compactLists closes the gaps later.
            lists_[k][size_t(b->listSlot_[k])] = nullptr;
            b->listSlot_[k] = -1;
            listsDirty_[k] = true;
        }
    }
}

void World::leaveLists(Object* obj) {
    if (obj->kind() == ObjectKind::GameObject) {
        for (auto& c : static_cast<GameObject*>(obj)->components_)
            if (Behaviour* b = asBehaviour(c.get())) leaveLists(b);
    } else if (obj->kind() == ObjectKind::Behaviour) {
        leaveLists(static_cast<Behaviour*>(obj));
    }
}

// Disabling a single behaviour through onBehaviourDeactivated leaves its sequences alone; they are
// stopped here when the whole object goes inactive.
void World::onObjectDeactivated(GameObject* go) {
    for (auto& c : go->components_)
        if (auto* b = asBehaviour(c.get())) scheduler_.stopSequencesOf(b);
}

void World::batch(const std::function<void()>& fn) {
    struct Guard {
        World* w;
        ~Guard() {
            // Being in a destructor, this also runs when fn throws. Nested batches count 1, 2, 1,
            // 0 and the queue is worked off at 0, when onBehaviourActivated no longer queues.
            if (--w->batchDepth_ == 0) {
                while (!w->batchQueue_.empty()) {
                    auto q = std::move(w->batchQueue_);
                    w->batchQueue_.clear();
                    for (const Ref<Component>& r : q)
                        if (Component* c = r.get())
                            if (auto* b = asBehaviour(c)) w->onBehaviourActivated(b);
                }
            }
        }
    };
    ++batchDepth_;
    Guard g{this};
    fn();
}

// Moves entries, so it must not run during a runList pass; frame calls it after the passes and the
// scene load. [A, empty, B, empty, C] becomes [A, B, C] with slots 0, 1 and 2, keeping the order.
void World::compactLists() {
    for (size_t k = 0; k < kCallbackListCount; ++k) {
        if (!listsDirty_[k]) continue;
        auto& v = lists_[k];
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r) {
            if (!v[r]) continue;
            v[r]->listSlot_[k] = int32_t(w);
            v[w++] = v[r];
        }
        v.resize(w);
        listsDirty_[k] = false;
    }
}

// ---------------------------------------------------------------- frame

EngineModule* World::addModule(std::unique_ptr<EngineModule> m) {
    modules_.push_back(std::move(m));
    // The cache also keeps "not found" answers, which the new module may have made wrong.
    moduleCache_.clear();
    return modules_.back().get();
}

size_t World::nextModuleSlot() {
    // The numbers are shared by the whole program, so a module type has the same slot in each
    // world's cache. The atomic keeps them distinct if types are first asked for on different
    // threads.
    static std::atomic<size_t> next{0};
    return next++;
}

std::vector<EngineModule*> World::modules() const {
    std::vector<EngineModule*> out;
    for (auto& m : modules_) out.push_back(m.get());
    return out;
}

void World::missingModule(const char* what) {
    Log::error(std::string("the ") + what +
               " module is not installed on this world (install the standard modules first)");
    std::abort();
}

void World::removeModule(EngineModule* m) {
    moduleCache_.clear();
    modulesChanging_ = true;  // lookups from its destructor are not kept
    std::erase_if(modules_, [m](const std::unique_ptr<EngineModule>& p) { return p.get() == m; });
    modulesChanging_ = false;
}

void World::runStarts() {
    // A Start may enable further behaviours; they collect in the emptied queue and start in the
    // next round of this same call.
    while (!pendingStart_.empty()) {
        auto q = std::move(pendingStart_);
        pendingStart_.clear();
        for (const Ref<Behaviour>& r : q) {
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared even when Start is skipped, so a behaviour disabled before its Start is
            // queued again when it is next enabled.
            b->startQueued_ = false;
            if (b->live_ && !b->started_ && !b->destroyPending()) {
                b->started_ = true;
                b->Start();
            }
        }
    }
}

void World::dropPendingStart(Behaviour* b) {
    if (b->startQueued_)
        for (Ref<Behaviour>& r : pendingStart_)
            if (r == b) r.reset();
    b->startQueued_ = false;
}

void World::runList(CallbackList list, void (Behaviour::*fn)()) {
    auto& v = lists_[size_t(list)];
    // What is marked for destruction, or sits on an object that is, has left the lists.
    for (size_t i = 0; i < v.size(); ++i) {
        Behaviour* b = v[i];
        // The size is read anew each round, so a started behaviour re-enabled during the pass is
        // still called in it. A brand-new one is skipped until runStarts has given it Start.
        if (b && b->started_) (b->*fn)();
    }
}

// The frame, in order: modules' beginFrame (input, then the interface's touches); pending
// Starts; each fixed step (FixedUpdate, then modules' fixedStep: physics and its contact
// call-backs); Starts of anything made meanwhile; Update; due invocations; sequences;
// LateUpdate; modules' lateFrame (navigation, audio, tweens, the interface's GUI pass, the
// poses of the models the cameras see);
// OnGUI; modules' render; deferred destruction (OnDisable, OnDestroy); background loads and
// a pending scene load; modules' endFrame. The modules' own order is the one
// installStandardModules gives.
void World::frame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDt;
    t.unscaledTime += unscaledDt;
    t.realtime += unscaledDt;
    // The cap comes before the scale: with a cap of 0.1 and a scale of 2, a frame of 0.5 s
    // advances scaled time by 0.2. The unscaled clocks above take the full 0.5.
    float scaled = std::min(unscaledDt, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = scaled;
    t.time += scaled;

    for (size_t mi = 0; mi < modules_.size(); ++mi) modules_[mi]->beginFrame();
    runStarts();

    t.fixedAccumulator += scaled;
    // With a step of 0.02, an accumulator of 0.05 runs two steps and carries 0.01 over. The small
    // allowance lets a sum that rounding left just short still step, and a step of 0 or less would
    // otherwise loop forever.
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        runList(CallbackList::FixedUpdate, &Behaviour::FixedUpdate);
        for (size_t mi = 0; mi < modules_.size(); ++mi) modules_[mi]->fixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    // The allowance above can leave a tiny negative remainder.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    runStarts();
    runList(CallbackList::Update, &Behaviour::Update);
    scheduler_.runInvocations();
    scheduler_.runSequences();
    runList(CallbackList::LateUpdate, &Behaviour::LateUpdate);
    for (size_t mi = 0; mi < modules_.size(); ++mi) modules_[mi]->lateFrame();
    runList(CallbackList::OnGUI, &Behaviour::OnGUI);
    for (size_t mi = 0; mi < modules_.size(); ++mi) modules_[mi]->render();

    processDestroys();
    stepAsyncLoads();
    if (pendingLoad_) {
        const SceneInfo* s = pendingLoad_;
        // Cleared before the load, so a loadScene call made while the new scene is being built
        // survives and is acted on next frame.
        pendingLoad_ = nullptr;
        doSceneLoad(*s);
    }
    compactLists();
    for (size_t mi = 0; mi < modules_.size(); ++mi) modules_[mi]->endFrame();
}

// ---------------------------------------------------------------- scenes

bool World::loadScene(const std::string& name) {
    const SceneInfo* s = sceneByName(name);
    if (!s) {
        Log::error("no scene named \"" + name + "\"");
        return false;
    }
    // A single request is kept, so the last one in a frame wins; a background load finishing in
    // that frame replaces it too.
    pendingLoad_ = s;
    return true;
}

bool World::loadScene(int buildIndex) {
    const SceneInfo* s = sceneByIndex(buildIndex);
    if (!s) {
        Log::error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    pendingLoad_ = s;
    return true;
}

std::shared_ptr<World::AsyncLoad> World::loadSceneAsync(const std::string& name) {
    if (!sceneByName(name)) {
        Log::error("no scene named \"" + name + "\"");
        return nullptr;
    }
    // Shared with the caller, who can set allowSceneActivation and still read isDone after the
    // world has dropped the operation.
    auto op = std::make_shared<AsyncLoad>();
    op->sceneName = name;
    asyncLoads_.push_back(op);
    return op;
}

std::shared_ptr<World::AsyncLoad> World::loadSceneAsync(int buildIndex) {
    const SceneInfo* s = sceneByIndex(buildIndex);
    if (!s) {
        Log::error("no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return loadSceneAsync(s->name);
}

void World::stepAsyncLoads() {
    // Progress climbs 0.3, 0.6, 0.9 over three frames, then waits for activation.
    static const float kSteps[] = {0.3f, 0.6f, 0.9f};
    for (auto& op : asyncLoads_) {
        if (op->isDone) continue;
        if (op->framesRun < 3) op->progress = kSteps[op->framesRun++];
        // Checked in the same frame that reaches 0.9, so a load allowed from the start switches
        // scenes at the end of its third frame. A held one is checked again each frame.
        if (op->progress >= 0.9f && op->allowSceneActivation) {
            const SceneInfo* s = sceneByName(op->sceneName);
            op->isDone = true;
            op->progress = 1.f;
            if (s) pendingLoad_ = s;
        }
    }
    std::erase_if(asyncLoads_, [](const std::shared_ptr<AsyncLoad>& op) { return op->isDone; });
}

// Unlike loadScene, this destroys the old scene's objects before returning, so pointers to them
// are dead afterwards.
void World::loadSceneNow(const std::string& name) {
    if (const SceneInfo* s = sceneByName(name))
        doSceneLoad(*s);
    else
        Log::error("no scene named \"" + name + "\"");
}

void World::doSceneLoad(const SceneInfo& s) {
    // Modules hear of the unload while the old objects still exist.
    for (size_t mi = 0; mi < modules_.size(); ++mi) modules_[mi]->sceneUnloading();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->scene_ != kPersistentScene && !o->transform()->parent() && !o->removed_)
            roots.push_back(o.get());
    for (GameObject* r : roots) destroyNow(r);
    // Handles what the OnDisable and OnDestroy call-backs above queued, so it does not linger into
    // the new scene.
    processDestroys();
    // Needed as well, because processDestroys frees flagged objects only if it destroyed one
    // itself.
    dropRemoved();
    // Each load gets a fresh handle, even when the same scene is loaded again.
    activeHandle_ = nextHandle_++;
    activeScene_ = s.name;
    activeSceneIndex_ = s.buildIndex;
    ++sceneLoads_;
    Log::info("scene \"" + s.name + "\" loaded");
    if (s.builder) batch(s.builder);
    // Unless an outer batch is open, Awake and OnEnable of the new objects have run by now; their
    // Starts wait for the next runStarts.
    for (size_t mi = 0; mi < modules_.size(); ++mi) modules_[mi]->sceneLoaded();
    Prefs::SyncSoon();
}

}  // namespace eng
