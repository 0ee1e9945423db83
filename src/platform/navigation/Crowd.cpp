/*
 * Moves a crowd of agents over a Detour navigation mesh, one step for each update() call. A step
 * runs in a fixed order: corridors are checked, move requests become paths, positions are sorted
 * into a grid, and then walls and neighbours, corners, desired velocity, avoidance, integration,
 * overlap and the slide along the mesh follow, each stage reading what earlier ones stored in the
 * agents. A Memo for each agent and the step counter let thrifty agents skip part of this work on
 * some steps. init() has to succeed before agents are added, because it allocates their slots and
 * the mesh query.
 */
#include "platform/navigation/Crowd.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include <recastnavigation/DetourCommon.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

constexpr float kPi = 3.14159265f;
// One length, in polygons, for the corridors, the queued paths and the merge buffer, so a merged
// path cut to fit the buffer also fits the corridor.
constexpr int kMaxPathResult = 256;
constexpr int kPathQueueNodes = 4096;
constexpr int kCommonNodes = 512;
constexpr int kMaxItersPerUpdate = 100;
// The search stops at this many candidates in the order the grid yields them; the nearest are
// picked from those afterwards.
constexpr int kMaxNeighbourCandidates = 32;
// A dense grid larger than this many cells (agents scattered very far apart) is not built;
// the agents are then sorted into Detour's hashed grid instead.
constexpr long kMaxGridCells = 1L << 22;

// Inserts a candidate into a list kept sorted by distance, nearest first; an equal distance
// goes after those already there.
int addNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int nneis, int maxNeis) {
    dtCrowdNeighbour* nei = nullptr;
    if (!nneis) {
        nei = &neis[nneis];
    } else if (dist >= neis[nneis - 1].dist) {
        if (nneis >= maxNeis) return nneis;
        nei = &neis[nneis];
    } else {
        int i;
        for (i = 0; i < nneis; ++i)
            if (dist <= neis[i].dist) break;
        const int tgt = i + 1;
        // Entries from i on move up by one, and in a full list the farthest falls off the end.
        // With 6 of 6 entries and i = 2, tgt is 3 and n is min(4, 3) = 3.
        const int n = dtMin(nneis - i, maxNeis - tgt);
        if (n > 0) std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * size_t(n));
        nei = &neis[i];
    }
    std::memset(nei, 0, sizeof(dtCrowdNeighbour));
    nei->idx = idx;
    nei->dist = dist;
    return dtMin(nneis + 1, maxNeis);
}

// Keeps the `maxAgents` agents that waited longest, longest first.
template <typename Key>
int addToQueue(dtCrowdAgent* newag, dtCrowdAgent** agents, int nagents, int maxAgents, Key key) {
    int slot = 0;
    if (!nagents) {
        slot = nagents;
    } else if (key(newag) <= key(agents[nagents - 1])) {
        // A full queue turns away an agent that waited no longer than its last entry. Its waiting
        // time is not touched here, so it can compete again on a later step.
        if (nagents >= maxAgents) return nagents;
        slot = nagents;
    } else {
        int i;
        for (i = 0; i < nagents; ++i)
            if (key(newag) >= key(agents[i])) break;
        const int tgt = i + 1;
        const int n = dtMin(nagents - i, maxAgents - tgt);
        if (n > 0) std::memmove(&agents[tgt], &agents[i], sizeof(dtCrowdAgent*) * size_t(n));
        slot = i;
    }
    agents[slot] = newag;
    return dtMin(nagents + 1, maxAgents);
}

// Brings vel towards nvel by at most maxAcceleration * dt and then moves the position by the new
// velocity. With an acceleration of 8 and a dt of 0.1 the change is limited to 0.8, so a wanted
// change of 2 is scaled by 0.4. The mesh is not looked at here; the last stage of update() brings
// npos back to a reachable place.
void integrate(dtCrowdAgent* ag, float dt) {
    // The change of velocity is limited by the agent's acceleration.
    const float maxDelta = ag->params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag->nvel, ag->vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag->vel, ag->vel, dv);
    if (dtVlen(ag->vel) > 0.0001f)
        dtVmad(ag->npos, ag->npos, ag->vel, dt);
    else
        dtVset(ag->vel, 0, 0, 0);
}

// Gives the flat distance to the last corner, capped at range, if that corner is flagged as the
// end of the path, and the full range otherwise. update() divides the result by range to scale the
// speed: full speed while the end is farther off, half speed with 0.3 left of a range of 0.6, and
// none at the end itself.
float distanceToGoal(const dtCrowdAgent* ag, float range) {
    if (!ag->ncorners) return range;
    const bool endOfPath = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (endOfPath)
        return dtMin(dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]), range);
    return range;
}

