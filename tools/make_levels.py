#!/usr/bin/env python3
"""Writes data/levels.json: the battlefield's named points, paths and bases, the battle's
scene settings and the two missions of fifteen levels.

The battlefield: the player's compound sits around the origin facing +Z, where the enemy
comes from. Soldiers enter 120-200 m out and walk to firing spots 25-40 m in front of the
bases; vehicles drive down five tracks and helicopters fly four routes. Run it from the
repository root: python3 tools/make_levels.py
"""
import json
import math
import os

POINTS = {}
PATHS = {}


def pt(name, x, y, z, yaw=0.0):
    POINTS[name] = {"pos": [round(x, 2), round(y, 2), round(z, 2)], "yaw": round(yaw, 1)}
    return name


def heading(a, b):
    """Yaw that looks from point a towards point b (0 looks along +Z)."""
    ax, _, az = POINTS[a]["pos"]
    bx, _, bz = POINTS[b]["pos"]
    return math.degrees(math.atan2(bx - ax, bz - az))


def path(name, coords, y=0.0, stops=None):
    """A path through new points; stops maps a waypoint index to the message that waypoint
    sends to the vehicle that reaches it."""
    names = [pt(f"{name}_{i}", x, y if len(c) == 2 else c[1], c[-1])
             for i, c in enumerate(coords) for x in [c[0]]]
    for i in range(len(names) - 1):  # each waypoint looks at the next one
        POINTS[names[i]]["yaw"] = round(heading(names[i], names[i + 1]), 1)
    POINTS[names[-1]]["yaw"] = 180.0
    if stops:
        PATHS[name] = {"points": names,
                       "messages": [stops.get(i, "") for i in range(len(names))]}
    else:
        PATHS[name] = names
    return name


def path_points(name):
    p = PATHS[name]
    return p["points"] if isinstance(p, dict) else p


# Vehicles halt at their firing point, the 7th waypoint, and face their base; helicopters
# hover from the 5th.
VEHICLE_STOP = {6: "Enemy_AtPoint"}
HELI_STOP = {4: "StopHeli"}


# --- the compound ---------------------------------------------------------------------
BASES = {
    "bunker_centre": {"pos": [0, 0, 4], "yaw": 0, "health": 100, "model": "bunker"},
    "depot_west": {"pos": [-17, 0, -1], "yaw": 12, "health": 100, "model": "depot"},
    "depot_east": {"pos": [17, 0, -1], "yaw": -12, "health": 100, "model": "depot"},
    "radar_post": {"pos": [0, 0, -15], "yaw": 0, "health": 100, "model": "tower"},
}
# The firing positions: the decks of three towers. The player's rig stands on the one in use.
pt("fire_centre", 0, 5, 11)
pt("fire_left", -42, 6, 32, 90)
pt("fire_right", 44, 6, 22, -57)
# Places inside the player's rig (offsets from the deck it stands on): the soldier's start
# spots and where each controller sits.
pt("player_spawn_c", -1.4, 0, -1.2)
pt("player_spawn_c2", 1.4, 0, -1.2)
for i, (x, z) in enumerate([(-1.4, -1.2), (0, 0), (0, 0), (0, 0), (0, 0)]):
    pt(f"ctrl_{i}", x, 0, z)
pt("target_look", 0, 0, 120, 180)

# --- soldiers: spawn points far out, firing spots in front of the bases ----------------
for i in range(24):
    row, col = divmod(i, 8)
    x = -63 + col * 18 + (row % 2) * 7
    z = 122 + row * 27 + (col % 3) * 5
    pt(f"s_spawn_{i + 1:02d}", x, 0, z, 180)
for i in range(16):
    row, col = divmod(i, 8)
    x = -31 + col * 9 + row * 3.5
    z = 30 + row * 9 + (col % 2) * 3
    pt(f"s_dest_{i + 1:02d}", x, 0, z, 180)
# Paths of the soldiers of the fixed wave lists: in from the edge, stopping twice.
path("walk_west", [(-55, 168), (-48, 140), (-40, 112), (-32, 88), (-24, 64), (-18, 44)])
path("walk_mid", [(6, 176), (3, 148), (0, 118), (-3, 90), (-2, 66), (2, 42)])
path("walk_east", [(58, 164), (50, 136), (42, 108), (34, 84), (26, 62), (19, 40)])
path("walk_far", [(-20, 196), (-16, 160), (-10, 126), (-6, 96), (-8, 70), (-10, 46)])

