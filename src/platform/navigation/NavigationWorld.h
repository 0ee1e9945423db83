#pragma once
// The navigation service of a world: builds the navigation mesh from the scene's
// NavMeshSource components (or a given input), answers path and position queries, and moves
// every NavMeshAgent as one crowd after LateUpdate, on scaled time (agents stand still at
// time scale 0). The mesh is dropped when a scene unloads.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/scene/World.h"

namespace eng {

class NavMeshAgent;

class NavigationWorld : public EngineModule {
  public:
    // Figures of the last successful build.
    struct BuildStats {
        int tiles = 0;             // tiles holding polygons
        int polygons = 0;          // polygons over all tiles
        float milliseconds = 0.f;  // time the build (or the cache load) took
        bool fromCache = false;    // the mesh was loaded from the cache
        glm::vec3 boundsMin{0.f};  // bounds of the walkable geometry
        glm::vec3 boundsMax{0.f};
    };

    // An empty service (no mesh yet); NavigationWorld::get() makes the world's one.
    NavigationWorld();
    // Lets go of the mesh and of any agent still registered.
    ~NavigationWorld() override;

    // The service of the current world, added to it on first use. Call it first while
    // setting a scene up (not from inside another service's call-back).
    static NavigationWorld& get();
    // The service of the current world, or nullptr when it has none.
    static NavigationWorld* find();

    // Settings used when build() gathers the scene's sources.
    NavMeshBuildSettings settings;
    // Agents farther than this from the mesh when they join are not placed on it.
    float agentSnapDistance = 3.f;
    // A destination farther than this from the mesh is refused.
    float destinationSearchDistance = 20.f;
    // Build from the scene's sources on first need when nobody has built yet.
    bool autoBuild = true;
    // When set (letters, digits, '-', '_' and '.'), builds keep their mesh in the data folder
    // under this name and load it from there instead of building again while the geometry and
    // the settings stay the same. A missing, damaged or outdated file is built afresh and
    // replaced; a folder that cannot be written only loses the saving.
    std::string cacheName;

    // Builds the mesh from every NavMeshSource on an active object; false with a message when
    // there is nothing walkable or the build fails (the old mesh is kept then).
    bool build(std::string* error = nullptr);
    // Builds the mesh from an explicit input; false with a message (old mesh kept).
    bool buildFrom(const NavMeshBuildInput& input, std::string* error = nullptr);
    // True while a mesh exists.
    bool isBuilt() const;
    // Drops the mesh; agents leave it until the next build.
    void clear();
    // Figures of the last build.
    const BuildStats& lastBuild() const { return stats_; }

    // The nearest mesh point within maxDistance of point; false when there is none.
    bool samplePosition(const glm::vec3& point, float maxDistance, glm::vec3* out) const;
    // The corners of the shortest walk from near `from` to near `to` (both ends included);
    // when `to` cannot be reached the walk ends at the nearest reachable point and *complete
    // is false. Empty when either end is off the mesh.
    std::vector<glm::vec3> findPath(const glm::vec3& from, const glm::vec3& to,
                                    bool* complete = nullptr) const;
    // Walks a straight line over the mesh from `from` towards `to`; true when an edge of the
    // mesh stops it first (*hit is where), false when the line gets through (*hit = the end).
    // A start off the mesh counts as stopped at the start.
    bool raycast(const glm::vec3& from, const glm::vec3& to, glm::vec3* hit) const;

    // Agents registered with the service (enabled, on active objects).
    int agentCount() const;
    // Agents currently standing on the mesh.
    int agentsOnMesh() const;

    // Moves the crowd by the frame's scaled time.
    void lateFrame() override;
    // Drops the mesh before the scene's objects go.
    void sceneUnloading() override;
    // A new scene may bring new sources: let the next need build again.
    void sceneLoaded() override;

  private:
    friend class NavMeshAgent;
    struct Impl;

    // Agent side (called by NavMeshAgent).
    void addAgent(NavMeshAgent* a);
    void removeAgent(NavMeshAgent* a);
    bool agentSetDestination(NavMeshAgent* a, const glm::vec3& target);
    void agentResetPath(NavMeshAgent* a);
    bool agentWarp(NavMeshAgent* a, const glm::vec3& pos);
    float agentRemainingDistance(const NavMeshAgent* a) const;
    void agentSetStopped(NavMeshAgent* a);

    bool ensureBuilt();
    bool install(const NavMeshBuildInput& input, std::string* error);
    bool tryJoin(NavMeshAgent* a, bool quiet);
    void leaveCrowd(NavMeshAgent* a);
    void requestTarget(NavMeshAgent* a);
    void pushParams(NavMeshAgent* a, bool force);
    static void resetApproach(NavMeshAgent* a);
    static float effectiveSpeed(const NavMeshAgent* a);
    static bool steers(const NavMeshAgent* a);
    void stepCrowd(float dt);
    void readBack(NavMeshAgent* a, float dt);

    std::unique_ptr<Impl> impl_;
    BuildStats stats_;
    bool autoBuildTried_ = false;
};

}  // namespace eng
