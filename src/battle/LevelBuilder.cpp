#include "battle/LevelBuilder.h"

#include "battle/AirStrikeController.h"
#include "battle/BaseDamageHandler.h"
#include "battle/EnemyMeta.h"
#include "battle/LevelOrganiser.h"
#include "battle/MissionHandler.h"
#include "battle/MissionOrganiser.h"
#include "platform/kits/WaypointPath.h"

namespace dm {

namespace {

weaponVehicle vehicleRecord(const VehicleDef& d) {
    weaponVehicle v;
    v.enemiesCount = d.enemiesCount;
    v.totalWaves = d.totalWaves;
    v.initialCount = d.initialCount;
    v.enemiesInWave = d.enemiesInWave;
    v.waveGenerationCount = d.waveGenerationCount;
    v.enemiesInWaveArray = d.enemiesInWaveArray;
    return v;
}

}  // namespace

LevelBuilder::LevelBuilder(const LevelFile& file) : file_(file) {}

eng::Transform* LevelBuilder::point(const std::string& name) {
    if (auto it = points_.find(name); it != points_.end()) return it->second.get();
    auto def = file_.points.find(name);
    if (def == file_.points.end()) return nullptr;
    if (!pointsRoot_) pointsRoot_ = eng::GameObject::Create("Points");
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform()->SetParent(pointsRoot_->transform(), false);
    go->transform()->setLocalPosition(def->second.pos);
    go->transform()->setLocalEulerAngles({0.f, def->second.yaw, 0.f});
    points_[name] = go->transform();
    return go->transform();
}

eng::GameObject* LevelBuilder::path(const std::string& name) {
    if (auto it = paths_.find(name); it != paths_.end()) return it->second.get();
    auto def = file_.paths.find(name);
    if (def == file_.paths.end()) return nullptr;
    if (!pathsRoot_) pathsRoot_ = eng::GameObject::Create("Paths");
    eng::GameObject* go = eng::GameObject::Create("Path_" + name);
    go->transform()->SetParent(pathsRoot_->transform(), false);
    for (size_t i = 0; i < def->second.size(); ++i) {
        auto p = file_.points.find(def->second[i]);
        if (p == file_.points.end()) continue;
        eng::GameObject* wp = eng::GameObject::Create("wp" + std::to_string(i));
        wp->transform()->SetParent(go->transform(), false);
        wp->transform()->setLocalPosition(p->second.pos);
    }
    auto* waypoints = go->AddComponent<eng::WaypointPath>();
    waypoints->useChildren();
    if (auto m = file_.pathMessages.find(name); m != file_.pathMessages.end())
        waypoints->messages = m->second;
    paths_[name] = go;
    return go;
}

void LevelBuilder::addBase(const std::string& name, BaseDamageHandler* base) {
    bases_[name] = base;
}

void LevelBuilder::setAirStrike(AirStrikeController* strike) {
    airStrike_ = strike;
}

eng::Ref<EnemyMeta> LevelBuilder::meta(eng::GameObject* parent, const std::string& name,
                                       const SpawnDef& s) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    if (eng::Transform* at = point(s.at)) {
        go->transform()->setPosition(at->position());
        go->transform()->setRotation(at->rotation());
    }
    auto* m = go->AddComponent<EnemyMeta>();
    m->enemyTransform = go->transform();
    m->destinationPoint = s.destination.empty() ? nullptr : point(s.destination);
    if (eng::GameObject* p = s.path.empty() ? nullptr : path(s.path))
        m->path = p->GetComponent<eng::WaypointPath>();
    m->speed = s.speed;
    m->template_ = s.templ;
    m->stopPoint = s.stopPoint;
    m->delayPoint = s.delayPoint;
    m->Type = s.Type;
    m->Health = s.Health;
    m->IsGenericShip = s.IsGenericShip;
    m->ShipType = s.ShipType;
    for (const std::string& p : s.heliOrigins)
        if (eng::Transform* t = point(p)) m->heliOrigins.emplace_back(t);
    for (const std::string& p : s.heliDestinations)
        if (eng::Transform* t = point(p)) m->heliDestinations.emplace_back(t);
    return m;
}