# --- vehicles: five tracks down the field, seven waypoints each (they halt at the 7th) ----
path("track_west", [(-68, 200), (-60, 178), (-52, 152), (-44, 126), (-36, 102), (-28, 82), (-22, 64)], stops=VEHICLE_STOP)
path("track_west_mid", [(-30, 205), (-28, 180), (-24, 156), (-20, 132), (-16, 108), (-12, 88), (-9, 70)], stops=VEHICLE_STOP)
path("track_centre", [(2, 210), (2, 186), (0, 160), (0, 134), (1, 110), (2, 90), (3, 72)], stops=VEHICLE_STOP)
path("track_east_mid", [(32, 205), (30, 180), (26, 155), (22, 130), (18, 106), (14, 86), (11, 68)], stops=VEHICLE_STOP)
path("track_east", [(70, 198), (62, 176), (54, 150), (46, 124), (38, 100), (30, 80), (24, 62)], stops=VEHICLE_STOP)
TRACKS = ["track_west", "track_centre", "track_east", "track_west_mid", "track_east_mid"]

# --- helicopters: four routes in the air, hovering from the 5th waypoint ----------------
path("air_west", [(-90, 30, 230), (-70, 28, 190), (-50, 26, 150), (-35, 24, 110), (-25, 22, 80), (-15, 22, 70)], stops=HELI_STOP)
path("air_centre", [(0, 34, 240), (5, 30, 200), (0, 27, 160), (-5, 25, 120), (0, 23, 88), (4, 23, 76)], stops=HELI_STOP)
path("air_east", [(90, 30, 230), (70, 28, 190), (50, 26, 150), (36, 24, 112), (24, 22, 84), (14, 22, 72)], stops=HELI_STOP)
path("air_far", [(-40, 36, 250), (-10, 32, 210), (20, 28, 170), (30, 26, 130), (18, 24, 96), (8, 24, 84)], stops=HELI_STOP)
ROUTES = ["air_centre", "air_west", "air_east", "air_far"]
# From this level on one wave helicopter's place is taken by an aircraft.
AIRCRAFT_FROM = 12

# --- intros: the camera flies in over the field towards the compound ------------------
path("intro_ridge", [(0, 46, 232), (2, 32, 160), (1, 20, 96), (0, 14, 48)])
path("intro_moor", [(-4, 40, 226), (0, 28, 150), (3, 18, 90), (1, 13, 46)])
# Where a mission opens, and where helicopters first come, the level has an intro.
INTROS = {(1, 1): "intro_ridge", (1, 8): "intro_ridge", (2, 1): "intro_moor",
          (2, 8): "intro_moor"}

# --- alert levels: a lookout on the west track holds the enemy's fire until it calls -------
pt("lookout_west", -56, 0, 160, 160)
# Late levels open quietly: the enemy advances and holds its fire until the lookout calls.
ALERTS = {(1, 13): 15, (1, 14): 18, (1, 15): 20, (2, 13): 15, (2, 14): 18, (2, 15): 20}
# Levels fought from a mounted machine (controllers 2-4) instead of the turret (1).
MACHINES = {(1, 4): 3, (1, 7): 2, (2, 4): 2, (2, 7): 3}

# --- the VIP helicopter: it flies in from one of the far ends, hovers at the 5th point of its
# route, and once alerted chases between three points in front of the compound, dropping two
# paratroopers. It comes with the first helicopters of the late levels, as one of their number.
pt("vip_hover_1", -26, 24, 96)
pt("vip_hover_2", 0, 27, 112)
pt("vip_hover_3", 26, 24, 96)
VIP_LEVELS = {(1, 14), (1, 15), (2, 13), (2, 14), (2, 15)}


def add_vip(heli, level):
    """The first of the level's initial helicopters becomes the VIP one, and every initial
    helicopter is sure to come (no spare point left to draw)."""
    first = heli["initialMeta"][0]
    first.update({"at": "air_far_0", "template": "vip_helicopter", "path": "air_far",
                  "Health": health_for(level, "helicopter") * 3 // 2,
                  "heliOrigins": ["air_west_0", "air_east_0", "air_far_0"],
                  "heliDestinations": ["vip_hover_1", "vip_hover_2", "vip_hover_3"]})
    heli["initialMeta"] = heli["initialMeta"][:heli["initialCount"]]