// Heads for the next corner, bent towards the one after it so the turn starts early.
void smoothSteerDirection(const dtCrowdAgent* ag, float* dir) {
    if (!ag->ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const int ip0 = 0;
    // With a single corner both points are the same; the subtraction below then merely shortens
    // the vector, and normalizing it gives the straight direction.
    const int ip1 = dtMin(1, ag->ncorners - 1);
    const float* p0 = &ag->cornerVerts[ip0 * 3];
    const float* p1 = &ag->cornerVerts[ip1 * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag->npos);
    dtVsub(dir1, p1, ag->npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    // Takes half of len0 along the direction of the second corner off the way to the first. From
    // the origin, with corners at x 4, z 0 and x 4, z 3, dir1 is (0.8, 0.6) and the result (2.4,
    // -1.2) before normalizing, so the agent swings out to the side opposite the second corner and
    // takes the bend wide.
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

// Points flat at the first corner, or gives a zero vector without corners, which leaves the agent
// no desired movement of its own.
void straightSteerDirection(const dtCrowdAgent* ag, float* dir) {
    if (!ag->ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag->cornerVerts[0], ag->npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

// Holds for a target that is a place, whatever stage its planning is in, a failed one included.
// Without a target, or with a velocity set in its stead, there is no path to plan or steer along.
bool followsPath(const dtCrowdAgent* ag) {
    return ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Picks the velocity that best keeps clear of the neighbours (circles) and walls (segments)
// near an agent: Detour's adaptive sampling, worked out the same way (each candidate is
// scored with the same operations in the same order), with the neighbours scored four at a
// time.
class VelocitySampler {
  public:
    // Rounded up to whole groups of four this takes 8 lanes, which is what kLanes provides. A
    // limit above 8 needs a larger kLanes, or prepare() writes past the lane arrays.
    static constexpr int kMaxCircles = 6;
    static constexpr int kMaxSegments = 8;

    // Has to come before the obstacles of each agent are added, since those of the agent before
    // would otherwise still count.
    void reset() { ncircles_ = nsegments_ = 0; }
    void addCircle(const float* pos, float rad, const float* vel, const float* dvel) {
        // Circles beyond the limit are dropped. update() adds the neighbours nearest first, so the
        // nearest ones stay.
        if (ncircles_ >= kMaxCircles) return;
        Circle& c = circles_[ncircles_++];
        dtVcopy(c.p, pos);
        c.rad = rad;
        dtVcopy(c.vel, vel);
        dtVcopy(c.dvel, dvel);
    }
    void addSegment(const float* p, const float* q) {
        if (nsegments_ >= kMaxSegments) return;
        Segment& g = segments_[nsegments_++];
        dtVcopy(g.p, p);
        dtVcopy(g.q, q);
    }

    // Looks for the velocity with the lowest penalty: it scores a pattern of candidates around a
    // centre, moves the centre to the best one, halves the pattern and repeats this adaptiveDepth
    // times. The circles and segments must have been added already, because prepare() works out
    // their part first. vmax is the desired speed passed by update(), not the agent's top speed,
    // so slowing down near the goal also limits the candidates.
    void sampleAdaptive(const float* pos, float rad, float vmax, const float* vel,
                        const float* dvel, float* nvel, const dtObstacleAvoidanceParams& params) {
        prepare(pos, rad, dvel);
        params_ = params;
        invHorizTime_ = 1.0f / params_.horizTime;
        // A desired speed of 0 would divide by zero; a huge factor makes any departure from the
        // wanted velocity cost enormously instead.
        invVmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;
        dtVset(nvel, 0, 0, 0);

        // The pattern of candidates, turned to the desired velocity.
        float pat[(DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1) * 2];
        int npat = 0;
        // Both counts are held to the limits that pat is sized for: one centre point plus a full
        // set of divisions on each ring, two floats a point.
        const int nd = dtClamp(int(params_.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
        const int nr = dtClamp(int(params_.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
        const int depth = int(params_.adaptiveDepth);
        const float da = (1.0f / float(nd)) * kPi * 2;
        const float ca = cosf(da);
        const float sa = sinf(da);
        float ddir[6];
        dtVcopy(ddir, dvel);
        normalize2D(ddir);
        // The second direction lies half a division beside the first, and the rings take them in
        // turn, so their points are staggered. With 7 divisions the shift is about 25.7 degrees.
        rotate2D(ddir + 3, ddir, da * 0.5f);
        // The centre is a candidate too, which lets a round keep the velocity it started from.
        pat[npat * 2 + 0] = 0;
        pat[npat * 2 + 1] = 0;
        npat++;
        for (int j = 0; j < nr; ++j) {
            // Rings run from the outside in: 2 rings have the radii 1 and 0.5, later multiplied by
            // cr.
            const float r = float(nr - j) / float(nr);
            pat[npat * 2 + 0] = ddir[(j % 2) * 3] * r;
            pat[npat * 2 + 1] = ddir[(j % 2) * 3 + 2] * r;
            float* last1 = pat + npat * 2;
            float* last2 = last1;
            npat++;
            // Grows the ring from its first point in both directions, last1 turning one way and
            // last2 the other, so the sine and cosine are worked out just once. With 7 divisions i
            // takes 1, 3 and 5, which adds 6 points to the first.
            for (int i = 1; i < nd - 1; i += 2) {
                pat[npat * 2 + 0] = last1[0] * ca + last1[1] * sa;
                pat[npat * 2 + 1] = -last1[0] * sa + last1[1] * ca;
                pat[npat * 2 + 2] = last2[0] * ca - last2[1] * sa;
                pat[npat * 2 + 3] = last2[0] * sa + last2[1] * ca;
                last1 = pat + npat * 2;
                last2 = last1 + 2;
                npat += 2;
            }
            if ((nd & 1) == 0) {
                pat[npat * 2 + 2] = last2[0] * ca - last2[1] * sa;
                pat[npat * 2 + 3] = last2[0] * sa + last2[1] * ca;
                npat++;
            }
        }

        // The search starts at the desired velocity scaled by velBias, and the radius covers the
        // rest up to vmax. For a desired speed of 5 and a bias of 0.4 the centre has speed 2 and
        // the outer ring radius 3, so its foremost point is again full speed ahead.
        float cr = vmax * (1.0f - params_.velBias);
        float res[3];
        dtVset(res, dvel[0] * params_.velBias, 0, dvel[2] * params_.velBias);
        for (int k = 0; k < depth; ++k) {
            float minPenalty = FLT_MAX;
            float bvel[3];
            dtVset(bvel, 0, 0, 0);
            for (int i = 0; i < npat; ++i) {
                float vcand[3];
                vcand[0] = res[0] + pat[i * 2 + 0] * cr;
                vcand[1] = 0;
                vcand[2] = res[2] + pat[i * 2 + 1] * cr;
                // Candidates faster than the desired speed are left out; the small allowance keeps
                // one in that lies on the limit and is off by rounding.
                if (dtSqr(vcand[0]) + dtSqr(vcand[2]) > dtSqr(vmax + 0.001f)) continue;
                const float penalty = score(vcand, pos, vel, dvel, minPenalty);
                // The comparison has to be strict: score() hands back minPenalty itself for a
                // candidate that cannot win, and accepting an equal value would take a rejected
                // one.
                if (penalty < minPenalty) {
                    minPenalty = penalty;
                    dtVcopy(bvel, vcand);
                }
            }
            // If no candidate was accepted, bvel is still zero and the next round searches around
            // standing still.
            dtVcopy(res, bvel);
            // Halving refines the search: a radius of 3 shrinks to 1.5, 0.75, 0.375 and 0.1875
            // over five rounds.
            cr *= 0.5f;
        }
        dtVcopy(nvel, res);
    }

  private:
    // dp and np are filled in by prepare(): the unit direction to the neighbour, and a sideways
    // direction at right angles to it. Only x and z of np are set, as the scoring works seen from
    // above.
    struct Circle {
        float p[3], vel[3], dvel[3], rad, dp[3], np[3];
    };
    // touch is worked out by prepare() and makes score() treat the wall by its direction instead
    // of by a crossing time.
    struct Segment {
        float p[3], q[3];
        bool touch;
    };

    // A zero vector stays zero rather than being divided by its length, so an agent with no
    // desired velocity gets a pattern in which all points fall on the centre.
    static void normalize2D(float* v) {
        float d = dtMathSqrtf(v[0] * v[0] + v[2] * v[2]);
        if (d == 0) return;
        d = 1.0f / d;
        v[0] *= d;
        v[2] *= d;
    }
    // dest must not be the same array as v, because v[0] is read again after dest[0] has been
    // written.
    static void rotate2D(float* dest, const float* v, float ang) {
        const float c = cosf(ang);
        const float s = sinf(ang);
        dest[0] = v[0] * c - v[2] * s;
        dest[2] = v[0] * s + v[2] * c;
        dest[1] = v[1];
    }

    // Per neighbour: which side to pass it on, and what of the sweep test does not depend on
    // the candidate; lanes past the last neighbour never hit.
    void prepare(const float* pos, float rad, const float* dvel) {
        // Rounds up to whole groups of four for the vector loop: 5 neighbours take 8 lanes, and
        // the three spare ones are zeroed with live_ at 0.
        const int lanes = (ncircles_ + 3) & ~3;
        for (int i = 0; i < lanes; ++i) {
            if (i >= ncircles_) {
                dpx_[i] = dpz_[i] = npx_[i] = npz_[i] = 0.f;
                cvx_[i] = cvz_[i] = sx_[i] = sz_[i] = 0.f;
                c_[i] = 0.f;
                live_[i] = 0.f;
                continue;
            }
            Circle* cir = &circles_[i];
            const float orig[3] = {0, 0, 0};
            float dv[3];
            dtVsub(cir->dp, cir->p, pos);
            dtVnormalize(cir->dp);
            dtVsub(dv, cir->dvel, dvel);
            // The sign tells on which side the neighbour's desired velocity passes relative to the
            // agent's own; movement towards np costs more in score(). Two agents meeting head-on
            // both get an area of about 0, and the margin of 0.01 sends both into the first
            // branch. Their dp point opposite ways, so their np do as well, and they swerve to
            // different sides instead of blocking each other.
            const float a = dtTriArea2D(orig, cir->dp, dv);
            if (a < 0.01f) {
                cir->np[0] = -cir->dp[2];
                cir->np[2] = cir->dp[0];
            } else {
                cir->np[0] = cir->dp[2];
                cir->np[2] = -cir->dp[0];
            }
            dpx_[i] = cir->dp[0];
            dpz_[i] = cir->dp[2];
            npx_[i] = cir->np[0];
            npz_[i] = cir->np[2];
            cvx_[i] = cir->vel[0];
            cvz_[i] = cir->vel[2];
            float s[3];
            dtVsub(s, cir->p, pos);
            const float r = rad + cir->rad;
            sx_[i] = s[0];
            sz_[i] = s[2];
            // The squared distance less the squared sum of the radii: a distance of 2 with two
            // radii of 0.5 gives 4 - 1 = 3. A negative value means that the circles overlap now.
            c_[i] = dtVdot2D(s, s) - r * r;
            live_[i] = 1.f;
        }
        for (int i = 0; i < nsegments_; ++i) {
            Segment* seg = &segments_[i];
            // Touching is measured from the agent's centre, not from the edge of its circle.
            const float r = 0.01f;
            float t;
            seg->touch = dtDistancePtSegSqr2D(pos, seg->p, seg->q, t) < dtSqr(r);
        }
    }

    // Crosses the movement ap + u * t with the wall from bp to bq, seen from above. t has to lie
    // in 0 to 1, so a wall counts if the candidate velocity reaches it within one unit of time,
    // and s makes sure the crossing lies between the wall's ends. Nearly parallel lines leave
    // before the division by d.
    static bool isectRaySeg(const float* ap, const float* u, const float* bp, const float* bq,
                            float& t) {
        float v[3], w[3];
        dtVsub(v, bq, bp);
        dtVsub(w, ap, bp);
        float d = dtVperp2D(u, v);
        if (dtMathFabsf(d) < 1e-6f) return false;
        d = 1.0f / d;
        t = dtVperp2D(v, w) * d;
        if (t < 0 || t > 1) return false;
        const float s = dtVperp2D(u, w) * d;
        if (s < 0 || s > 1) return false;
        return true;
    }

    // The candidate's penalty, or minPenalty as soon as it cannot beat it.
    float score(const float* vcand, const float* pos, const float* vel, const float* dvel,
                float minPenalty) {
        // These two parts charge for straying from the desired and from the present velocity, as
        // shares of vmax. A candidate 1 away from the desired velocity costs 2 * 1 / 5 = 0.4 with
        // a weight of 2 and a vmax of 5.
        const float vpen = params_.weightDesVel * (dtVdist2D(vcand, dvel) * invVmax_);
        const float vcpen = params_.weightCurVel * (dtVdist2D(vcand, vel) * invVmax_);
        // The soonest hit that still lets the candidate beat the best so far.
        const float minPen = minPenalty - vpen - vcpen;
        // This is the impact penalty at the end of the method, weightToi / (0.1 + t / horizTime),
        // solved for t. With weightToi and horizTime at 2.5 and 5 left in minPen, the first hit
        // must come later than (0.5 - 0.1) * 2.5 = 1 for the candidate to win.
        const float tThreshold = (params_.weightToi / minPen - 0.1f) * params_.horizTime;
        // Without any hit tmin is horizTime, the best a candidate can get. If even that does not
        // pass the threshold, the obstacles need no test.
        if (tThreshold - params_.horizTime > -FLT_EPSILON) return minPenalty;

        // The soonest hit over all obstacles; any hit before tThreshold ends the scoring (the
        // order they are met in does not change that or the soonest).
        float tmin = params_.horizTime;
        float side = 0;
        alignas(16) float sides[kLanes];
        alignas(16) float hits[kLanes];
        const int lanes = (ncircles_ + 3) & ~3;
#if defined(__SSE2__)
        const __m128 two = _mm_set1_ps(2.f), half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps(),
                     one = _mm_set1_ps(1.f), eps = _mm_set1_ps(0.0001f),
                     horiz = _mm_set1_ps(params_.horizTime);
        // The relative velocity is twice the candidate less the agent's present velocity and less
        // the neighbour's. Doubling the change shares the avoiding between the two: each agent
        // makes about half the correction and counts on the other for the rest.
        const __m128 vx2 = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(vcand[0]), two), _mm_set1_ps(vel[0]));
        const __m128 vz2 = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(vcand[2]), two), _mm_set1_ps(vel[2]));
        // The aligned loads and stores need steps of whole fours and arrays that start on 16
        // bytes.
        for (int i = 0; i < lanes; i += 4) {
            const __m128 vabx = _mm_sub_ps(vx2, _mm_load_ps(&cvx_[i]));
            const __m128 vabz = _mm_sub_ps(vz2, _mm_load_ps(&cvz_[i]));
            const __m128 d0 = _mm_add_ps(_mm_mul_ps(_mm_load_ps(&dpx_[i]), vabx),
                                         _mm_mul_ps(_mm_load_ps(&dpz_[i]), vabz));
            const __m128 d1 = _mm_add_ps(_mm_mul_ps(_mm_load_ps(&npx_[i]), vabx),
                                         _mm_mul_ps(_mm_load_ps(&npz_[i]), vabz));
            // sa grows from a half as the agent closes in on the neighbour, and sb grows as it
            // moves towards np. The smaller one counts, so a side cost arises when both are above
            // zero.
            const __m128 sa = _mm_add_ps(_mm_mul_ps(d0, half), half);
            const __m128 sb = _mm_mul_ps(d1, two);
            // min(sa, sb) as sa < sb ? sa : sb, then clamped to [0, 1] as v < 0 ? 0 : v > 1 ? 1 :
            // v.
            const __m128 m = _mm_min_ps(sa, sb);
            const __m128 lo = _mm_cmplt_ps(m, zero), hi = _mm_cmpgt_ps(m, one);
            const __m128 clamped =
                _mm_or_ps(_mm_and_ps(lo, zero),
                          _mm_andnot_ps(lo, _mm_or_ps(_mm_and_ps(hi, one), _mm_andnot_ps(hi, m))));
            _mm_store_ps(&sides[i], clamped);
            // Sweep of the agent's circle against the neighbour's.
            const __m128 a = _mm_add_ps(_mm_mul_ps(vabx, vabx), _mm_mul_ps(vabz, vabz));
            const __m128 b = _mm_add_ps(_mm_mul_ps(vabx, _mm_load_ps(&sx_[i])),
                                        _mm_mul_ps(vabz, _mm_load_ps(&sz_[i])));
            // Discriminant of the quadratic for the times at which the two circles just touch.
            // With the neighbour 3 ahead, radii adding up to 1 and a closing speed of 2, a = 4, b
            // = 6 and c = 8; d = 36 - 32 = 4, and the first touch comes at (6 - 2) / 4 = 1.
            const __m128 d = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(a, _mm_load_ps(&c_[i])));
            const __m128 moving = _mm_cmpge_ps(a, eps);  // !(a < eps)
            const __m128 meets = _mm_cmpge_ps(d, zero);  // !(d < 0)
            // A lane without relative movement divides by zero here. The result does no harm,
            // because moving is false there and the lane is masked out below.
            const __m128 ia = _mm_div_ps(one, a);
            // Raising d to zero keeps the root from giving NaN in lanes where the circles miss
            // each other; meets discards those lanes.
            const __m128 rd = _mm_sqrt_ps(_mm_max_ps(d, zero));
            __m128 tlo = _mm_mul_ps(_mm_sub_ps(b, rd), ia);
            const __m128 thi = _mm_mul_ps(_mm_add_ps(b, rd), ia);
            // Overlapping already: avoid it more.
            const __m128 inside = _mm_and_ps(_mm_cmplt_ps(tlo, zero), _mm_cmpgt_ps(thi, zero));
            // In an overlap the first touch lies in the past, so tlo is negative. Half its size
            // serves as the hit time instead: -0.4 becomes 0.2, an early hit with a high penalty.
            tlo = _mm_or_ps(_mm_and_ps(inside, _mm_mul_ps(_mm_sub_ps(zero, tlo), half)),
                            _mm_andnot_ps(inside, tlo));
            // Demanding tlo >= 0 drops neighbours whose whole meeting lies in the past, and live_
            // drops the spare lanes.
            const __m128 valid = _mm_and_ps(
                _mm_and_ps(moving, meets),
                _mm_and_ps(_mm_cmpge_ps(tlo, zero), _mm_cmpneq_ps(_mm_load_ps(&live_[i]), zero)));
            // Lanes without a valid hit get the horizon, which means that nothing is hit.
            _mm_store_ps(&hits[i], _mm_or_ps(_mm_and_ps(valid, tlo), _mm_andnot_ps(valid, horiz)));
        }
#else
        // The same calculation one lane at a time, for builds without SSE2. Changes to the vector
        // loop have to be made here too, or agents would steer differently from one platform to
        // another.
        for (int i = 0; i < lanes; ++i) {
            float vabx = vcand[0] * 2 - vel[0] - cvx_[i];
            float vabz = vcand[2] * 2 - vel[2] - cvz_[i];
            sides[i] = dtClamp(dtMin((dpx_[i] * vabx + dpz_[i] * vabz) * 0.5f + 0.5f,
                                     (npx_[i] * vabx + npz_[i] * vabz) * 2),
                               0.0f, 1.0f);
            hits[i] = params_.horizTime;
            const float a = vabx * vabx + vabz * vabz;
            if (live_[i] == 0.f || a < 0.0001f) continue;
            const float b = vabx * sx_[i] + vabz * sz_[i];
            const float d = b * b - a * c_[i];
            if (d < 0.0f) continue;
            const float ia = 1.0f / a;
            const float rd = dtMathSqrtf(d);
            float htmin = (b - rd) * ia;
            const float htmax = (b + rd) * ia;
            if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;
            if (htmin >= 0.0f) hits[i] = htmin;
        }
#endif
        for (int i = 0; i < ncircles_; ++i) {
            side += sides[i];
            // tmin starts at the horizon, so a hit later than that does not count.
            if (hits[i] < tmin) tmin = hits[i];
        }
        if (tmin < tThreshold) return minPenalty;
        for (int i = 0; i < nsegments_; ++i) {
            const Segment* seg = &segments_[i];
            float htmin = 0;
            if (seg->touch) {
                // Right at the wall: only a velocity away from it is free.
                float sdir[3], snorm[3];
                dtVsub(sdir, seg->q, seg->p);
                snorm[0] = -sdir[2];
                snorm[2] = sdir[0];
                // snorm is the wall's direction turned by a quarter. A candidate with a negative
                // share along it leads off the wall and is free of it; the others, standing still
                // included, count as a hit at time 0, which costs 2.5 / 0.1 = 25 with the weights
                // set in init().
                if (dtVdot2D(snorm, vcand) < 0.0f) continue;
                htmin = 0.0f;
            } else if (!isectRaySeg(pos, vcand, seg->p, seg->q, htmin)) {
                continue;
            }
            // Walls ahead count for less.
            htmin *= 2.0f;
            if (htmin < tmin) {
                tmin = htmin;
                if (tmin < tThreshold) return minPenalty;
            }
        }
        // The side cost is an average, so it does not grow with the number of neighbours; without
        // any the division is left out.
        if (ncircles_) side /= float(ncircles_);
        const float spen = params_.weightSide * side;
        // The added 0.1 keeps the penalty finite for an immediate hit. With a weight of 2.5 it
        // ranges from 2.5 / 1.1, about 2.27, when nothing is hit within the horizon up to 25 for a
        // hit at time 0.
        const float tpen = params_.weightToi * (1.0f / (0.1f + tmin * invHorizTime_));
        return vpen + vcpen + spen + tpen;
    }

    // kMaxCircles rounded up to a multiple of four.
    static constexpr int kLanes = 8;
    Circle circles_[kMaxCircles];
    Segment segments_[kMaxSegments];
    int ncircles_ = 0, nsegments_ = 0;
    // Filled by prepare() and read by score(), one place for each neighbour. Keeping every
    // component in an array of its own lets one load fetch it for four neighbours, and these loads
    // rely on the alignment.
    alignas(16) float dpx_[kLanes], dpz_[kLanes], npx_[kLanes], npz_[kLanes], cvx_[kLanes],
        cvz_[kLanes], sx_[kLanes], sz_[kLanes], c_[kLanes], live_[kLanes];
    dtObstacleAvoidanceParams params_{};
    float invHorizTime_ = 0.f, invVmax_ = 0.f;
};

}  // namespace

// Gives Crowd a nested type to declare, while the sampler itself stays in the unnamed namespace.
struct Crowd::Sampler : VelocitySampler {};

// What the last corner search of an agent was based on. findCorners() keeps the old corners only
// while these values still match the corridor; cornersKnown is cleared when a target is set or
// dropped, when a queued search delivers and when the thrifty setting changes, which forces a new
// search.
struct Crowd::Memo {
    bool thrifty = false;
    // The corridor the corners were last found for.
    bool cornersKnown = false;
    dtPolyRef first = 0, last = 0;
    int npath = 0;
    float target[3] = {0.f, 0.f, 0.f};
    // The value of step_ at the last search, used to limit the age of the corners.
    unsigned cornersStep = 0;
};

// Defined here because Sampler and Memo are complete types at this point.
Crowd::Crowd() = default;

// The query comes from Detour's own allocator, so it has to go back through the matching function
// and not through delete.
Crowd::~Crowd() {
    dtFreeNavMeshQuery(navquery_);
}

// Allocates all that maxAgents agents need and returns true once everything is in place. After
// false the set-up may have stopped halfway, so the crowd must not be used.
bool Crowd::init(int maxAgents, float maxAgentRadius, dtNavMesh* nav) {
    // The grid stores agent numbers as unsigned short, and a larger crowd would not fit into it.
    if (maxAgents <= 0 || maxAgents > 0xffff || !nav) return false;
    maxAgents_ = maxAgents;
    maxAgentRadius_ = maxAgentRadius;
    // Larger than an agent: it is also used to find the mesh again for a lost agent.
    dtVset(placementHalfExtents_, maxAgentRadius_ * 2.0f, maxAgentRadius_ * 1.5f,
           maxAgentRadius_ * 2.0f);
    // With a largest radius of 0.6 a cell is 1.8 wide, so an agent's box of 1.2 touches at most
    // two cells in each direction, four in all. The limit of four items per agent in buildGrid()
    // rests on this. The radius must be above zero because of the division that follows.
    cellSize_ = maxAgentRadius * 3;
    invCellSize_ = 1.0f / cellSize_;

    sampler_ = std::make_unique<Sampler>();
    std::memset(avoidParams_, 0, sizeof(avoidParams_));
    // Every set starts with the same values, so any obstacleAvoidanceType in range works before
    // setObstacleAvoidanceParams() is called. gridSize plays no part in the adaptive sampling used
    // here.
    for (dtObstacleAvoidanceParams& p : avoidParams_) {
        p.velBias = 0.4f;
        p.weightDesVel = 2.0f;
        p.weightCurVel = 0.75f;
        p.weightSide = 0.75f;
        p.weightToi = 2.5f;
        p.horizTime = 2.5f;
        p.gridSize = 33;
        p.adaptiveDivs = 7;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 5;
    }
    pathResult_.assign(kMaxPathResult, 0);
    if (!pathq_.init(kMaxPathResult, kPathQueueNodes, nav)) return false;
    agents_.reset(new (std::nothrow) dtCrowdAgent[size_t(maxAgents)]);
    if (!agents_) return false;
    for (int i = 0; i < maxAgents; ++i) {
        // new leaves the plain fields of an agent unset, and addAgent() finds a free slot by this
        // flag.
        agents_[i].active = false;
        if (!agents_[i].corridor.init(kMaxPathResult)) return false;
    }
    active_.assign(size_t(maxAgents), nullptr);
    memo_.assign(size_t(maxAgents), Memo{});
    seen_.assign(size_t(maxAgents), 0u);
    // Corridor work is local: a small node pool does.
    navquery_ = dtAllocNavMeshQuery();
    if (!navquery_ || dtStatusFailed(navquery_->init(nav, kCommonNodes))) return false;
    return true;
}

// The block is copied, so the caller's need not stay alive. An index out of range is ignored.
void Crowd::setObstacleAvoidanceParams(int idx, const dtObstacleAvoidanceParams* params) {
    if (idx >= 0 && idx < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS)
        std::memcpy(&avoidParams_[idx], params, sizeof(dtObstacleAvoidanceParams));
}

const dtObstacleAvoidanceParams* Crowd::getObstacleAvoidanceParams(int idx) const {
    if (idx >= 0 && idx < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS) return &avoidParams_[idx];
    return nullptr;
}

const dtQueryFilter* Crowd::getFilter(int i) const {
    return i >= 0 && i < DT_CROWD_MAX_QUERY_FILTER_TYPE ? &filters_[i] : nullptr;
}

// A slot within range is returned whether or not an agent occupies it, so look at active before
// using the rest.
const dtCrowdAgent* Crowd::getAgent(int idx) const {
    if (idx < 0 || idx >= maxAgents_) return nullptr;
    return &agents_[idx];
}

// Copies the whole block without checking its contents. queryFilterType and obstacleAvoidanceType
// are used directly as array indices, and update() divides by the radius, so the first two must be
// in range and the radius above zero.
void Crowd::updateAgentParameters(int idx, const dtCrowdAgentParams* params) {
    if (idx < 0 || idx >= maxAgents_) return;
    std::memcpy(&agents_[idx].params, params, sizeof(dtCrowdAgentParams));
}

// Takes the first free slot, puts the agent on the nearest polygon and returns the slot number, or
// -1 when all slots are taken. An agent with no mesh nearby is still added, but in the INVALID
// state: it does not move, though others see it as a neighbour.
int Crowd::addAgent(const float* pos, const dtCrowdAgentParams* params) {
    int idx = -1;
    for (int i = 0; i < maxAgents_; ++i)
        if (!agents_[i].active) {
            idx = i;
            break;
        }
    if (idx == -1) return -1;
    dtCrowdAgent* ag = &agents_[idx];
    // The parameters have to be in place first, since the search below picks its filter by them.
    updateAgentParameters(idx, params);
    float nearest[3];
    dtPolyRef ref = 0;
    dtVcopy(nearest, pos);
    const dtStatus status = navquery_->findNearestPoly(
        pos, placementHalfExtents_, &filters_[ag->params.queryFilterType], &ref, nearest);
    // A search can also succeed without finding a polygon in the box; ref is 0 then too, and the
    // state set below covers both cases.
    if (dtStatusFailed(status)) {
        dtVcopy(nearest, pos);
        ref = 0;
    }
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, nearest);
    ag->desiredSpeed = 0;
    ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    ag->active = true;
    // A reused slot must not inherit the former agent's thrifty setting or remembered corners, so
    // setThrifty() has to be called after adding.
    memo_[size_t(idx)] = Memo{};
    return idx;
}

// Only the flag is cleared. The other agents keep their numbers, and this one may be handed out
// again by the next addAgent().
void Crowd::removeAgent(int idx) {
    if (idx >= 0 && idx < maxAgents_) agents_[idx].active = false;
}

// A thrifty agent keeps its corners for up to three steps after a search, and checks its corridor
// and looks for shortcuts on every fourth step.
void Crowd::setThrifty(int idx, bool thrifty) {
    if (idx < 0 || idx >= maxAgents_) return;
    Memo& m = memo_[size_t(idx)];
    // Setting the same value again must not throw away corners that still hold.
    if (m.thrifty == thrifty) return;
    m.thrifty = thrifty;
    m.cornersKnown = false;
}

// Records the request and returns; the planning starts in the next update(). A polygon of 0 is
// refused, and the earlier target then stays in force.
bool Crowd::requestMoveTarget(int idx, dtPolyRef ref, const float* pos) {
    if (idx < 0 || idx >= maxAgents_ || !ref) return false;
    setMoveTarget(idx, ref, pos, false);
    return true;
}

// A new target for an agent: asked for by its owner, or the same one asked again (replan)
// when its path went stale.
void Crowd::setMoveTarget(int idx, dtPolyRef ref, const float* pos, bool replan) {
    dtCrowdAgent* ag = &agents_[idx];
    ag->targetRef = ref;
    dtVcopy(ag->targetPos, pos);
    // Letting go of the handle abandons a search still queued for the earlier target, so its
    // result cannot be taken for the new one.
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = replan;
    ag->targetState = ag->targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
    memo_[size_t(idx)].cornersKnown = false;
}

bool Crowd::resetMoveTarget(int idx) {
    if (idx < 0 || idx >= maxAgents_) return false;
    dtCrowdAgent* ag = &agents_[idx];
    ag->targetRef = 0;
    dtVset(ag->targetPos, 0, 0, 0);
    // update() leaves dvel alone for an agent without a target, so the last desired velocity would
    // keep driving it if it were not cleared here.
    dtVset(ag->dvel, 0, 0, 0);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    memo_[size_t(idx)].cornersKnown = false;
    return true;
}

// Repairs agents whose own polygon, target polygon or corridor is no longer valid for their
// filter. Each of these sets replan, and setMoveTarget() then asks for the same target again. It
// runs before updateMoveRequest(), which handles the new requests in the same step.
void Crowd::checkPathValidity(dtCrowdAgent** agents, int nagents, float dt) {
    constexpr int kCheckLookahead = 10;
    constexpr float kTargetReplanDelay = 1.0f;
    for (int i = 0; i < nagents; ++i) {
        dtCrowdAgent* ag = agents[i];
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        // This clock serves two purposes: it delays the replanning near the end of a path, and it
        // ranks the agents that wait for the path queue.
        ag->targetReplanTime += dt;
        bool replan = false;
        const int idx = indexOf(ag);
        const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
        float agentPos[3];
        dtPolyRef agentRef = ag->corridor.getFirstPoly();
        dtVcopy(agentPos, ag->npos);
        if (!navquery_->isValidPolyRef(agentRef, filter)) {
            // The polygon under the agent is gone: put it back on the mesh near where it was.
            float nearest[3];
            dtVcopy(nearest, agentPos);
            agentRef = 0;
            navquery_->findNearestPoly(ag->npos, placementHalfExtents_, filter, &agentRef, nearest);
            dtVcopy(agentPos, nearest);
            if (!agentRef) {
                // With no polygon in reach the agent leaves the simulation: the stages that move
                // agents skip the INVALID state, and a step does not set it back to walking.
                ag->corridor.reset(0, agentPos);
                ag->partial = false;
                ag->boundary.reset();
                ag->state = DT_CROWDAGENT_STATE_INVALID;
                continue;
            }
            ag->corridor.fixPathStart(agentRef, agentPos);
            ag->boundary.reset();
            // The position has to follow onto the found polygon, because the new search starts
            // from it.
            dtVcopy(ag->npos, agentPos);
            replan = true;
        }
        if (!followsPath(ag)) continue;
        if (ag->targetState != DT_CROWDAGENT_TARGET_FAILED) {
            if (!navquery_->isValidPolyRef(ag->targetRef, filter)) {
                float nearest[3];
                dtVcopy(nearest, ag->targetPos);
                ag->targetRef = 0;
                navquery_->findNearestPoly(ag->targetPos, placementHalfExtents_, filter,
                                           &ag->targetRef, nearest);
                dtVcopy(ag->targetPos, nearest);
                replan = true;
            }
            // No mesh near the target either: the request is given up and the corridor cut down to
            // the agent's own polygon. The NONE state also keeps the replan at the end of the loop
            // from bringing the target back.
            if (!ag->targetRef) {
                ag->corridor.reset(agentRef, agentPos);
                ag->partial = false;
                ag->targetState = DT_CROWDAGENT_TARGET_NONE;
            }
        }
        // The mesh stays as it is under a crowd, so a thrifty agent checks its corridor every
        // fourth step only.
        const bool checkTurn = !memo_[size_t(idx)].thrifty || (step_ + unsigned(idx)) % 4 == 0;
        // Adding the agent's number to the step spreads the work: thrifty agents 0 to 3 each get a
        // different step out of four.
        if (checkTurn && !ag->corridor.isValid(kCheckLookahead, navquery_, filter)) replan = true;
        // The end of the path is near and it is not where the agent was sent: plan again.
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // Without the delay, an agent whose target cannot be reached would plan anew on each
            // step once it is near the end of its partial path. The clock returns to 0 whenever a
            // search has been concluded.
            if (ag->targetReplanTime > kTargetReplanDelay &&
                ag->corridor.getPathCount() < kCheckLookahead &&
                ag->corridor.getLastPoly() != ag->targetRef)
                replan = true;
        }
        // A FAILED target whose polygon is still known goes back to REQUESTING here, so a broken
        // corridor also gives it another try.
        if (replan && ag->targetState != DT_CROWDAGENT_TARGET_NONE)
            setMoveTarget(idx, ag->targetRef, ag->targetPos, true);
    }
}

// Carries targets through their states. REQUESTING becomes VALID at once if the short search
// arrives, and WAITING_FOR_QUEUE if not; up to 8 agents a step then hand a search to the queue and
// become WAITING_FOR_PATH, and a finished search ends in VALID or FAILED. In the meantime the
// agent already walks along its short path.
void Crowd::updateMoveRequest() {
    constexpr int kPathMaxAgents = 8;
    dtCrowdAgent* queue[kPathMaxAgents];
    int nqueue = 0;
    // New requests get a short search towards the goal at once; the rest of a long path is
    // planned by the queue.
    for (int i = 0; i < maxAgents_; ++i) {
        dtCrowdAgent* ag = &agents_[i];
        if (!ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID || !followsPath(ag)) continue;
        if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            const dtPolyRef* path = ag->corridor.getPath();
            const int npath = ag->corridor.getPathCount();
            constexpr int kMaxRes = 32;
            float reqPos[3];
            dtPolyRef reqPath[kMaxRes];
            int reqPathCount = 0;
            constexpr int kMaxIter = 20;
            const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
            navquery_->initSlicedFindPath(path[0], ag->targetRef, ag->npos, ag->targetPos, filter);
            // The cap on iterations, together with the 32 polygons of the result, keeps many
            // requests in one step affordable; near targets are often reached within it.
            navquery_->updateSlicedFindPath(kMaxIter, nullptr);
            dtStatus status = 0;
            if (ag->targetReplan)
                // Keep what can be kept of the current path.
                status = navquery_->finalizeSlicedFindPathPartial(path, npath, reqPath,
                                                                  &reqPathCount, kMaxRes);
            else
                status = navquery_->finalizeSlicedFindPath(reqPath, &reqPathCount, kMaxRes);
            if (!dtStatusFailed(status) && reqPathCount > 0) {
                if (reqPath[reqPathCount - 1] != ag->targetRef) {
                    // A partial path: aim at the nearest point of its last polygon.
                    status = navquery_->closestPointOnPoly(reqPath[reqPathCount - 1], ag->targetPos,
                                                           reqPos, nullptr);
                    if (dtStatusFailed(status)) reqPathCount = 0;
                } else {
                    dtVcopy(reqPos, ag->targetPos);
                }
            } else {
                reqPathCount = 0;
            }
            if (!reqPathCount) {
                // No path: start from where the agent stands.
                dtVcopy(reqPos, ag->npos);
                // One polygon makes a usable corridor, so the agent can wait for the queue without
                // a special case.
                reqPath[0] = path[0];
                reqPathCount = 1;
            }
            ag->corridor.setCorridor(reqPos, reqPath, reqPathCount);
            ag->boundary.reset();
            ag->partial = false;
            if (reqPath[reqPathCount - 1] == ag->targetRef) {
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
                ag->targetReplanTime = 0.0;
            } else {
                // The clock is not reset in this case. It decides the order in the queue below,
                // and an agent passed over in this step keeps its lead.
                ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
            }
        }
        // A separate test and not an else, so that an agent whose short search fell short just
        // above can enter the queue in the same step.
        if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
            nqueue = addToQueue(ag, queue, nqueue, kPathMaxAgents,
                                [](const dtCrowdAgent* a) { return a->targetReplanTime; });
    }
    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent* ag = queue[i];
        // The long search begins at the end of the short corridor and not at the agent, which may
        // walk on in the meantime; the two parts are joined when the result arrives.
        ag->targetPathqRef =
            pathq_.request(ag->corridor.getLastPoly(), ag->targetRef, ag->corridor.getTarget(),
                           ag->targetPos, &filters_[ag->params.queryFilterType]);
        // When the queue has no room the agent stays in WAITING_FOR_QUEUE and asks again on the
        // next step.
        if (ag->targetPathqRef != DT_PATHQ_INVALID)
            ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    // The iterations are a budget for the whole queue, not for each search, which bounds the
    // planning cost of a step.
    pathq_.update(kMaxItersPerUpdate);
    for (int i = 0; i < maxAgents_; ++i) {
        dtCrowdAgent* ag = &agents_[i];
        if (!ag->active || !followsPath(ag)) continue;
        if (ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;
        dtStatus status = pathq_.getRequestStatus(ag->targetPathqRef);
        if (dtStatusFailed(status)) {
            // The search failed: try again while the target is still on the mesh.
            ag->targetPathqRef = DT_PATHQ_INVALID;
            ag->targetState =
                ag->targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
            ag->targetReplanTime = 0.0;
        } else if (dtStatusSucceed(status)) {
            const dtPolyRef* path = ag->corridor.getPath();
            const int npath = ag->corridor.getPathCount();
            float targetPos[3];
            dtVcopy(targetPos, ag->targetPos);
            // One buffer shared by all agents in this loop; setCorridor() has to take its contents
            // before the next result is fetched.
            dtPolyRef* res = pathResult_.data();
            const int maxRes = int(pathResult_.size());
            bool valid = true;
            int nres = 0;
            status = pathq_.getPathResult(ag->targetPathqRef, res, &nres, maxRes);
            if (dtStatusFailed(status) || !nres) valid = false;
            ag->partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
            // The agent walked on while the path was planned: the planned part starts where
            // the current corridor ends.
            if (valid && path[npath - 1] != res[0]) valid = false;
            if (valid) {
                if (npath > 1) {
                    // The joining polygon is in both parts and counts once. A corridor A B C and a
                    // result C D E give npath - 1 = 2: the result moves to place 2, A B goes in
                    // front, and A B C D E comes out. What does not fit the buffer is cut off at
                    // the far end.
                    if ((npath - 1) + nres > maxRes) nres = maxRes - (npath - 1);
                    std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * size_t(nres));
                    std::memcpy(res, path, sizeof(dtPolyRef) * size_t(npath - 1));
                    nres += npath - 1;
                    // Drop steps that go straight back.
                    for (int j = 0; j < nres; ++j) {
                        if (j - 1 >= 0 && j + 1 < nres) {
                            if (res[j - 1] == res[j + 1]) {
                                std::memmove(res + (j - 1), res + (j + 1),
                                             sizeof(dtPolyRef) * size_t(nres - (j + 1)));
                                nres -= 2;
                                // Going back lets the loop test the polygons that the removal has
                                // just brought together. A B C B D becomes A B D when j is 2, and
                                // the loop goes on with j = 1.
                                j -= 2;
                            }
                        }
                    }
                }
                // A partial or shortened path ends elsewhere, and the corridor's target has to lie
                // in its last polygon. Only the local targetPos is moved; the agent keeps the
                // place it was really sent to.
                if (res[nres - 1] != ag->targetRef) {
                    float nearest[3];
                    status =
                        navquery_->closestPointOnPoly(res[nres - 1], targetPos, nearest, nullptr);
                    if (dtStatusSucceed(status))
                        dtVcopy(targetPos, nearest);
                    else
                        valid = false;
                }
            }
            if (valid) {
                ag->corridor.setCorridor(targetPos, res, nres);
                ag->boundary.reset();
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
            } else {
                // The short corridor is left as it is, and the agent still follows it, since
                // followsPath() holds for a failed target.
                ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
            }
            ag->targetReplanTime = 0.0;
            memo_[size_t(i)].cornersKnown = false;
        }
    }
}

// An agent with the flag becomes due for a better way through its corridor once 0.5 of time has
// added up. One agent a step gets it, the one that waited longest, so the cost stays level however
// many are due; the others keep their time and follow later.
void Crowd::updateTopologyOptimization(dtCrowdAgent** agents, int nagents, float dt) {
    if (!nagents) return;
    constexpr float kOptTimeThr = 0.5f;
    constexpr int kOptMaxAgents = 1;
    dtCrowdAgent* queue[kOptMaxAgents];
    int nqueue = 0;
    for (int i = 0; i < nagents; ++i) {
        dtCrowdAgent* ag = agents[i];
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || !followsPath(ag)) continue;
        if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) == 0) continue;
        ag->topologyOptTime += dt;
        if (ag->topologyOptTime >= kOptTimeThr)
            nqueue = addToQueue(ag, queue, nqueue, kOptMaxAgents,
                                [](const dtCrowdAgent* a) { return a->topologyOptTime; });
    }
    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent* ag = queue[i];
        ag->corridor.optimizePathTopology(navquery_, &filters_[ag->params.queryFilterType]);
        ag->topologyOptTime = 0;
    }
}

