/*
 * Finds the faults of a level file by working out, without running a battle, how many enemies its
 * waves would bring and whether each wave's kill threshold can be met. check() first has
 * checkFileParts() judge what the levels share, then hands each selected level to a Judge, whose
 * level() calls vehicle() for tanks and helicopters, soldiers() for the batches and obstacles()
 * last. The helpers append text lines to one caller-owned list and return nothing, so a fault does
 * not stop the checks after it. Later checks must therefore cope with values that earlier ones
 * have already reported.
 */
#include "battle/LevelCheck.h"

#include <algorithm>
#include <limits>
#include <set>

namespace dm {

namespace {

// Counts are worked out in 64 bits: a record built in code may hold any int, and sums of
// them must not overflow.
using Count = long long;

std::string n(Count v) {
    return std::to_string(v);
}

// The vehicles of every kind a level has to destroy.
Count vehiclesToDestroy(const LevelDef& l) {
    // The vehicle records are optional, so a missing one adds nothing. Adding into a Count keeps
    // the sum of three large int values from overflowing.
    Count v = 0;
    if (l.tankParams) v += l.tankParams->enemiesCount;
    if (l.HeliParams) v += l.HeliParams->enemiesCount;
    if (l.HumveeParams) v += l.HumveeParams->enemiesCount;
    return v;
}

// Soldiers have no count of their own: they are what remains of the total. With totalEnemies 10, 3
// tanks and 2 helicopters that is 5. The result is negative when the vehicles outnumber the total,
// which level() reports.
Count soldiersOf(const LevelDef& l) {
    return Count(l.totalEnemies) - vehiclesToDestroy(l);
}

// The messages a waypoint may send to the vehicle that reaches it, and the one waypoint at
// which each of them acts (the receiver ignores every other number).
struct WaypointMessage {
    const char* name;
    // Counted from 0, like the index into a path's message list that checkFileParts() compares it
    // with.
    int waypoint;
};
constexpr WaypointMessage kWaypointMessages[] = {
    {"Enemy_AtPoint", 6},  // a vehicle halts at its firing point and faces its base
    {"StopHeli", 4},       // a helicopter halts and hovers facing its base
};

// What a spawn record of a list must carry besides its point and template.
enum class Needs { Nothing, Destination, Path };

// Collects the faults of one subject, a level or the file's shared parts, under one prefix. It
// keeps references to the file and the template test and a plain pointer to the list, so all three
// must outlive it; here it lives no longer than the call that makes it.
class Judge {
  public:
    Judge(const LevelFile& f, std::string prefix, const LevelCheck::TemplateExists& t,
          std::vector<std::string>* out)
        : f_(f), prefix_(std::move(prefix)), templ_(t), out_(out) {}

    // The prefix is joined on as it is, so it must bring its own closing separator, as in "NAME:
    // mission 1 level 2: ".
    void fault(const std::string& field, const std::string& what) {
        out_->push_back(prefix_ + field + ": " + what);
    }
    bool point(const std::string& name) const { return f_.points.count(name) > 0; }
    void needPoint(const std::string& field, const std::string& name) {
        if (name.empty())
            fault(field, "no point given");
        else if (!point(name))
            fault(field, "no point named \"" + name + "\"");
    }
    // Tests each part of the record separately, so one bad spawn point can give several lines. The
    // needs argument decides only whether an empty path or destination is a fault; a name that is
    // given must exist whatever the list needs.
    void spawn(const std::string& field, const SpawnDef& s, Needs needs) {
        needPoint(field + ".at", s.at);
        // An empty templ_ function turns off the existence test, and calling it would throw. A
        // missing template name is still a fault then.
        if (s.templ.empty())
            fault(field + ".template", "no template given");
        else if (templ_ && !templ_(s.templ))
            fault(field + ".template", "no template named \"" + s.templ + "\"");
        if (!s.path.empty() && !f_.paths.count(s.path))
            fault(field + ".path", "no path named \"" + s.path + "\"");
        else if (s.path.empty() && needs == Needs::Path)
            fault(field + ".path", "no path given");
        if (!s.destination.empty() && !point(s.destination))
            fault(field + ".destination", "no point named \"" + s.destination + "\"");
        else if (s.destination.empty() && needs == Needs::Destination)
            fault(field + ".destination", "no point given");
        if (s.Health <= 0) fault(field + ".Health", n(s.Health) + " is not above 0");
        for (size_t i = 0; i < s.heliOrigins.size(); ++i)
            needPoint(field + ".heliOrigins[" + n(int(i)) + "]", s.heliOrigins[i]);
        for (size_t i = 0; i < s.heliDestinations.size(); ++i)
            needPoint(field + ".heliDestinations[" + n(int(i)) + "]", s.heliDestinations[i]);
    }
    void spawnList(const std::string& field, const std::vector<SpawnDef>& list, Needs needs) {
        // The list position goes into the field name, so the fault reads like
        // "tankParams.initialMeta[2].at".
        for (size_t i = 0; i < list.size(); ++i)
            spawn(field + "[" + n(int(i)) + "]", list[i], needs);
    }