# --- bombers, air strike --------------------------------------------------------------
pt("bomber_start_w", -45, 0, 125, 160)
pt("bomber_start_e", 45, 0, 125, 200)
pt("bomber_start_c", 0, 0, 140, 180)
for i, x in enumerate([-12, 0, 12]):
    pt(f"bomber_dest_{i + 1}", x, 0, 15, 180)
for i, (x, z) in enumerate([(-30, 70), (0, 95), (30, 70), (0, 140)]):
    pt(f"strike_{i + 1}", x, 0, z)
pt("zone_centre", 0, 0, 95)
pt("zone_left", -5, 0, 45)
pt("zone_right", 0, 0, 60)

# --- obstacles: barrels between the soldiers' firing spots, crates on the way in ---------
BARRELS = [pt(f"barrel_{i + 1}", x, 0, z)
           for i, (x, z) in enumerate([(-26, 36), (-8, 36.5), (10, 36), (28, 36.5)])]
CRATES = [pt(f"crate_{i + 1}", x, 0, z, 20)
          for i, (x, z) in enumerate([(-14, 52), (6, 55), (30, 50)])]


def obstacles(n):
    """Barrels and crates from the middle of each mission on, more towards its end."""
    if n < 5:
        return [], []
    k = 2 if n < 10 else 3
    return ([BARRELS[(n + i) % len(BARRELS)] for i in range(k)],
            [CRATES[(n + i) % len(CRATES)] for i in range(k - 1)])


SCENE = {
    "centerPosition": "fire_centre",
    "leftPosition": "fire_left",
    "rightPosition": "fire_right",
    # Yaw limits by position, about 60 degrees either side of each aim rotation.
    "MinimunX": [-60, 30, -117],
    "MaximumX": [60, 150, 3],
    "bomberStarts": ["bomber_start_w", "bomber_start_c", "bomber_start_e"],
    "bomberDestinations": ["bomber_dest_1", "bomber_dest_2", "bomber_dest_3"],
    "airStrikeTargets": ["strike_1", "strike_2", "strike_3", "strike_4"],
    "centerZone": {"point": "zone_centre", "radius": 75},
    "leftZone": {"point": "zone_left", "radius": 50},
    "rightZone": {"point": "zone_right", "radius": 55},
}

FAILED = [
    "The enemies are very dangerous !!!",
    "Game is over! Keep Trying!!",
    "Kill the helicopter  quickly...!!!!",
    "The Air Jets are powerful! Always keep some extra medi kit and armors to protect yourself!",
    "You are dead! Purchase armors from the store to be alive",
    "Ahhh you couldnot make it! You can get some medication from the store to survive!",
    "Have faith son . Try Again",
    "Try Again and show them what your made of",
    "Watch Videos To earn coins",
]


def templ_is_soldier(kind):
    return kind.startswith("patrol_") or kind == "older_soldier"


def health_for(level, kind):
    """Starting health by level, as the enemies' own level table gives it."""
    if templ_is_soldier(kind):
        kind = "wave_soldier"
    table = {"wave_soldier": (100, 100, 100, 150), "tank": (220, 240, 390, 880),
             "helicopter": (200, 250, 400, 920), "humvee": (160, 180, 260, 520)}[kind]
    band = 0 if level <= 9 else 1 if level <= 12 else 2 if level <= 14 else 3
    return table[band]


def spawn(at, templ, level, path_name="", destination="", stops=(2, 4), ship=False):
    return {
        "at": at, "template": templ, "path": path_name, "destination": destination,
        "speed": 2.0, "stopPoint": list(stops), "delayPoint": [0] * 10, "Type": 0,
        "Health": health_for(level, templ), "IsGenericShip": ship, "ShipType": 0,
    }