// Each agent goes into every cell its circle's box touches, in the order Detour's grid takes
// them (rows, then columns), and a query meets a cell's agents last-added first.
void Crowd::buildGrid(dtCrowdAgent** agents, int nagents) {
    // itemBox_ holds the range of cells of each agent, near_ its position and height in a compact
    // copy for getNeighbours(). Both are indexed by the place in the active list, not by the
    // agent's slot, and so are the items of the grid.
    itemBox_.resize(size_t(nagents) * 4);
    near_.resize(size_t(nagents) * 4);
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (int i = 0; i < nagents; ++i) {
        const float* p = agents[i]->npos;
        const float r = agents[i]->params.radius;
        float* o = &near_[size_t(i) * 4];
        dtVcopy(o, p);
        o[3] = agents[i]->params.height;
        int* b = &itemBox_[size_t(i) * 4];
        // Rounding down keeps the cells equally wide across the origin: -0.5 falls into cell -1,
        // where a plain cast would put it into cell 0 together with 0.5.
        b[0] = int(dtMathFloorf((p[0] - r) * invCellSize_));
        b[1] = int(dtMathFloorf((p[2] - r) * invCellSize_));
        b[2] = int(dtMathFloorf((p[0] + r) * invCellSize_));
        b[3] = int(dtMathFloorf((p[2] + r) * invCellSize_));
        x0 = std::min(x0, b[0]);
        y0 = std::min(y0, b[1]);
        x1 = std::max(x1, b[2]);
        y1 = std::max(y1, b[3]);
    }
    if (!nagents || long(x1 - x0 + 1) * long(y1 - y0 + 1) > kMaxGridCells) {
        // A width of 0 tells update() to use the hashed grid for this step.
        gw_ = gh_ = 0;
        if (nagents) x0 = y0 = 0;
    } else {
        gw_ = x1 - x0 + 1;
        gh_ = y1 - y0 + 1;
    }
    gx0_ = x0;
    gy0_ = y0;
    const size_t cells = size_t(gw_) * size_t(gh_);
    // Each count is stored one place higher, so that the running sum below makes cellStart_[c] the
    // first item of cell c and cellStart_[c + 1] its end. Counts of 2, 0 and 3 become 0, 2, 2, 5.
    cellStart_.assign(cells + 1, 0);
    if (!cells) return;
    // Detour's grid holds four items per agent of the crowd; later ones are dropped.
    const long pool = long(maxAgents_) * 4;
    long items = 0;
    for (int i = 0; i < nagents && items < pool; ++i) {
        const int* b = &itemBox_[size_t(i) * 4];
        for (int y = b[1]; y <= b[3] && items < pool; ++y)
            for (int x = b[0]; x <= b[2] && items < pool; ++x, ++items)
                ++cellStart_[size_t(y - gy0_) * size_t(gw_) + size_t(x - gx0_) + 1];
    }
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellItems_.resize(size_t(items));
    std::vector<int>& fill = fill_;
    // The next free place in each cell, starting at the cell's first item. cellStart_ itself has
    // to stay unchanged for the queries.
    fill.assign(cellStart_.begin(), cellStart_.end() - 1);
    items = 0;
    // This pass has to visit the cells in the same order and stop at the same limit as the
    // counting pass, or items would spill into the next cell.
    for (int i = 0; i < nagents && items < pool; ++i) {
        const int* b = &itemBox_[size_t(i) * 4];
        for (int y = b[1]; y <= b[3] && items < pool; ++y)
            for (int x = b[0]; x <= b[2] && items < pool; ++x, ++items)
                cellItems_[size_t(fill[size_t(y - gy0_) * size_t(gw_) + size_t(x - gx0_)]++)] =
                    static_cast<unsigned short>(i);
    }
}