    // The waves of one vehicle kind: entries, points and reachable thresholds.
    void vehicle(const char* field, const char* kind, const VehicleDef& v) {
        const std::string f = field;
        if (v.enemiesCount < 0) fault(f + ".enemiesCount", n(v.enemiesCount) + " is below 0");
        if (v.initialCount < 0) fault(f + ".initialCount", n(v.initialCount) + " is below 0");
        if (v.totalWaves < 0) fault(f + ".totalWaves", n(v.totalWaves) + " is below 0");
        // The spawn records are judged before the early return below, so a wrong name is reported
        // even for a kind that is switched off.
        spawnList(f + ".initialMeta", v.initialMeta, Needs::Path);
        spawnList(f + ".wavesMeta", v.wavesMeta, Needs::Path);
        if (v.enemiesCount <= 0) return;  // the kind is off: nothing spawns
        const Count N = v.enemiesCount, I = v.initialCount, T = v.totalWaves;
        if (int(v.initialMeta.size()) < I)
            fault(f + ".initialMeta",
                  n(int(v.initialMeta.size())) + " points, initialCount needs " + n(I));
        // Both lists are indexed by wave number. Entry 0 is not read by the walk below but still
        // takes a place, so T waves need T entries, not T - 1.
        if (T > 1 && int(v.waveGenerationCount.size()) < T)
            fault(f + ".waveGenerationCount", n(int(v.waveGenerationCount.size())) +
                                                  " entries, the " + n(T) + " waves need " + n(T));
        if (T > 1 && int(v.enemiesInWaveArray.size()) < T)
            fault(f + ".enemiesInWaveArray", n(int(v.enemiesInWaveArray.size())) +
                                                 " entries, the " + n(T) + " waves need " + n(T));
        // Example: N 10, I 4, T 3, thresholds {0, 3, 7} and wave sizes {0, 4, 5}. Wave 1 starts at
        // 3 kills with 4 out and adds 4, making 8. Wave 2 starts at 7 and is cut from 5 to 2,
        // making 10. The waves brought 6, so wavesMeta needs 6 points.
        Count spawned = std::max<Count>(I, 0), byWaves = 0, last = 0;
        for (Count t = 1; t < T; ++t) {
            // A list that is too short has its fault already; stopping here keeps the reads below
            // inside both lists.
            if (t >= Count(v.waveGenerationCount.size()) || t >= Count(v.enemiesInWaveArray.size()))
                break;
            if (spawned >= N) break;  // the target is out on the field already
            const Count at = v.waveGenerationCount[size_t(t)];
            // Thresholds must rise strictly, and since last begins at 0 the first later wave needs
            // at least 1 kill. A threshold above the number out could not be reached, because no
            // more can be killed than have come; one equal to it is met when all of them are dead.
            if (at <= last)
                fault(f + ".waveGenerationCount", "wave " + n(t) + " starts at " + n(at) +
                                                      " kills, not after wave " + n(t - 1) +
                                                      " at " + n(last));
            else if (at > spawned)
                fault(f + ".waveGenerationCount", "wave " + n(t) + " starts at " + n(at) + " " +
                                                      kind + " kills but only " + n(spawned) +
                                                      " are out by then");
            // Moves on even after a fault, so the next wave is compared with its direct neighbour.
            // With {0, 5, 3, 4} the 3 is reported for coming after 5, while the 4 follows 3 in
            // order.
            last = at;
            // A negative wave size counts as 0, and a wave brings no more than the target still
            // lacks, so spawned cannot pass N.
            const Count k =
                std::min<Count>(std::max(v.enemiesInWaveArray[size_t(t)], 0), N - spawned);
            byWaves += k;
            spawned += k;
        }
        if (int(v.wavesMeta.size()) < byWaves)
            fault(f + ".wavesMeta",
                  n(int(v.wavesMeta.size())) + " points, the waves need " + n(byWaves));
        // The shortfall covers all waves together: a target of 10 with 4 at the start and a single
        // later wave of 4 gives "only 8 of the 10".
        if (spawned < N)
            fault(f, "only " + n(spawned) + " of the " + n(N) + " " + kind + " ever come");
    }

