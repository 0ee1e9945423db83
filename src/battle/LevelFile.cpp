#include "battle/LevelFile.h"

#include "core/RunState.h"
#include "platform/os/Paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace dm {

using nlohmann::json;

namespace {

// Reads typed fields out of one JSON object, writing a fault for each wrong one; a missing
// field keeps the value the record already has.
class FieldReader {
  public:
    FieldReader(const json& obj, std::string where, std::vector<std::string>* faults)
        : obj_(obj), where_(std::move(where)), faults_(faults) {}

    void fault(const std::string& field, const std::string& what) const {
        faults_->push_back(where_ + field + ": " + what);
    }
    const json* find(const char* field) const {
        if (!obj_.is_object()) return nullptr;
        auto it = obj_.find(field);
        return it == obj_.end() || it->is_null() ? nullptr : &*it;
    }
    void get(const char* field, int* out) const {
        if (const json* v = find(field)) {
            if (v->is_number_integer())
                *out = v->get<int>();
            else
                fault(field, "not a whole number");
        }
    }
    void get(const char* field, float* out) const {
        if (const json* v = find(field)) {
            if (v->is_number())
                *out = v->get<float>();
            else
                fault(field, "not a number");
        }
    }
    void get(const char* field, bool* out) const {
        if (const json* v = find(field)) {
            if (v->is_boolean())
                *out = v->get<bool>();
            else
                fault(field, "not true or false");
        }
    }
    void get(const char* field, std::string* out) const {
        if (const json* v = find(field)) {
            if (v->is_string())
                *out = v->get<std::string>();
            else
                fault(field, "not a text");
        }
    }
    void get(const char* field, std::vector<int>* out) const {
        if (const json* v = find(field)) {
            if (!v->is_array()) return fault(field, "not a list");
            std::vector<int> r;
            for (const json& e : *v) {
                if (!e.is_number_integer())
                    return fault(field, "holds an entry that is not a whole number");
                r.push_back(e.get<int>());
            }
            *out = std::move(r);
        }
    }
    void get(const char* field, std::vector<float>* out) const {
        if (const json* v = find(field)) {
            if (!v->is_array()) return fault(field, "not a list");
            std::vector<float> r;
            for (const json& e : *v) {
                if (!e.is_number()) return fault(field, "holds an entry that is not a number");
                r.push_back(e.get<float>());
            }
            *out = std::move(r);
        }
    }
    void get(const char* field, std::vector<std::string>* out) const {
        if (const json* v = find(field)) {
            if (!v->is_array()) return fault(field, "not a list");
            std::vector<std::string> r;
            for (const json& e : *v) {
                if (!e.is_string()) return fault(field, "holds an entry that is not a text");
                r.push_back(e.get<std::string>());
            }
            *out = std::move(r);
        }
    }
    void get(const char* field, glm::vec3* out) const {
        if (const json* v = find(field)) {
            if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
                !(*v)[2].is_number())
                return fault(field, "not a list of three numbers");
            *out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
        }
    }
    const std::string& where() const { return where_; }
    std::vector<std::string>* faults() const { return faults_; }

  private:
    const json& obj_;
    std::string where_;
    std::vector<std::string>* faults_;
};

SpawnDef readSpawn(const json& j, const std::string& where, std::vector<std::string>* faults) {
    SpawnDef s;
    if (!j.is_object()) {
        faults->push_back(where + ": not an object");
        return s;
    }
    FieldReader r(j, where + ": ", faults);
    r.get("at", &s.at);
    r.get("template", &s.templ);
    r.get("path", &s.path);
    r.get("destination", &s.destination);
    r.get("speed", &s.speed);
    r.get("stopPoint", &s.stopPoint);
    r.get("delayPoint", &s.delayPoint);
    r.get("Type", &s.Type);
    r.get("Health", &s.Health);
    r.get("IsGenericShip", &s.IsGenericShip);
    r.get("ShipType", &s.ShipType);
    r.get("heliOrigins", &s.heliOrigins);
    r.get("heliDestinations", &s.heliDestinations);
    return s;
}