// Collects the agents whose cells the box touches, each once, as places in the active list. The
// answer is rough, since a shared cell does not mean being in range; getNeighbours() tests the
// distance.
int Crowd::queryGrid(float minx, float miny, float maxx, float maxy, unsigned short* ids,
                     int maxIds) {
    // Cutting the box to the grid keeps the cell numbers valid; a box wholly outside leaves the
    // loops empty.
    const int iminx = std::max(int(dtMathFloorf(minx * invCellSize_)), gx0_);
    const int iminy = std::max(int(dtMathFloorf(miny * invCellSize_)), gy0_);
    const int imaxx = std::min(int(dtMathFloorf(maxx * invCellSize_)), gx0_ + gw_ - 1);
    const int imaxy = std::min(int(dtMathFloorf(maxy * invCellSize_)), gy0_ + gh_ - 1);
    // An agent in several cells is recognised by the number of the query that last saw it, so
    // seen_ needs no clearing between queries. When the counter wraps to 0, old marks could match
    // again, so they are wiped and counting restarts at 1.
    if (++queryStamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        queryStamp_ = 1;
    }
    int n = 0;
    for (int y = iminy; y <= imaxy; ++y) {
        const size_t row = size_t(y - gy0_) * size_t(gw_);
        for (int x = iminx; x <= imaxx; ++x) {
            const size_t c = row + size_t(x - gx0_);
            for (int k = cellStart_[c + 1] - 1; k >= cellStart_[c]; --k) {
                const unsigned short id = cellItems_[size_t(k)];
                if (seen_[id] == queryStamp_) continue;
                // When the list is full the rest is dropped, which in a dense crowd can include
                // near agents, as cells are not visited by distance.
                if (n >= maxIds) return n;
                seen_[id] = queryStamp_;
                ids[n++] = id;
            }
        }
    }
    return n;
}