def thresholds(first_out, per_wave, waves, total):
    """Kill counts at which each later wave starts: one or two kills before the batch on the
    field is gone, so the field never empties, always after the previous wave."""
    out, last, res = first_out, 0, [0]
    for _ in range(1, waves):
        at = max(last + 1, min(out, out - 1 if per_wave < 3 else out - 2))
        at = max(at, 1)
        res.append(at)
        last = at
        out = min(total, out + per_wave)
    return res


def vehicle(kind, count, initial, waves, per_wave, level, seed, humvees=0):
    """A vehicle record: initial points with distinct tracks, wave points, thresholds."""
    lanes = TRACKS if kind != "helicopter" else ROUTES
    if count == 0:
        return {"enemiesCount": 0, "totalWaves": 0, "initialCount": 0, "enemiesInWave": 1,
                "initialMeta": [], "wavesMeta": [], "waveGenerationCount": [0],
                "enemiesInWaveArray": [0]}
    in_wave = [0] + [per_wave] * (waves - 1)
    by_waves = min(count - initial, sum(in_wave))
    def templ(i):
        return "humvee" if kind == "tank" and i % 3 == 2 and humvees else kind
    initial_meta = [spawn(path_points(lanes[(seed + i) % len(lanes)])[0], templ(i), level,
                          lanes[(seed + i) % len(lanes)], stops=(2, 4))
                    for i in range(initial + 1)]
    waves_meta = [spawn(path_points(lanes[(seed + 2 + i) % len(lanes)])[0], templ(i + 1), level,
                        lanes[(seed + 2 + i) % len(lanes)], stops=(2, 4))
                  for i in range(max(by_waves, 1) + 1)]
    if kind == "helicopter" and level >= AIRCRAFT_FROM:
        # Late levels send a ground-attack aircraft among the wave helicopters.
        waves_meta[0]["template"] = "aircraft"
    gen, out, last = [0], initial, 0
    for t in range(1, waves):
        at = max(last + 1, out)
        gen.append(at)
        last = at
        out = min(count, out + per_wave)
    return {"enemiesCount": count, "totalWaves": waves, "initialCount": initial,
            "enemiesInWave": per_wave, "initialMeta": initial_meta, "wavesMeta": waves_meta,
            "waveGenerationCount": gen, "enemiesInWaveArray": in_wave}


# The soldiers of the fixed wave lists patrol the walks: walkers from the first level, runners
# from the third, stop-and-fire soldiers from the fifth; some later levels send one older
# free-roaming soldier instead of the last patrol.
PATROLS = ["patrol_soldier", "patrol_runner", "patrol_stopper"]


def patrol_template(mission, n, k, fixed):
    if k == fixed - 1 and n >= 6 and (n + mission) % 3 == 0:
        return "older_soldier"
    kinds = 1 if n < 3 else 2 if n < 5 else 3
    return PATROLS[(k + n) % kinds]


SPAWNS = [f"s_spawn_{i + 1:02d}" for i in range(24)]
DESTS = [f"s_dest_{i + 1:02d}" for i in range(16)]
WALKS = ["walk_west", "walk_mid", "walk_east", "walk_far"]


