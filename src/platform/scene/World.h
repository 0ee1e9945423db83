#pragma once
// The engine's heart: owns every scene object, runs the frame (fixed steps, updates,
// invocations, sequences, drawing, deferred destruction and scene loads) and keeps the
// lists of behaviours that take each call-back.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Registries.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Sequence.h"
#include "platform/time/Time.h"

namespace eng {

// A service that hooks into the frame (physics, input, audio, rendering, ...).
class EngineModule {
  public:
    virtual ~EngineModule() = default;
    // Start of a frame, before any call-back (input is gathered here).
    virtual void beginFrame() {}
    // After the FixedUpdate pass of each fixed step (physics steps here).
    virtual void fixedStep(float dt) { (void)dt; }
    // After LateUpdate, before OnGUI.
    virtual void lateFrame() {}
    // Drawing, after OnGUI.
    virtual void render() {}
    // End of a frame, after destruction and scene loads.
    virtual void endFrame() {}
    // A scene's objects are about to be destroyed for a load.
    virtual void sceneUnloading() {}
    // A scene has been built.
    virtual void sceneLoaded() {}
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world in use (the most recently created one that still exists).
    static World& current();
    // True when a world exists.
    static bool exists();

    // --- objects ---
    // Creates an empty root object in the active scene.
    GameObject* createObject(const std::string& name);
    // Destroys an object (with its children) or a component at the end of the frame, or
    // after delay seconds of scaled time.
    void destroy(Object* obj, float delay = 0.f);
    // Destroys at once (tests and teardown).
    void destroyImmediate(Object* obj);
    // Marks a root object (and its children) to survive scene loads.
    void dontDestroyOnLoad(GameObject* go);
    // Every live object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // First component of type T on an active object (enabled or not), or nullptr.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        if constexpr (requires { T::trackedRegistry(); }) {
            for (Component* c : registered(T::trackedRegistry()))
                if (visible(c, includeInactive))
                    if (T* t = dynamic_cast<T*>(c)) return t;
        } else {
            for (auto& o : objects_)
                if (!o->destroyPending() && (includeInactive || o->activeInHierarchy()))
                    if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Every component of type T on active objects.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (requires { T::trackedRegistry(); }) {
            for (Component* c : registered(T::trackedRegistry()))
                if (visible(c, includeInactive))
                    if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
        } else {
            for (auto& o : objects_)
                if (!o->destroyPending() && (includeInactive || o->activeInHierarchy()))
                    for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    // Every component listed under a registry key (see Component::registryKey), in the
    // order findObjectsOfType gives (object creation, then component order), including
    // ones on inactive objects and ones waiting for destruction.
    const std::vector<Component*>& registered(const void* key) const;
    // True when findObjectsOfType would report this component.
    static bool visible(const Component* c, bool includeInactive = false);
    // Objects carrying the tag, in creation order, including inactive ones and ones
    // waiting for destruction.
    const std::vector<GameObject*>& objectsTagged(const std::string& tag) const;

    // --- templates ---
    using TemplateBuilder = TemplateRegistry::Builder;
    // This world's object templates.
    TemplateRegistry& templates() { return templates_; }
    const TemplateRegistry& templates() const { return templates_; }
    // Registers an object template by name.
    void registerTemplate(const std::string& name, TemplateBuilder builder) {
        templates_.add(name, std::move(builder));
    }
    // True when a template of that name exists.
    bool hasTemplate(const std::string& name) const { return templates_.has(name); }
    // Names of every registered template.
    std::vector<std::string> templateNames() const { return templates_.names(); }
    // Builds a copy of the template named "<name>(Clone)" at a pose, under an optional parent;
    // nullptr (with a log line) for an unknown name.
    // A pooled template (TemplateRegistry::setPooled) hands out an idle copy when it has one:
    // placed, activated and sent OnReuse. Destroying such a copy (now or after a delay) only
    // deactivates it and keeps it for the next call; destroyImmediate and scene loads remove it.
    GameObject* instantiate(const std::string& name, const glm::vec3& pos = glm::vec3(0.f),
                            const glm::quat& rot = glm::quat(1, 0, 0, 0),
                            Transform* parent = nullptr);
    // How often a pooled template's copies were built and handed out again.
    struct PoolStats {
        int built = 0;
        int reused = 0;
        int idle = 0;  // copies waiting now
    };
    PoolStats poolStats(const std::string& name) const;

    // --- frame ---
    // Runs one frame with this much unscaled time.
    void frame(float unscaledDt);
    // Adds a service; the world owns it.
    EngineModule* addModule(std::unique_ptr<EngineModule> m);
    // Removes and destroys a module (before the resources it uses go away).
    void removeModule(EngineModule* m);
    // The first module of type T, or nullptr.
    template <class T>
    T* module() const {
        // Asked for many times a frame (every physics query): the answer is kept per type
        // until the modules change.
        const size_t slot = moduleSlot<T>();
        if (slot < moduleCache_.size() && moduleCache_[slot].known)
            return static_cast<T*>(moduleCache_[slot].found);
        T* found = nullptr;
        for (auto& m : modules_)
            if ((found = dynamic_cast<T*>(m.get()))) break;
        if (modulesChanging_) return found;
        if (slot >= moduleCache_.size()) moduleCache_.resize(slot + 1);
        moduleCache_[slot] = {found, true};
        return found;
    }
    // The module of type T. A missing one is a fault of the set-up (the session installs
    // every module before the first frame): it is reported by name and the program stops.
    template <class T>
    T& requireModule(const char* what) const {
        if (T* t = module<T>()) return *t;
        missingModule(what);
    }
    // The modules in frame order.
    std::vector<EngineModule*> modules() const;
    // Runs every Awake/OnEnable created inside fn after fn returns (objects see each other).
    void batch(const std::function<void()>& fn);

    // --- time ---
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // --- invocations and sequences ---
    // The world's delayed invocations and step sequences.
    Scheduler& scheduler() { return scheduler_; }
    const Scheduler& scheduler() const { return scheduler_; }

    // --- scenes ---
    using SceneBuilder = SceneRegistry::Builder;
    using SceneInfo = SceneRegistry::Info;
    // A load in the background: progress climbs to 0.9 and waits there while
    // allowSceneActivation is false; the scene switches at the end of the frame it is allowed.
    struct AsyncLoad {
        float progress = 0.f;
        bool allowSceneActivation = true;
        bool isDone = false;
        std::string sceneName;
        int framesRun = 0;
    };
    // This world's scenes.
    SceneRegistry& scenes() { return scenes_; }
    const SceneRegistry& scenes() const { return scenes_; }
    // Registers a scene by name and build index.
    void registerScene(const std::string& name, int buildIndex, SceneBuilder builder) {
        scenes_.add(name, buildIndex, std::move(builder));
    }
    // Registered scene by name or index, or nullptr.
    const SceneInfo* sceneByName(const std::string& name) const { return scenes_.byName(name); }
    const SceneInfo* sceneByIndex(int index) const { return scenes_.byIndex(index); }
    std::vector<std::string> sceneNames() const { return scenes_.names(); }
    // Loads a scene at the end of this frame; false (with a log line) for an unknown scene.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    // Starts a background load; nullptr for an unknown scene.
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    // Builds a scene now (start-up and tests).
    void loadSceneNow(const std::string& name);
    // Name and build index of the active scene ("" and -1 before the first load).
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const { return activeSceneIndex_; }
    // Scene handle new objects go into.
    int activeSceneHandle() const { return activeHandle_; }
    // Number of scene loads so far.
    int sceneLoadCount() const { return sceneLoads_; }

    // --- internal call-backs from objects ---
    void onBehaviourActivated(Behaviour* b);
    void onBehaviourDeactivated(Behaviour* b);
    void onComponentAttached(Component* c);
    void onObjectDeactivated(GameObject* go);
    void onTagChanged(GameObject* go, const std::string& oldTag);

  private:
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
        uint32_t poolUse = 0;  // for a pooled copy: the use the release belongs to
    };
    struct Pool {
        std::vector<Ref<GameObject>> copies;
        int built = 0;
        int reused = 0;
    };

    [[noreturn]] static void missingModule(const char* what);
    // A small number for each module type asked for, in the order first asked.
    static size_t nextModuleSlot();
    template <class T>
    static size_t moduleSlot() {
        static const size_t slot = nextModuleSlot();
        return slot;
    }
    struct CachedModule {
        void* found = nullptr;  // the T* of the slot's type
        bool known = false;
    };
    void runStarts();
    void dropPendingStart(Behaviour* b);
    void runList(CallbackList list, void (Behaviour::*fn)());
    // An object or behaviour marked for destruction gets no more per-frame calls: its
    // behaviours (or it) leave the lists at once; OnDisable still comes when it goes.
    void leaveLists(Object* obj);
    void leaveLists(Behaviour* b);
    void compactLists();
    void processDestroys();
    void destroyNow(GameObject* go);
    // Takes the removed objects out of the list.
    void dropRemoved();
    GameObject* reuse(Pool& pool, const glm::vec3& pos, const glm::quat& rot, Transform* parent);
    void release(GameObject* go);
    void destroyComponentNow(Component* c);
    void killObjectTree(GameObject* go);
    void unlist(Component* c);
    void unlistTag(GameObject* go, const std::string& tag);
    void doSceneLoad(const SceneInfo& s);
    void stepAsyncLoads();

    static World* current_;
    World* previous_ = nullptr;

    TemplateRegistry templates_;
    std::unordered_map<std::string, Pool> pools_;
    SceneRegistry scenes_;
    TimeState time_;
    Scheduler scheduler_{time_};
    std::unordered_map<std::string, std::vector<GameObject*>> tagIndex_;
    std::unordered_map<const void*, std::vector<Component*>> registries_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    static constexpr uint64_t kNoneRemoved = ~uint64_t(0);
    uint64_t nextBirth_ = 0;
    uint64_t firstRemoved_ = kNoneRemoved;  // birth of the oldest object removed and still listed
    std::vector<std::unique_ptr<EngineModule>> modules_;
    mutable std::vector<CachedModule> moduleCache_;  // by moduleSlot, cleared when modules change
    bool modulesChanging_ = false;                   // a module is being destroyed
    std::vector<Behaviour*> lists_[kCallbackListCount];  // indexed by CallbackList
    bool listsDirty_[kCallbackListCount] = {false, false, false, false};
    // Held weakly: an object destroyed at once while it waits here simply drops out.
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Component>> batchQueue_;
    int batchDepth_ = 0;

    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::string activeScene_;
    int activeSceneIndex_ = -1;
    int activeHandle_ = 1;
    int nextHandle_ = 2;
    int sceneLoads_ = 0;
    const SceneInfo* pendingLoad_ = nullptr;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
};

// Shorthands for game code, working on the current world.
inline GameObject* Instantiate(const std::string& templ, const glm::vec3& pos = glm::vec3(0.f),
                               const glm::quat& rot = glm::quat(1, 0, 0, 0),
                               Transform* parent = nullptr) {
    return World::current().instantiate(templ, pos, rot, parent);
}
inline void Destroy(Object* obj, float delay = 0.f) {
    if (obj) World::current().destroy(obj, delay);
}
inline void DontDestroyOnLoad(GameObject* go) {
    World::current().dontDestroyOnLoad(go);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::current().findObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::current().findObjectsOfType<T>(includeInactive);
}

}  // namespace eng