std::vector<SpawnDef> readSpawnList(const FieldReader& r, const char* field) {
    std::vector<SpawnDef> out;
    const json* v = r.find(field);
    if (!v) return out;
    if (!v->is_array()) {
        r.fault(field, "not a list");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i)
        out.push_back(
            readSpawn((*v)[i], r.where() + field + "[" + std::to_string(i) + "]", r.faults()));
    return out;
}

std::optional<VehicleDef> readVehicle(const FieldReader& lr, const char* field) {
    const json* v = lr.find(field);
    if (!v) return std::nullopt;
    if (!v->is_object()) {
        lr.fault(field, "not an object");
        return std::nullopt;
    }
    VehicleDef d;
    FieldReader r(*v, lr.where() + field + ".", lr.faults());
    r.get("enemiesCount", &d.enemiesCount);
    r.get("totalWaves", &d.totalWaves);
    r.get("initialCount", &d.initialCount);
    r.get("enemiesInWave", &d.enemiesInWave);
    d.initialMeta = readSpawnList(r, "initialMeta");
    d.wavesMeta = readSpawnList(r, "wavesMeta");
    r.get("waveGenerationCount", &d.waveGenerationCount);
    r.get("enemiesInWaveArray", &d.enemiesInWaveArray);
    return d;
}

LevelDef readLevel(const json& j, const std::string& where, std::vector<std::string>* faults) {
    LevelDef l;
    if (!j.is_object()) {
        faults->push_back(where + "not an object");
        return l;
    }
    FieldReader r(j, where, faults);
    r.get("isIntroNeeded", &l.isIntroNeeded);
    r.get("totalEnemiesWaves", &l.totalEnemiesWaves);
    r.get("numberOfEnemiesInWave", &l.numberOfEnemiesInWave);
    r.get("enemiesInFirstWave", &l.enemiesInFirstWave);
    r.get("totalEnemies", &l.totalEnemies);
    r.get("isAlertNeeded", &l.isAlertNeeded);
    r.get("isAlertNeededForTanks", &l.isAlertNeededForTanks);
    r.get("controllerId", &l.controllerId);
    r.get("levelTime", &l.levelTime);
    r.get("TotalSetsOfPoints", &l.TotalSetsOfPoints);
    r.get("InitialWaveSetsOfPoint", &l.InitialWaveSetsOfPoint);
    if (const json* c = r.find("chunks")) {
        if (!c->is_array()) {
            r.fault("chunks", "not a list");
        } else {
            for (size_t g = 0; g < c->size(); ++g) {
                std::string gw = where + "chunks[" + std::to_string(g) + "]";
                const json& group = (*c)[g];
                // A group is either a list of points or {"positionMeta": [...]}.
                const json* list = &group;
                if (group.is_object() && group.contains("positionMeta"))
                    list = &group["positionMeta"];
                std::vector<SpawnDef> pts;
                if (!list->is_array()) {
                    faults->push_back(gw + ": not a list");
                } else {
                    for (size_t i = 0; i < list->size(); ++i)
                        pts.push_back(
                            readSpawn((*list)[i], gw + "[" + std::to_string(i) + "]", faults));
                }
                l.chunks.push_back(std::move(pts));
            }
        }
    }
    l.enemyMetas = readSpawnList(r, "enemyMetas");
    l.enemyWavesMeta = readSpawnList(r, "enemyWavesMeta");
    r.get("playerSpawningPoints", &l.playerSpawningPoints);
    if (r.find("levelFailedStrings")) {
        std::vector<std::string> s;
        r.get("levelFailedStrings", &s);
        l.levelFailedStrings = std::move(s);
    }
    r.get("waveGenerationCount", &l.waveGenerationCount);
    r.get("levelDescription", &l.levelDescription);
    l.tankParams = readVehicle(r, "tankParams");
    l.HeliParams = readVehicle(r, "HeliParams");
    l.HumveeParams = readVehicle(r, "HumveeParams");
    r.get("controllerPositions", &l.controllerPositions);
    r.get("targetObj", &l.targetObj);
    r.get("initialMissilesCount", &l.initialMissilesCount);
    if (const json* g = r.find("gun")) {
        if (!g->is_object()) {
            r.fault("gun", "not an object");
        } else {
            FieldReader gr(*g, where + "gun.", faults);
            gr.get("defaultGunsIds", &l.defaultGunsIds);
            if (const json* items = gr.find("gunItems")) {
                if (!items->is_array()) {
                    gr.fault("gunItems", "not a list");
                } else {
                    for (size_t i = 0; i < items->size(); ++i) {
                        GunItemDef it;
                        FieldReader ir((*items)[i],
                                       where + "gun.gunItems[" + std::to_string(i) + "].", faults);
                        ir.get("gunId", &it.gunId);
                        ir.get("clipSize", &it.clipSize);
                        ir.get("totalAmmos", &it.totalAmmos);
                        l.gunItems.push_back(it);
                    }
                }
            }
        }
    }
    r.get("NumberOfBase", &l.NumberOfBase);
    r.get("bases", &l.bases);
    r.get("barrels", &l.barrels);
    r.get("crates", &l.crates);
    r.get("introPath", &l.introPath);
    if (const json* a = r.find("alertSentinel")) {
        if (!a->is_object()) {
            r.fault("alertSentinel", "not an object");
        } else {
            SentinelDef sentinel;
            FieldReader ar(*a, where + "alertSentinel.", faults);
            for (auto& [field, value] : a->items())
                if (field != "at" && field != "after")
                    ar.fault(field, "not a field of the sentinel");
            ar.get("at", &sentinel.at);
            ar.get("after", &sentinel.after);
            l.alertSentinel = sentinel;
        }
    }
    return l;
}