    // The soldier batches: groups, fixed points, thresholds and the soldiers that come.
    void soldiers(const LevelDef& l) {
        // A negative first wave is reported by level(); taken as 0 here, it does not upset the
        // sums that follow.
        const Count S = std::max(l.enemiesInFirstWave, 0);
        // May be negative when the vehicles outnumber the total. The walk then stops at its first
        // test, since S + 0 is already at least H.
        const Count H = soldiersOf(l);
        const Count W = l.totalEnemiesWaves;
        const Count per = l.numberOfEnemiesInWave;
        // The fixed points are used up one soldier each before the later waves turn to the groups
        // in chunks.
        const Count F = Count(l.enemyWavesMeta.size());
        if (l.chunks.empty() && S > 0) {
            // Group 0 belongs to the first wave alone, so it is measured against S here and the
            // later groups are measured after the walk.
            fault("chunks", "0 groups, the first wave needs 1");
        } else if (!l.chunks.empty() && Count(l.chunks[0].size()) < S) {
            fault("chunks[0]",
                  n(int(l.chunks[0].size())) + " points, enemiesInFirstWave needs " + n(S));
        }
        if (W > 1 && Count(l.waveGenerationCount.size()) < W)
            fault("waveGenerationCount", n(int(l.waveGenerationCount.size())) + " entries, the " +
                                             n(W) + " soldier waves need " + n(W));
        // Walk the later waves as the spawn sequences will.
        Count numbOfEnemy = 0, chunk = 1, last = 0, groupsNeeded = 1;
        // Indexed by group: entry 0 is the first wave's need, and entry g is the size of the later
        // wave that draws on group g. numbOfEnemy leaves out the first wave, so the soldiers out
        // at any moment are S + numbOfEnemy.
        std::vector<Count> chunkNeeds(1, S);
        // The second bound keeps the threshold read inside a list that is too short, which has
        // been reported above.
        for (Count w = 1; w < W && w < Count(l.waveGenerationCount.size()); ++w) {
            if (S + numbOfEnemy >= H) break;  // every soldier is out already
            const Count at = l.waveGenerationCount[size_t(w)];
            const Count out = S + numbOfEnemy;
            // The same two rules as for vehicles: strictly rising, and no higher than the soldiers
            // already out. Only soldiers are counted as out here, not vehicles.
            if (at <= last)
                fault("waveGenerationCount", "wave " + n(w) + " starts at " + n(at) +
                                                 " kills, not after wave " + n(w - 1) + " at " +
                                                 n(last));
            else if (at > out)
                fault("waveGenerationCount", "wave " + n(w) + " starts at " + n(at) +
                                                 " soldier kills but only " + n(out) +
                                                 " are out by then");
            last = at;
            // Example: S 4, H 12, F 3, per 5. Wave 1 takes the 3 fixed points one by one, then
            // finds them used up and draws min(5, 12 - 4 - 3) = 5 from chunks[1]. It brings 8 in
            // all, which makes 12, and the walk ends before wave 2. A wave that crosses from fixed
            // points to a group can thus exceed per.
            for (Count i = 0; i < per; ++i) {
                if (numbOfEnemy >= F && numbOfEnemy + S < H) {
                    // A chunk wave from the next group, then this wave ends.
                    const Count k = std::min(per, H - S - numbOfEnemy);
                    numbOfEnemy += k;
                    // Groups are taken in order, one per chunk wave, so the vector grows by a
                    // single entry each time. groupsNeeded is one more than the highest group
                    // used, since groups count from 0.
                    chunkNeeds.resize(size_t(chunk) + 1, 0);
                    chunkNeeds[size_t(chunk)] = k;
                    groupsNeeded = chunk + 1;
                    ++chunk;
                    break;
                }
                // A fixed point brings one soldier, and the loop goes on, unlike the chunk case,
                // which ends the wave.
                if (numbOfEnemy < F && numbOfEnemy + S < H) {
                    ++numbOfEnemy;
                    continue;
                }
                // Reached when all H soldiers are out, whether or not fixed points remain.
                break;
            }
        }
        if (Count(l.chunks.size()) < groupsNeeded) {
            fault("chunks",
                  n(Count(l.chunks.size())) + " groups, the waves need " + n(groupsNeeded));
        }
        // Looks only at groups that exist; absent ones are covered by the count above. Group 0 was
        // compared with S before the walk, so this starts at 1.
        for (Count g = 1; g < groupsNeeded && g < Count(l.chunks.size()); ++g)
            if (Count(l.chunks[size_t(g)].size()) < chunkNeeds[size_t(g)])
                fault("chunks[" + n(g) + "]", n(Count(l.chunks[size_t(g)].size())) +
                                                  " points, its wave needs " +
                                                  n(chunkNeeds[size_t(g)]));
        // The walk can fall short through too few waves, a small per or a short threshold list.
        // With S 4, H 12 and only the first wave, the line says 4 of the 12.
        if (S + numbOfEnemy < H)
            fault("totalEnemiesWaves",
                  "only " + n(S + numbOfEnemy) + " of the " + n(H) + " soldiers ever come");
        // The three lists differ in what a record must carry: group soldiers need a destination,
        // those of the fixed points a path, and enemyMetas neither.
        for (size_t g = 0; g < l.chunks.size(); ++g)
            spawnList("chunks[" + n(int(g)) + "]", l.chunks[g], Needs::Destination);
        spawnList("enemyWavesMeta", l.enemyWavesMeta, Needs::Path);
        spawnList("enemyMetas", l.enemyMetas, Needs::Nothing);
    }

