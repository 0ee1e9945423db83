/*
 * Finds where a segment first enters a box, sphere or capsule by solving the intersection
 * directly. raycastShape moves the segment into the shape's local space, picks the solver by
 * Bullet shape type and turns the resulting normal back to world space. The direction is left
 * unnormalized, so each solver's t is already the fraction along from..to. The solvers share one
 * contract: a start inside, a zero-length segment or an entry beyond the limit is a miss, and the
 * outputs are written only on a hit.
 */
#include "platform/physics/ShapeRaycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::detail {

namespace {

// First entry of o + t d (t in [0, limit]) into a box of half size h at the origin.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& h, float limit, float& t,
            btVector3& n) {
    // The ray is inside the box while it is between both faces on every axis, so the latest entry
    // and the earliest exit bound the overlap. With half size 1, o.x = -3 and d.x = 4, the x faces
    // are crossed at 0.5 and 1, giving an entry at 0.5 with normal -x.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0.f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            // A ray parallel to these faces never crosses them: it misses if it starts outside
            // them, and otherwise this axis sets no bound.
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        float s = -1.f;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.f;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = s;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    // A negative entry means the start is inside the box or already past it.
    if (axis < 0 || enter < 0.f || enter > limit) return false;
    t = enter;
    n = btVector3(0, 0, 0);
    n[axis] = side;
    return true;
}

// First entry into a sphere of radius r around c.
bool raySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float limit,
               float& t, btVector3& n) {
    btVector3 oc = o - c;
    float a = d.dot(d);
    float b = oc.dot(d);
    float k = oc.dot(oc) - r * r;
    if (k < 0.f || a <= 0.f) return false;  // starts inside
    float disc = b * b - a * k;
    if (disc < 0.f) return false;
    // The smaller root is the entry point. For radius 1 at the origin, o = (-3,0,0) and d =
    // (4,0,0): a = 16, b = -12, k = 8, disc = 16, so t = (12 - 4) / 16 = 0.5.
    float hitT = (-b - std::sqrt(disc)) / a;
    if (hitT < 0.f || hitT > limit) return false;
    t = hitT;
    n = (oc + d * hitT) / r;
    return true;
}

// First entry into a capsule along axis k: a cylinder of half height hh and two caps.
bool rayCapsule(const btVector3& o, const btVector3& d, int k, float r, float hh, float limit,
                float& t, btVector3& n) {
    // Starting inside never hits.
    btVector3 core(0, 0, 0);
    // Nearest point of the capsule's core segment; a start closer to it than r is inside.
    core[k] = std::clamp(float(o[k]), -hh, hh);
    if ((o - core).length2() < r * r) return false;
    bool any = false;
    float best = limit;
    btVector3 bestN;
    btVector3 o2 = o, d2 = d;
    // Dropping the axis component reduces the cylinder to a circle test in the plane across it.
    o2[k] = 0.f;
    d2[k] = 0.f;
    float a = d2.dot(d2);
    if (a > 1e-12f) {
        float b = o2.dot(d2);
        float c = o2.dot(o2) - r * r;
        float disc = b * b - a * c;
        if (disc >= 0.f) {
            float ct = (-b - std::sqrt(disc)) / a;
            float along = o[k] + d[k] * ct;
            // A hit on the endless cylinder counts only between the cap centres; beyond them the
            // spheres decide.
            if (ct >= 0.f && ct <= best && along >= -hh && along <= hh) {
                best = ct;
                bestN = (o2 + d2 * ct) / r;
                any = true;
            }
        }
    }
    for (float end : {-hh, hh}) {
        btVector3 c(0, 0, 0);
        c[k] = end;
        float st;
        btVector3 sn;
        // Passing best as the limit means a cap replaces the current hit only when it is no
        // farther away.
        if (raySphere(o, d, c, r, best, st, sn)) {
            best = st;
            bestN = sn;
            any = true;
        }
    }
    if (!any) return false;
    t = best;
    n = bestN;
    return true;
}

}  // namespace

bool raycastShape(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
                  const btVector3& to, float maxFraction, ShapeRayHit& hit, bool& handled) {
    handled = true;
    btTransform inv = world.inverse();
    btVector3 o = inv(from);
    btVector3 d = inv.getBasis() * (to - from);
    float t = 0.f;
    btVector3 n;
    bool got = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            got = rayBox(o, d, box.getHalfExtentsWithMargin(), maxFraction, t, n);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto& sphere = static_cast<const btSphereShape&>(shape);
            got = raySphere(o, d, btVector3(0, 0, 0), sphere.getRadius(), maxFraction, t, n);
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            got = rayCapsule(o, d, cap.getUpAxis(), cap.getRadius(), cap.getHalfHeight(),
                             maxFraction, t, n);
            break;
        }
        default:
            // The false result here means untested rather than missed, so the caller must look at
            // handled.
            handled = false;
            return false;
    }
    if (!got) return false;
    hit.fraction = t;
    hit.normal = (world.getBasis() * n).normalized();
    return true;
}

}  // namespace eng::detail