def level(mission, n, soldiers, first, per, waves, tanks, helis, time, bases, fixed, text):
    """One level. tanks and helis are (count, initial, waves, per_wave)."""
    t = vehicle("tank", *tanks, n, seed=n + mission, humvees=(n >= 5))
    h = vehicle("helicopter", *helis, n, seed=n)
    if (mission, n) in VIP_LEVELS:
        add_vip(h, n)
    total = soldiers + tanks[0] + helis[0]
    offset = (n * 5 + mission * 3) % len(SPAWNS)
    groups = []
    size = max(first, per) + 1
    for g in range(waves + 1):
        groups.append({"positionMeta": [
            spawn(SPAWNS[(offset + g * size + k) % len(SPAWNS)], "wave_soldier", n,
                  destination=DESTS[(offset + g * 3 + k) % len(DESTS)])
            for k in range(size)]})
    fixed_meta = [spawn(path_points(WALKS[(n + k) % len(WALKS)])[0],
                        patrol_template(mission, n, k, fixed), n,
                        path_name=WALKS[(n + k) % len(WALKS)], stops=(2, 4))
                  for k in range(fixed)]
    barrels, crates = obstacles(n)
    base_names = ["bunker_centre", "depot_west", "depot_east", "radar_post"][:bases]
    if bases == 2 and n % 2 == 0:
        base_names = ["bunker_centre", "depot_east"]
    intro = INTROS.get((mission, n), "")
    alert = ALERTS.get((mission, n))
    extras = {}
    if intro:
        extras["introPath"] = intro
    if alert:
        extras["alertSentinel"] = {"at": "lookout_west", "after": alert}
    return {
        "isIntroNeeded": bool(intro),
        "totalEnemiesWaves": waves,
        "numberOfEnemiesInWave": per,
        "enemiesInFirstWave": first,
        "totalEnemies": total,
        "isAlertNeeded": alert is not None,
        "isAlertNeededForTanks": False,
        "controllerId": MACHINES.get((mission, n), 1),
        "levelTime": time,
        "TotalSetsOfPoints": len(groups),
        "InitialWaveSetsOfPoint": 1,
        "chunks": groups,
        "enemyMetas": [],
        "enemyWavesMeta": fixed_meta,
        "playerSpawningPoints": ["player_spawn_c", "player_spawn_c2"],
        "levelFailedStrings": FAILED,
        "waveGenerationCount": thresholds(first, per, waves, soldiers),
        "levelDescription": text,
        "tankParams": t,
        "HeliParams": h,
        "HumveeParams": vehicle("humvee", 0, 0, 0, 1, n, 0),
        "controllerPositions": [f"ctrl_{i}" for i in range(5)],
        "targetObj": "target_look",
        "initialMissilesCount": [0, 4 + n // 3, 0, 0, 0],
        "gun": {"defaultGunsIds": [0, 1],
                "gunItems": [{"gunId": 0, "clipSize": 60, "totalAmmos": 600 + 40 * n},
                             {"gunId": 1, "clipSize": 1, "totalAmmos": 6 + n // 2}]},
        "NumberOfBase": bases,
        "bases": base_names,
        "barrels": barrels,
        "crates": crates,
        **extras,
    }


#          soldiers first per waves  tanks(n,i,w,per)  helis(n,i,w,per)  time bases fixed
MISSION_1 = [
    (6, 3, 3, 2, (0, 0, 0, 1), (0, 0, 0, 1), 240, 1, 1, "Scouts are probing the ridge. Hold the bunker."),
    (8, 3, 3, 3, (0, 0, 0, 1), (0, 0, 0, 1), 236, 1, 1, "More infantry is moving in from the tree line."),
    (9, 3, 3, 3, (1, 1, 1, 1), (0, 0, 0, 1), 232, 1, 2, "Armour spotted on the west track. Use your rockets."),
    (10, 4, 3, 3, (2, 1, 2, 1), (0, 0, 0, 1), 228, 1, 2, "Two tanks and their escort. Keep the bunker standing."),
    (11, 4, 3, 4, (2, 1, 2, 1), (0, 0, 0, 1), 224, 2, 2, "They are after the fuel depot too. Hold both."),
    (12, 4, 4, 3, (3, 1, 3, 1), (0, 0, 0, 1), 220, 2, 3, "A column of armour is coming down the centre."),
    (13, 4, 3, 4, (3, 2, 2, 1), (0, 0, 0, 1), 216, 2, 3, "Be quick: the enemy is pushing on two fronts."),
    (13, 4, 3, 4, (3, 1, 3, 1), (1, 1, 1, 1), 212, 2, 3, "Helicopters are in the air. Shoot them down."),
    (14, 5, 3, 4, (4, 2, 3, 1), (1, 1, 1, 1), 210, 3, 3, "Three sites to hold. Repair them with tool kits."),
    (15, 5, 4, 4, (4, 2, 3, 1), (2, 1, 2, 1), 208, 3, 4, "Gunships support the assault. Keep your head down."),
    (16, 5, 4, 4, (5, 2, 3, 2), (2, 1, 2, 1), 206, 3, 4, "Missiles are limited. Save them for the tanks."),
    (17, 6, 4, 4, (5, 2, 3, 2), (3, 1, 3, 1), 204, 3, 4, "The enemy brings everything it has left."),
    (18, 6, 4, 4, (6, 2, 3, 2), (3, 1, 3, 1), 202, 3, 4, "Heavy armour on every track."),
    (20, 6, 5, 4, (6, 3, 3, 2), (4, 2, 3, 1), 200, 3, 4, "Air and ground at once. Hold the compound."),
    (22, 6, 5, 5, (7, 3, 3, 2), (4, 2, 3, 1), 200, 3, 4, "The last push on the ridge. Not one step back."),
]
MISSION_2 = [
    (7, 3, 3, 2, (0, 0, 0, 1), (0, 0, 0, 1), 230, 1, 1, "Night falls on the moor. The enemy regroups."),
    (9, 3, 3, 3, (0, 0, 0, 1), (0, 0, 0, 1), 226, 1, 2, "Infantry in the fog. Watch the flanks."),
    (10, 4, 3, 3, (2, 1, 2, 1), (0, 0, 0, 1), 222, 1, 2, "Tanks again, and faster humvees with them."),
    (11, 4, 3, 4, (2, 1, 2, 1), (0, 0, 0, 1), 218, 2, 2, "Hold the bunker and the depot."),
    (12, 4, 4, 3, (3, 1, 3, 1), (0, 0, 0, 1), 214, 2, 3, "Armour from three directions."),
    (13, 4, 3, 4, (3, 2, 2, 1), (0, 0, 0, 1), 210, 2, 3, "Be quick. Reinforcements are on their way."),
    (14, 5, 3, 4, (4, 2, 3, 1), (0, 0, 0, 1), 206, 2, 3, "They know our positions. Move between towers."),
    (14, 5, 3, 4, (4, 2, 3, 1), (2, 1, 2, 1), 202, 3, 3, "Helicopters over the moor. Three sites to hold."),
    (15, 5, 4, 4, (4, 2, 3, 1), (2, 1, 2, 1), 200, 3, 4, "Use tool kits to repair your bases."),
    (16, 5, 4, 4, (5, 2, 3, 2), (3, 1, 3, 1), 198, 3, 4, "Gunships and armour together."),
    (17, 6, 4, 4, (5, 2, 3, 2), (3, 1, 3, 1), 196, 3, 4, "Missiles are limited, use them well."),
    (19, 6, 4, 5, (6, 2, 3, 2), (3, 2, 2, 1), 194, 3, 4, "The enemy has reinforced every track."),
    (21, 6, 5, 4, (6, 3, 3, 2), (4, 2, 3, 1), 192, 3, 4, "Heavy gunships. Aim for the rotors."),
    (23, 6, 5, 5, (7, 3, 3, 2), (4, 2, 3, 1), 190, 3, 4, "Everything at once. Hold on."),
    (25, 7, 5, 5, (8, 3, 3, 3), (5, 2, 3, 2), 190, 3, 4, "The final assault on Drenmoor."),
]


def main():
    missions = []
    for m, (name, table) in enumerate([("Drenmoor Ridge", MISSION_1),
                                       ("Moor at Night", MISSION_2)], start=1):
        levels = [level(m, n, s, f, p, w, t, h, tm, b, fx, txt)
                  for n, (s, f, p, w, t, h, tm, b, fx, txt) in enumerate(table, start=1)]
        missions.append({"name": name, "levels": levels})
    doc = {"version": 1, "points": POINTS, "paths": PATHS, "bases": BASES, "scene": SCENE,
           "missions": missions}
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "levels.json")
    with open(out, "w") as f:
        f.write(dumps(doc))
        f.write("\n")


def flat(value):
    """True for values written on one line: scalars, and lists or objects of flat values
    that hold no object with more than a dozen fields."""
    if isinstance(value, (list, dict)):
        items = value.values() if isinstance(value, dict) else value
        return all(not isinstance(v, (list, dict)) or
                   (isinstance(v, list) and all(not isinstance(e, (list, dict)) for e in v))
                   for v in items)
    return True


def dumps(value, indent=0):
    """JSON with one spawn record, point or short list per line."""
    pad = " " * indent
    if flat(value):
        return json.dumps(value, separators=(", ", ": "))
    if isinstance(value, dict):
        body = [f'{pad} {json.dumps(k)}: {dumps(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(body) + "\n" + pad + "}"
    body = [pad + " " + dumps(v, indent + 1) for v in value]
    return "[\n" + ",\n".join(body) + "\n" + pad + "]"


if __name__ == "__main__":
    main()