    // Runs through the whole level whatever it finds: plain numbers first, then the waves that
    // depend on them, then names and indices. The vehicle records are tested for null before each
    // use, because a missing one is only reported, not a reason to stop.
    void level(const LevelDef& l) {
        // Written as a negated comparison so that NaN, which fails every ordering test, is
        // reported too.
        if (!(l.levelTime > 0.f))
            fault("levelTime", std::to_string(l.levelTime) + " is not above 0");
        if (l.controllerId < 0 || l.controllerId > 4)
            fault("controllerId", n(l.controllerId) + " is not a controller (0 to 4)");
        if (l.totalEnemiesWaves < 1)
            fault("totalEnemiesWaves", n(l.totalEnemiesWaves) + " is below 1");
        // With a single wave this number is not used: the first wave takes its size from
        // enemiesInFirstWave.
        if (l.numberOfEnemiesInWave < 1 && l.totalEnemiesWaves > 1)
            fault("numberOfEnemiesInWave", n(l.numberOfEnemiesInWave) + " is below 1");
        if (l.enemiesInFirstWave < 0)
            fault("enemiesInFirstWave", n(l.enemiesInFirstWave) + " is below 0");
        if (!l.tankParams) fault("tankParams", "missing");
        if (!l.HeliParams) fault("HeliParams", "missing");
        // For example, totalEnemies 5 with 4 tanks and 2 helicopters would leave -1 soldiers.
        if (soldiersOf(l) < 0)
            fault("totalEnemies",
                  n(l.totalEnemies) + " is less than the " + n(vehiclesToDestroy(l)) + " vehicles");
        if (l.tankParams) vehicle("tankParams", "tanks", *l.tankParams);
        if (l.HeliParams) vehicle("HeliParams", "helicopters", *l.HeliParams);
        // Humvees are optional and only their count is judged here, not their waves. The count
        // still matters, because it lowers the number of soldiers.
        if (l.HumveeParams && l.HumveeParams->enemiesCount < 0)
            fault("HumveeParams.enemiesCount", n(l.HumveeParams->enemiesCount) + " is below 0");
        soldiers(l);

        if (l.playerSpawningPoints.empty()) fault("playerSpawningPoints", "no point given");
        for (size_t i = 0; i < l.playerSpawningPoints.size(); ++i)
            needPoint("playerSpawningPoints[" + n(int(i)) + "]", l.playerSpawningPoints[i]);
        // controllerId is an index into this list, so controller 2 needs 3 entries. The needed
        // number is widened before 1 is added, as the id may be the largest int; a negative id has
        // been reported above.
        if (int(l.controllerPositions.size()) <= l.controllerId && l.controllerId >= 0)
            fault("controllerPositions", n(int(l.controllerPositions.size())) +
                                             " entries, controller " + n(l.controllerId) +
                                             " needs " + n(Count(l.controllerId) + 1));
        for (size_t i = 0; i < l.controllerPositions.size(); ++i)
            needPoint("controllerPositions[" + n(int(i)) + "]", l.controllerPositions[i]);
        if (!l.targetObj.empty()) needPoint("targetObj", l.targetObj);
        if (l.initialMissilesCount.size() != 5)
            fault("initialMissilesCount",
                  n(int(l.initialMissilesCount.size())) + " entries, not one per controller (5)");
        for (size_t i = 0; i < l.gunItems.size(); ++i) {
            if (l.gunItems[i].clipSize <= 0)
                fault("gun.gunItems[" + n(int(i)) + "].clipSize",
                      n(l.gunItems[i].clipSize) + " is not above 0");
            if (l.gunItems[i].totalAmmos < 0)
                fault("gun.gunItems[" + n(int(i)) + "].totalAmmos",
                      n(l.gunItems[i].totalAmmos) + " is below 0");
        }

        if (l.bases.empty()) fault("bases", "no base given");
        std::set<std::string> seen;
        for (size_t i = 0; i < l.bases.size(); ++i) {
            const std::string& b = l.bases[i];
            // Only names that exist enter the set, so an unknown base listed twice is reported as
            // unknown both times and not as a repeat.
            if (!f_.bases.count(b))
                fault("bases[" + n(int(i)) + "]", "no base named \"" + b + "\"");
            else if (!seen.insert(b).second)
                fault("bases[" + n(int(i)) + "]", "\"" + b + "\" is listed twice");
        }
        // A flag that waits for an object the level does not place would hold the battle
        // for good: before the briefing (intro) or before the first shot (alert).
        if (l.isIntroNeeded && l.introPath.empty())
            fault("isIntroNeeded", "set, but the level has no intro (introPath)");
        if (!l.introPath.empty() && !f_.paths.count(l.introPath))
            fault("introPath", "no path named \"" + l.introPath + "\"");
        if (l.isAlertNeeded && !l.alertSentinel)
            fault("isAlertNeeded", "set, but the level has no alertSentinel");
        if (l.alertSentinel) {
            needPoint("alertSentinel.at", l.alertSentinel->at);
            const float after = l.alertSentinel->after;
            // Negated so that NaN fails as well. With a levelTime of 120, 119.5 passes and 120
            // does not; with a levelTime of 1 or less no value can pass.
            if (!(after >= 1.f && after < l.levelTime))
                fault("alertSentinel.after",
                      std::to_string(after) + " is not from 1 s to below the level's time");
        }
        // The bases are counted as listed, so NumberOfBase 3 with two names in bases is a fault.
        if (l.NumberOfBase < 1)
            fault("NumberOfBase", n(l.NumberOfBase) + " is below 1");
        else if (l.NumberOfBase > int(l.bases.size()))
            fault("NumberOfBase",
                  n(l.NumberOfBase) + " bases to lose, the level has " + n(int(l.bases.size())));
        obstacles(l);
    }

