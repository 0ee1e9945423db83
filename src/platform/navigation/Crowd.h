#pragma once
// The crowd that moves every navigation agent: plans and keeps each agent's path corridor,
// finds its neighbours, steers it round them and the mesh's walls, and resolves overlaps.
// It keeps Detour's agent record, corridors, local boundaries and path queue, and runs the
// per-frame loop itself: the neighbour search uses a flat grid built once a step, velocities
// are sampled as Detour does with four neighbours scored at a time, and an agent marked
// thrifty (one standing in a dense crowd) redoes the costly parts of its steering less often.
//
// With no agent thrifty a step gives the same result as Detour's own crowd, bit for bit.
#include <memory>
#include <vector>

#include <recastnavigation/DetourCrowd.h>

namespace eng {

class Crowd {
  public:
    Crowd();
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Room for maxAgents agents, none larger than maxAgentRadius, on the given mesh.
    bool init(int maxAgents, float maxAgentRadius, dtNavMesh* nav);
    void setObstacleAvoidanceParams(int idx, const dtObstacleAvoidanceParams* params);
    const dtObstacleAvoidanceParams* getObstacleAvoidanceParams(int idx) const;

    // The agent in a slot (nullptr outside the crowd's range).
    const dtCrowdAgent* getAgent(int idx) const;
    int getAgentCount() const { return maxAgents_; }
    // Places an agent at the mesh point nearest pos; its slot, or -1 when the crowd is full.
    int addAgent(const float* pos, const dtCrowdAgentParams* params);
    void updateAgentParameters(int idx, const dtCrowdAgentParams* params);
    void removeAgent(int idx);
    bool requestMoveTarget(int idx, dtPolyRef ref, const float* pos);
    bool resetMoveTarget(int idx);

    // A thrifty agent finds the corners of its path again only when its corridor changed,
    // it came near the next corner, or every fourth step; it looks for a shorter way through
    // the corridor, and checks that its corridor is still on the mesh, every fourth step.
    void setThrifty(int idx, bool thrifty);

    // Moves every agent by dt seconds.
    void update(float dt);

    const dtQueryFilter* getFilter(int i) const;

  private:
    struct Memo;     // per-slot state of the thrifty short cuts
    struct Sampler;  // picks each agent's velocity among its neighbours and walls

    void checkPathValidity(dtCrowdAgent** agents, int nagents, float dt);
    void updateMoveRequest();
    void updateTopologyOptimization(dtCrowdAgent** agents, int nagents, float dt);
    void buildGrid(dtCrowdAgent** agents, int nagents);
    int queryGrid(float minx, float miny, float maxx, float maxy, unsigned short* ids, int maxIds);
    // The nearest agents (active indices) within range of an agent, nearest first.
    int getNeighbours(const float* pos, float height, float range, int self,
                      dtCrowdNeighbour* result, int maxResult);
    void findCorners(dtCrowdAgent* ag, int idx);
    void setMoveTarget(int idx, dtPolyRef ref, const float* pos, bool replan);
    int indexOf(const dtCrowdAgent* ag) const { return int(ag - agents_.get()); }

    int maxAgents_ = 0;
    float maxAgentRadius_ = 0.f;
    float placementHalfExtents_[3] = {0.f, 0.f, 0.f};
    std::unique_ptr<dtCrowdAgent[]> agents_;
    std::vector<dtCrowdAgent*> active_;
    std::vector<Memo> memo_;
    dtPathQueue pathq_;
    dtObstacleAvoidanceParams avoidParams_[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS];
    std::unique_ptr<Sampler> sampler_;
    std::vector<dtPolyRef> pathResult_;
    dtQueryFilter filters_[DT_CROWD_MAX_QUERY_FILTER_TYPE];
    dtNavMeshQuery* navquery_ = nullptr;
    unsigned step_ = 0;

    // The neighbour grid: cells of cellSize_ over [gx0_, gx0_ + gw_) x [gy0_, gy0_ + gh_),
    // each cell's items (active-agent indices) in cellItems_[cellStart_[c] .. cellStart_[c+1]).
    float cellSize_ = 1.f, invCellSize_ = 1.f;
    int gx0_ = 0, gy0_ = 0, gw_ = 0, gh_ = 0;
    std::vector<int> cellStart_;
    std::vector<unsigned short> cellItems_;
    std::vector<int> fill_;
    std::vector<int> itemBox_;  // per active agent: its cell box (x0, y0, x1, y1)
    std::vector<float> near_;   // per active agent: its position and height, packed
    std::vector<unsigned> seen_;
    unsigned queryStamp_ = 0;
};

}  // namespace eng