void LevelBuilder::fillLevel(LevelOrganiser* l, const LevelDef& d, bool full) {
    l->isIntroNeeded = d.isIntroNeeded;
    l->totalEnemiesWaves = d.totalEnemiesWaves;
    l->numberOfEnemiesInWave = d.numberOfEnemiesInWave;
    l->enemiesInFirstWave = d.enemiesInFirstWave;
    l->totalEnemies = d.totalEnemies;
    l->isAlertNeeded = d.isAlertNeeded;
    l->isAlertNeededForTanks = d.isAlertNeededForTanks;
    l->controllerId = d.controllerId;
    l->levelTime = d.levelTime;
    l->TotalSetsOfPoints = d.TotalSetsOfPoints;
    l->InitialWaveSetsOfPoint = d.InitialWaveSetsOfPoint;
    if (d.levelFailedStrings) l->levelFailedStrings = *d.levelFailedStrings;
    l->waveGenerationCount = d.waveGenerationCount;
    l->levelDescription = d.levelDescription;
    if (d.tankParams) l->tankParams = vehicleRecord(*d.tankParams);
    if (d.HeliParams) l->HeliParams = vehicleRecord(*d.HeliParams);
    if (d.HumveeParams) l->HumveeParams = vehicleRecord(*d.HumveeParams);
    l->initialMissilesCount = d.initialMissilesCount;
    l->gun.defaultGunsIds = d.defaultGunsIds;
    l->gun.gunItems.clear();
    for (const GunItemDef& g : d.gunItems)
        l->gun.gunItems.push_back({g.gunId, g.clipSize, g.totalAmmos});
    l->NumberOfBase = d.NumberOfBase;
    l->airStrikeController = airStrike_;
    if (!full) return;

    eng::GameObject* host = l->gameObject();
    for (size_t g = 0; g < d.chunks.size(); ++g) {
        eng::GameObject* group = eng::GameObject::Create("Chunk" + std::to_string(g));
        group->transform()->SetParent(host->transform(), false);
        ChunkPositions c;
        for (size_t i = 0; i < d.chunks[g].size(); ++i)
            c.positionMeta.push_back(meta(group, "Soldier" + std::to_string(i), d.chunks[g][i]));
        l->chunks.push_back(std::move(c));
    }
    for (size_t i = 0; i < d.enemyMetas.size(); ++i)
        l->enemyMetas.push_back(meta(host, "EnemyMeta" + std::to_string(i), d.enemyMetas[i]));
    for (size_t i = 0; i < d.enemyWavesMeta.size(); ++i)
        l->enemyWavesMeta.push_back(
            meta(host, "WaveSoldier" + std::to_string(i), d.enemyWavesMeta[i]));
    auto vehicleMetas = [&](const std::optional<VehicleDef>& def, std::optional<weaponVehicle>& rec,
                            const char* kind) {
        if (!def || !rec) return;
        for (size_t i = 0; i < def->initialMeta.size(); ++i)
            rec->initialMeta.push_back(
                meta(host, std::string(kind) + "Initial" + std::to_string(i), def->initialMeta[i]));
        for (size_t i = 0; i < def->wavesMeta.size(); ++i)
            rec->wavesMeta.push_back(
                meta(host, std::string(kind) + "Wave" + std::to_string(i), def->wavesMeta[i]));
    };
    vehicleMetas(d.tankParams, l->tankParams, "Tank");
    vehicleMetas(d.HeliParams, l->HeliParams, "Heli");
    vehicleMetas(d.HumveeParams, l->HumveeParams, "Humvee");
    for (const std::string& p : d.playerSpawningPoints)
        if (eng::Transform* t = point(p)) l->playerSpawningPoints.emplace_back(t);
    for (const std::string& p : d.controllerPositions)
        if (eng::Transform* t = point(p)) l->controllerPositions.emplace_back(t);
    if (!d.targetObj.empty()) l->targetObj = point(d.targetObj);
    for (const std::string& b : d.bases)
        if (auto it = bases_.find(b); it != bases_.end() && it->second)
            l->bases.push_back(it->second);
}

MissionHandler* LevelBuilder::buildMissions(int selectedMission, int selectedLevel) {
    eng::GameObject* root = eng::GameObject::Create("MissionHandler");
    auto* handler = root->AddComponent<MissionHandler>();
    for (size_t m = 0; m < file_.missions.size(); ++m) {
        eng::GameObject* mo = eng::GameObject::Create("Mission" + std::to_string(m + 1));
        mo->transform()->SetParent(root->transform(), false);
        mo->SetActive(false);
        auto* mission = mo->AddComponent<MissionOrganiser>();
        handler->missionArray.emplace_back(mission);
        const auto& levels = file_.missions[m].levels;
        for (size_t l = 0; l < levels.size(); ++l) {
            eng::GameObject* lo = eng::GameObject::Create("Level" + std::to_string(l + 1));
            lo->transform()->SetParent(mo->transform(), false);
            lo->SetActive(false);
            auto* level = lo->AddComponent<LevelOrganiser>();
            fillLevel(level, levels[l],
                      int(m) + 1 == selectedMission && int(l) + 1 == selectedLevel);
            mission->levelsArray.emplace_back(level);
        }
    }
    return handler;
}

}  // namespace dm