ZoneDef readZone(const FieldReader& sr, const char* field) {
    ZoneDef z;
    if (const json* v = sr.find(field)) {
        FieldReader zr(*v, sr.where() + field + ".", sr.faults());
        if (!v->is_object()) {
            sr.fault(field, "not an object");
            return z;
        }
        zr.get("point", &z.point);
        zr.get("radius", &z.radius);
    }
    return z;
}

void readAll(const json& root, const std::string& name, LevelFile* f,
             std::vector<std::string>* faults) {
    if (!root.is_object()) {
        faults->push_back(name + ": the file is not a JSON object");
        return;
    }
    const std::string top = name + ": ";
    if (auto it = root.find("points"); it != root.end()) {
        if (!it->is_object()) {
            faults->push_back(top + "points: not an object");
        } else {
            for (auto& [k, v] : it->items()) {
                PointDef p;
                FieldReader r(v, top + "points." + k + ".", faults);
                if (v.is_array()) {  // [x, y, z] or [x, y, z, yaw]
                    if ((v.size() == 3 || v.size() == 4) &&
                        std::all_of(v.begin(), v.end(),
                                    [](const json& e) { return e.is_number(); })) {
                        p.pos = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
                        if (v.size() == 4) p.yaw = v[3].get<float>();
                    } else {
                        faults->push_back(top + "points." + k +
                                          ": not [x, y, z] or [x, y, z, yaw]");
                        continue;
                    }
                } else if (v.is_object()) {
                    r.get("pos", &p.pos);
                    r.get("yaw", &p.yaw);
                } else {
                    faults->push_back(top + "points." + k + ": not a point");
                    continue;
                }
                f->points[k] = p;
            }
        }
    }
    if (auto it = root.find("paths"); it != root.end()) {
        if (!it->is_object()) {
            faults->push_back(top + "paths: not an object");
        } else {
            auto names = [](const json& v, std::vector<std::string>* out) {
                if (!v.is_array()) return false;
                for (const json& e : v) {
                    if (!e.is_string()) return false;
                    out->push_back(e.get<std::string>());
                }
                return true;
            };
            for (auto& [k, v] : it->items()) {
                // A path is its list of point names, or {"points": [...], "messages": [...]}
                // with the message each waypoint sends to the vehicle that reaches it.
                std::vector<std::string> pts, messages;
                const std::string where = top + "paths." + k;
                if (v.is_object()) {
                    bool sound = true;
                    for (auto& [field, value] : v.items())
                        if (field != "points" && field != "messages") {
                            faults->push_back(where + "." + field + ": not a field of a path");
                            sound = false;
                        }
                    const auto p = v.find("points");
                    if (p == v.end() || !names(*p, &pts)) {
                        faults->push_back(where + ".points: not a list of point names");
                        continue;
                    }
                    const auto m = v.find("messages");
                    if (m != v.end() && !names(*m, &messages)) {
                        faults->push_back(where + ".messages: not a list of message names");
                        sound = false;
                    }
                    if (sound) f->pathMessages[k] = std::move(messages);
                } else if (!names(v, &pts)) {
                    faults->push_back(where + ": not a list of point names");
                    continue;
                }
                f->paths[k] = std::move(pts);
            }
        }
    }
    if (auto it = root.find("bases"); it != root.end()) {
        if (!it->is_object()) {
            faults->push_back(top + "bases: not an object");
        } else {
            for (auto& [k, v] : it->items()) {
                BaseDef b;
                if (!v.is_object()) {
                    faults->push_back(top + "bases." + k + ": not an object");
                    continue;
                }
                FieldReader r(v, top + "bases." + k + ".", faults);
                r.get("pos", &b.pos);
                r.get("yaw", &b.yaw);
                r.get("health", &b.health);
                r.get("model", &b.model);
                f->bases[k] = b;
            }
        }
    }
    if (auto it = root.find("scene"); it != root.end()) {
        FieldReader r(*it, top + "scene.", faults);
        if (!it->is_object()) {
            faults->push_back(top + "scene: not an object");
        } else {
            BattleSceneDef& s = f->scene;
            r.get("centerPosition", &s.centerPosition);
            r.get("leftPosition", &s.leftPosition);
            r.get("rightPosition", &s.rightPosition);
            r.get("MinimunX", &s.MinimunX);
            r.get("MaximumX", &s.MaximumX);
            r.get("bomberStarts", &s.bomberStarts);
            r.get("bomberDestinations", &s.bomberDestinations);
            r.get("airStrikeTargets", &s.airStrikeTargets);
            s.centerZone = readZone(r, "centerZone");
            s.leftZone = readZone(r, "leftZone");
            s.rightZone = readZone(r, "rightZone");
        }
    }
    auto it = root.find("missions");
    if (it == root.end() || !it->is_array()) {
        faults->push_back(top + "missions: missing or not a list");
        return;
    }
    for (size_t m = 0; m < it->size(); ++m) {
        const json& mj = (*it)[m];
        MissionDef md;
        std::string mw = top + "mission " + std::to_string(m + 1) + ": ";
        if (!mj.is_object()) {
            faults->push_back(mw + "not an object");
            f->missions.push_back(md);
            continue;
        }
        FieldReader mr(mj, mw, faults);
        mr.get("name", &md.name);
        const json* levels = mr.find("levels");
        if (!levels || !levels->is_array()) {
            mr.fault("levels", "missing or not a list");
        } else {
            for (size_t l = 0; l < levels->size(); ++l)
                md.levels.push_back(readLevel(
                    (*levels)[l],
                    mw.substr(0, mw.size() - 2) + " level " + std::to_string(l + 1) + ": ",
                    faults));
        }
        f->missions.push_back(std::move(md));
    }
}

}  // namespace

LevelFile LevelFileReader::parse(const std::string& text, const std::string& name,
                                 std::vector<std::string>* faults) {
    LevelFile f;
    std::vector<std::string> local;
    if (!faults) faults = &local;
    try {
        json root = json::parse(text);
        readAll(root, name, &f, faults);
    } catch (const json::exception& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        faults->push_back(name + ": not a JSON level file: " + what);
    } catch (const std::exception& e) {
        faults->push_back(name + ": cannot be read: " + e.what());
    }
    return f;
}

LevelFile LevelFileReader::read(const std::string& path, std::vector<std::string>* faults) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (faults) faults->push_back(path + ": cannot open the file");
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, faults);
}

std::string LevelFileReader::defaultPath() {
    if (const std::string& chosen = RunState::current().levelFile; !chosen.empty()) return chosen;
    return eng::contentPath("levels.json");
}

void LevelFileReader::setDefaultPath(const std::string& path) {
    RunState::current().levelFile = path;
}

}  // namespace dm