// Fills result with the nearest agents in range, nearest first, and returns how many there are.
// self and the idx values are places in the active list, which update() turns into slots
// afterwards; dist is the squared distance, enough for sorting.
int Crowd::getNeighbours(const float* pos, float height, float range, int self,
                         dtCrowdNeighbour* result, int maxResult) {
    int n = 0;
    unsigned short ids[kMaxNeighbourCandidates];
    const int nids = queryGrid(pos[0] - range, pos[2] - range, pos[0] + range, pos[2] + range, ids,
                               kMaxNeighbourCandidates);
    for (int i = 0; i < nids; ++i) {
        if (ids[i] == self) continue;
        const float* o = &near_[size_t(ids[i]) * 4];  // position and height
        float diff[3];
        dtVsub(diff, pos, o);
        // Keeps agents on different floors apart: two agents 2 high ignore each other once their
        // positions differ by 2 or more in height.
        if (dtMathFabsf(diff[1]) >= (height + o[3]) / 2.0f) continue;
        diff[1] = 0;
        const float distSqr = dtVlenSqr(diff);
        if (distSqr > dtSqr(range)) continue;
        n = addNeighbour(ids[i], distSqr, result, n, maxResult);
    }
    return n;
}

// Fills in the corners the agent steers for, or keeps the earlier ones for a thrifty agent. They
// are kept if the corridor has the same ends, length and target, the search is less than four
// steps old, and the next corner is still out of reach.
void Crowd::findCorners(dtCrowdAgent* ag, int idx) {
    Memo& m = memo_[size_t(idx)];
    const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
    const dtPathCorridor& c = ag->corridor;
    if (m.thrifty && m.cornersKnown && ag->ncorners > 0 && m.first == c.getFirstPoly() &&
        m.last == c.getLastPoly() && m.npath == c.getPathCount() &&
        dtVequal(m.target, c.getTarget()) && step_ - m.cornersStep < 4) {
        // The corridor is the one the corners were found for: they hold while the agent is
        // still short of the next one.
        const float reach = dtMax(ag->params.radius, dtVlen(ag->vel) * 0.1f);
        // Reach is the radius or the way covered in 0.1 of time, whichever is more: a radius of
        // 0.4 and a speed of 5 give 0.5. Closer than that, the agent may be about to pass the
        // corner and needs new ones.
        if (dtVdist2DSqr(ag->npos, ag->cornerVerts) > dtSqr(reach)) return;
    }
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                            DT_CROWDAGENT_MAX_CORNERS, navquery_, filter);
    m.cornersKnown = true;
    m.first = c.getFirstPoly();
    m.last = c.getLastPoly();
    m.npath = c.getPathCount();
    dtVcopy(m.target, c.getTarget());
    m.cornersStep = step_;
}