    // Barrels and crates: each on a point of its own (the reader caps how many).
    void obstacles(const LevelDef& l) {
        // Shared by both lists, so a crate on a barrel's point clashes just as two barrels would.
        // Barrels are entered first, and the later entry is the one reported.
        std::set<std::string> taken;
        using List = std::pair<const char*, const std::vector<std::string>*>;
        for (const auto& [field, at] : {List{"barrels", &l.barrels}, List{"crates", &l.crates}}) {
            for (size_t i = 0; i < at->size(); ++i) {
                const std::string where = std::string(field) + "[" + n(int(i)) + "]";
                needPoint(where, (*at)[i]);
                if (!taken.insert((*at)[i]).second)
                    fault(where, "\"" + (*at)[i] + "\" already holds an obstacle");
            }
        }
    }

  private:
    const LevelFile& f_;
    std::string prefix_;
    const LevelCheck::TemplateExists& templ_;
    std::vector<std::string>* out_;
};

// Judges what does not belong to a single level, so check() calls it once, whichever levels are
// selected. Its prefix holds just the file's name, and the field names carry the rest.
void checkFileParts(const LevelFile& f, const std::string& name,
                    const LevelCheck::TemplateExists& t, std::vector<std::string>* out) {
    Judge j(f, name + ": ", t, out);
    for (auto& [p, pts] : f.paths) {
        if (pts.size() < 2) j.fault("paths." + p, n(int(pts.size())) + " points, a path needs 2");
        for (size_t i = 0; i < pts.size(); ++i)
            if (!j.point(pts[i]))
                j.fault("paths." + p + "[" + n(int(i)) + "]", "no point named \"" + pts[i] + "\"");
    }
    for (auto& [p, messages] : f.pathMessages) {
        // A record built in code may have messages for a path that does not exist. Counting it as
        // 0 waypoints avoids at(), which would throw, and turns any messages into a fault.
        const size_t points = f.paths.count(p) ? f.paths.at(p).size() : 0;
        if (messages.size() != points)
            j.fault("paths." + p + ".messages", n(int(messages.size())) +
                                                    " entries, not one per waypoint (" +
                                                    n(int(points)) + ")");
        for (size_t i = 0; i < messages.size(); ++i) {
            // An empty entry means that the waypoint sends nothing. The list still needs it to
            // keep its positions: "Enemy_AtPoint" on a path of 7 waypoints takes six empty entries
            // before it.
            if (messages[i].empty()) continue;
            const WaypointMessage* known = nullptr;
            for (const WaypointMessage& m : kWaypointMessages)
                if (messages[i] == m.name) known = &m;
            const std::string field = "paths." + p + ".messages[" + n(int(i)) + "]";
            if (!known)
                j.fault(field, "\"" + messages[i] + "\" is not a waypoint message");
            else if (int(i) != known->waypoint)
                j.fault(field,
                        "\"" + messages[i] + "\" acts only at waypoint " + n(known->waypoint));
        }
    }
    for (auto& [b, def] : f.bases) {
        if (!(def.health > 0.f)) j.fault("bases." + b + ".health", "not above 0");
        if (def.model != "bunker" && def.model != "depot" && def.model != "tower")
            j.fault("bases." + b + ".model", "\"" + def.model + "\" is not bunker, depot or tower");
    }
    const BattleSceneDef& s = f.scene;
    j.needPoint("scene.centerPosition", s.centerPosition);
    j.needPoint("scene.leftPosition", s.leftPosition);
    j.needPoint("scene.rightPosition", s.rightPosition);
    // The sizes come first because the loop below reads entries 0 to 2 of both lists. Each minimum
    // must lie strictly below its maximum, so -30 and -30 is a fault.
    if (s.MinimunX.size() != 3 || s.MaximumX.size() != 3) {
        j.fault("scene.MinimunX", "the yaw limits need three entries each (centre, left, right)");
    } else {
        for (int i = 0; i < 3; ++i)
            if (!(s.MinimunX[size_t(i)] < s.MaximumX[size_t(i)]))
                j.fault("scene.MaximumX[" + n(i) + "]", "not above MinimunX[" + n(i) + "]");
    }
    // The bomber and air strike lists may be empty; only the names they hold are judged.
    for (size_t i = 0; i < s.bomberStarts.size(); ++i)
        j.needPoint("scene.bomberStarts[" + n(int(i)) + "]", s.bomberStarts[i]);
    for (size_t i = 0; i < s.bomberDestinations.size(); ++i)
        j.needPoint("scene.bomberDestinations[" + n(int(i)) + "]", s.bomberDestinations[i]);
    for (size_t i = 0; i < s.airStrikeTargets.size(); ++i)
        j.needPoint("scene.airStrikeTargets[" + n(int(i)) + "]", s.airStrikeTargets[i]);
    const std::pair<const char*, const ZoneDef*> zones[] = {{"scene.centerZone", &s.centerZone},
                                                            {"scene.leftZone", &s.leftZone},
                                                            {"scene.rightZone", &s.rightZone}};
    for (auto& [field, z] : zones) {
        j.needPoint(std::string(field) + ".point", z->point);
        if (!(z->radius > 0.f)) j.fault(std::string(field) + ".radius", "not above 0");
    }
    if (f.missions.empty()) j.fault("missions", "no mission");
    for (size_t m = 0; m < f.missions.size(); ++m)
        if (f.missions[m].levels.empty())
            out->push_back(name + ": mission " + n(int(m) + 1) + ": levels: no level");
}

}  // namespace

int LevelCheck::soldiersToDestroy(const LevelDef& l) {
    // The 64-bit difference can lie outside int, so it is held at the nearest limit instead of
    // wrapping. Within range a negative result is passed on as it is.
    return int(std::clamp<Count>(soldiersOf(l), std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max()));
}

void LevelCheck::checkLevel(const LevelFile& file, const LevelDef& level, const std::string& prefix,
                            const TemplateExists& templateExists,
                            std::vector<std::string>* faults) {
    // The Judge lives for this one call. Faults are added to the end of the list, so earlier
    // entries stay.
    Judge(file, prefix, templateExists, faults).level(level);
}

std::vector<std::string> LevelCheck::check(const LevelFile& file, const std::string& name,
                                           const TemplateExists& templateExists, int mission,
                                           int level) {
    std::vector<std::string> out;
    checkFileParts(file, name, templateExists, &out);
    for (size_t m = 0; m < file.missions.size(); ++m) {
        // Missions and levels are numbered from 1, and 0 or less means no choice. The two filters
        // work separately: mission 2 with level 0 judges all of mission 2, while mission 0 with
        // level 3 judges the third level of each mission that has one.
        if (mission > 0 && int(m) + 1 != mission) continue;
        const auto& levels = file.missions[m].levels;
        for (size_t l = 0; l < levels.size(); ++l) {
            if (level > 0 && int(l) + 1 != level) continue;
            checkLevel(file, levels[l],
                       name + ": mission " + n(int(m) + 1) + " level " + n(int(l) + 1) + ": ",
                       templateExists, &out);
        }
    }
    // Without this a choice that matches nothing would look like a level without faults. The
    // mission is tested first, so the index mission - 1 is inside the list when the levels are
    // counted.
    if (mission > 0 && level > 0 &&
        (mission > int(file.missions.size()) ||
         level > int(file.missions[size_t(mission) - 1].levels.size())))
        out.push_back(name + ": mission " + n(mission) + " level " + n(level) +
                      ": no such level in the file");
    return out;
}

}  // namespace dm