// A stage finishes for all agents before the next begins, so the positions and velocities that
// agents read from their neighbours belong to the same moment and do not depend on the order of
// the slots.
void Crowd::update(float dt) {
    // The counter gives thrifty agents their turns and dates their corners, so it moves on before
    // any stage reads it.
    ++step_;
    int nagents = 0;
    for (int i = 0; i < maxAgents_; ++i)
        if (agents_[i].active) active_[size_t(nagents++)] = &agents_[i];
    dtCrowdAgent** agents = active_.data();

    checkPathValidity(agents, nagents, dt);
    updateMoveRequest();
    updateTopologyOptimization(agents, nagents, dt);

    buildGrid(agents, nagents);
    const bool flat = gw_ > 0 || nagents == 0;
    std::unique_ptr<dtProximityGrid, void (*)(dtProximityGrid*)> hashed(nullptr,
                                                                        dtFreeProximityGrid);
    if (!flat) {
        hashed.reset(dtAllocProximityGrid());
        // Without a grid the step ends here: targets and paths have been dealt with, but no agent
        // moves.
        if (!hashed || !hashed->init(maxAgents_ * 4, cellSize_)) return;
        for (int i = 0; i < nagents; ++i) {
            const float* p = agents[i]->npos;
            const float r = agents[i]->params.radius;
            hashed->addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
        }
    }

    // Walls and neighbours near each agent.
    for (int i = 0; i < nagents; ++i) {
        dtCrowdAgent* ag = agents[i];
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
        // The walls are looked up again once the agent walked a quarter of its range away.
        const float updateThr = ag->params.collisionQueryRange * 0.25f;
        if (dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > dtSqr(updateThr) ||
            !ag->boundary.isValid(navquery_, filter))
            ag->boundary.update(ag->corridor.getFirstPoly(), ag->npos,
                                ag->params.collisionQueryRange, navquery_, filter);
        if (flat) {
            ag->nneis = getNeighbours(ag->npos, ag->params.height, ag->params.collisionQueryRange,
                                      i, ag->neis, DT_CROWDAGENT_MAX_NEIGHBOURS);
        } else {
            // The same tests as in getNeighbours(). Keep the two alike, or the choice of
            // neighbours would depend on how far the crowd is spread out.
            const float range = ag->params.collisionQueryRange;
            unsigned short ids[kMaxNeighbourCandidates];
            const int nids =
                hashed->queryItems(ag->npos[0] - range, ag->npos[2] - range, ag->npos[0] + range,
                                   ag->npos[2] + range, ids, kMaxNeighbourCandidates);
            int n = 0;
            for (int k = 0; k < nids; ++k) {
                const dtCrowdAgent* o = agents[ids[k]];
                if (o == ag) continue;
                float diff[3];
                dtVsub(diff, ag->npos, o->npos);
                if (dtMathFabsf(diff[1]) >= (ag->params.height + o->params.height) / 2.0f) continue;
                diff[1] = 0;
                const float distSqr = dtVlenSqr(diff);
                if (distSqr > dtSqr(range)) continue;
                n = addNeighbour(ids[k], distSqr, ag->neis, n, DT_CROWDAGENT_MAX_NEIGHBOURS);
            }
            ag->nneis = n;
        }
        // Turns places in the active list into agent slots, because the later stages look
        // neighbours up in agents_. With slots 0 and 2 in use, place 1 becomes slot 2.
        for (int j = 0; j < ag->nneis; j++) ag->neis[j].idx = indexOf(agents[ag->neis[j].idx]);
    }

    // The next corners to steer for, and a shorter way through the corridor where one shows.
    for (int i = 0; i < nagents; ++i) {
        dtCrowdAgent* ag = agents[i];
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || !followsPath(ag)) continue;
        const int idx = indexOf(ag);
        findCorners(ag, idx);
        const Memo& m = memo_[size_t(idx)];
        const bool visTurn = !m.thrifty || (step_ + unsigned(idx)) % 4 == 0;
        if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag->ncorners > 0 && visTurn) {
            // Looks towards the second corner where there is one, so that a clear line of sight
            // can cut off the first.
            const float* target = &ag->cornerVerts[dtMin(1, ag->ncorners - 1) * 3];
            ag->corridor.optimizePathVisibility(target, ag->params.pathOptimizationRange, navquery_,
                                                &filters_[ag->params.queryFilterType]);
        }
    }

    // Desired velocities.
    for (int i = 0; i < nagents; ++i) {
        dtCrowdAgent* ag = agents[i];
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (ag->targetState == DT_CROWDAGENT_TARGET_NONE) continue;
        float dvel[3] = {0, 0, 0};
        if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            // In this state targetPos holds a velocity and not a place.
            dtVcopy(dvel, ag->targetPos);
            ag->desiredSpeed = dtVlen(ag->targetPos);
        } else {
            if (ag->params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
                smoothSteerDirection(ag, dvel);
            else
                straightSteerDirection(ag, dvel);
            // Slow down near the end of the path.
            const float slowDownRadius = ag->params.radius * 2;
            const float speedScale = distanceToGoal(ag, slowDownRadius) / slowDownRadius;
            ag->desiredSpeed = ag->params.maxSpeed;
            dtVscale(dvel, dvel, ag->desiredSpeed * speedScale);
        }
        if (ag->params.updateFlags & DT_CROWD_SEPARATION) {
            const float separationDist = ag->params.collisionQueryRange;
            const float invSeparationDist = 1.0f / separationDist;
            const float separationWeight = ag->params.separationWeight;
            float w = 0;
            float disp[3] = {0, 0, 0};
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent* nei = &agents_[ag->neis[j].idx];
                float diff[3];
                dtVsub(diff, ag->npos, nei->npos);
                diff[1] = 0;
                const float distSqr = dtVlenSqr(diff);
                // Dividing by a distance of almost nothing would give a huge push; agents that
                // close are parted by the overlap stage.
                if (distSqr < 0.00001f) continue;
                if (distSqr > dtSqr(separationDist)) continue;
                const float dist = dtMathSqrtf(distSqr);
                // The push fades from the full separationWeight close by to nothing at the edge of
                // the range; at half the range 1 - 0.25 = 0.75 of it is left. The division by dist
                // in the next line turns diff into a unit direction.
                const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
                dtVmad(disp, disp, diff, weight / dist);
                w += 1.0f;
            }
            if (w > 0.0001f) {
                dtVmad(dvel, dvel, disp, 1.0f / w);
                // No faster than the desired speed.
                const float speedSqr = dtVlenSqr(dvel);
                const float desiredSqr = dtSqr(ag->desiredSpeed);
                if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
            }
        }
        dtVcopy(ag->dvel, dvel);
    }

    // Velocities that keep clear of neighbours and walls.
    for (int i = 0; i < nagents; ++i) {
        dtCrowdAgent* ag = agents[i];
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (!(ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
            dtVcopy(ag->nvel, ag->dvel);
            continue;
        }
        sampler_->reset();
        for (int j = 0; j < ag->nneis; ++j) {
            const dtCrowdAgent* nei = &agents_[ag->neis[j].idx];
            sampler_->addCircle(nei->npos, nei->params.radius, nei->vel, nei->dvel);
        }
        for (int j = 0; j < ag->boundary.getSegmentCount(); ++j) {
            const float* s = ag->boundary.getSegment(j);
            // A negative area means that the agent stands on the other side of the wall's
            // direction, so the wall does not bound its movement.
            if (dtTriArea2D(ag->npos, s, s + 3) < 0.0f) continue;
            sampler_->addSegment(s, s + 3);
        }
        const dtObstacleAvoidanceParams* params = &avoidParams_[ag->params.obstacleAvoidanceType];
        sampler_->sampleAdaptive(ag->npos, ag->params.radius, ag->desiredSpeed, ag->vel, ag->dvel,
                                 ag->nvel, *params);
    }

    // This needs a loop of its own: the sampling above reads the neighbours' positions and
    // velocities, and integrate() changes both.
    for (int i = 0; i < nagents; ++i) {
        dtCrowdAgent* ag = agents[i];
        if (ag->state == DT_CROWDAGENT_STATE_WALKING) integrate(ag, dt);
    }

    // Push overlapping agents apart.
    constexpr float kCollisionResolveFactor = 0.7f;
    // Parting two agents can push one into a third, so the pushes are worked out again from the
    // new positions, four times. The neighbour lists are not renewed in between.
    for (int iter = 0; iter < 4; ++iter) {
        for (int i = 0; i < nagents; ++i) {
            dtCrowdAgent* ag = agents[i];
            const int idx0 = indexOf(ag);
            if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
            dtVset(ag->disp, 0, 0, 0);
            float w = 0;
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent* nei = &agents_[ag->neis[j].idx];
                const int idx1 = indexOf(nei);
                float diff[3];
                dtVsub(diff, ag->npos, nei->npos);
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                if (dist > dtSqr(ag->params.radius + nei->params.radius)) continue;
                dist = dtMathSqrtf(dist);
                float pen = (ag->params.radius + nei->params.radius) - dist;
                // Here diff has no usable direction, so the desired velocity turned by a quarter
                // takes its place. Comparing the slot numbers gives the two agents opposite turns,
                // which parts them even if both want to go the same way.
                if (dist < 0.0001f) {
                    // On top of each other: part in different directions.
                    if (idx0 > idx1)
                        dtVset(diff, -ag->dvel[2], 0, ag->dvel[0]);
                    else
                        dtVset(diff, ag->dvel[2], 0, -ag->dvel[0]);
                    pen = 0.01f;
                } else {
                    // Each agent takes half the overlap, eased by the factor. Two radii of 0.5 at
                    // a distance of 0.8 overlap by 0.2, so each moves 0.2 * 0.5 * 0.7 = 0.07; the
                    // 1 / dist makes up for the length of diff.
                    pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                dtVmad(ag->disp, ag->disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f) {
                const float iw = 1.0f / w;
                dtVscale(ag->disp, ag->disp, iw);
            }
        }
        // The pushes are applied after all of them are known; moving agents within the loop above
        // would make the result depend on their order.
        for (int i = 0; i < nagents; ++i) {
            dtCrowdAgent* ag = agents[i];
            if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
            dtVadd(ag->npos, ag->npos, ag->disp);
        }
    }

    // This comes last because integration and the pushes change npos without regard to the mesh.
    // Each step therefore ends with the walking agents at their corridor's position.
    for (int i = 0; i < nagents; ++i) {
        dtCrowdAgent* ag = agents[i];
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        // Slide along the mesh and keep the reachable position.
        ag->corridor.movePosition(ag->npos, navquery_, &filters_[ag->params.queryFilterType]);
        dtVcopy(ag->npos, ag->corridor.getPos());
        // With no path the corridor shrinks to the polygon under the agent.
        if (!followsPath(ag)) {
            ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
            ag->partial = false;
        }
    }
}

}  // namespace eng
