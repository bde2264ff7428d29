/*
 * Answers overlap and ray questions for oriented boxes and capsules already placed in world space,
 * with a sphere given as a capsule whose ends coincide. Box tests move points or directions into
 * the box's own axes, where it becomes a simple range per axis; capsule tests work on the distance
 * to the centre segment and compare it with the radius. Overlaps count exact contact as touching.
 * The ray tests need a unit direction and report no hit when the origin is inside the shape.
 */
#include "engine/physics/ShapeTests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Serves as a threshold for squared segment lengths and direction components, and as padding in
// the box against box test.
constexpr float kParallelEpsilon = 1e-6f;

// Closest points between segments p1q1 and p2q2; returns the squared distance.
float SegmentSegmentDistanceSq(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    glm::vec3 d1 = q1 - p1;
    glm::vec3 d2 = q2 - p2;
    glm::vec3 r = p1 - p2;
    float a = glm::dot(d1, d1);
    float e = glm::dot(d2, d2);
    float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    // Both segments are points, so only the distance between them is left. The cases below each
    // divide by a squared length, and these checks keep the zero ones out.
    if (a <= kParallelEpsilon && e <= kParallelEpsilon) {
        return glm::dot(r, r);
    }
    if (a <= kParallelEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kParallelEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            // Zero for parallel segments, where s may start anywhere and 0 is taken. For
            // (0,0,0)-(2,0,0) and (1,1,0)-(1,3,0), denom is 16 and s is 0.5, but t comes out as
            // -0.5. It is clamped to 0 and s is solved again for that end, giving 0.5 and a
            // squared distance of 1.
            float denom = a * e - b * b;
            s = denom != 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

// The axes are unit length and perpendicular, so three dot products undo the rotation, and the box
// then spans -half to half.
glm::vec3 ToLocal(const WorldBox &box, glm::vec3 p) {
    glm::vec3 d = p - box.center;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

// Inside the box every component clamps to 0. For the point (3, 2, 0) and half (1, 1, 1), the
// excess is (2, 1, 0) and the result 5.
float PointBoxDistanceSq(glm::vec3 local, glm::vec3 half) {
    glm::vec3 outside = glm::max(glm::abs(local) - half, glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

// Whether the segment stays farther than `radius` from the box on one of the
// box's axes. The margin covers the rounding of points sampled along it.
bool IsClearOfBox(glm::vec3 la, glm::vec3 lb, glm::vec3 half, float radius) {
    for (int i = 0; i < 3; ++i) {
        const float lo = std::min(la[i], lb[i]);
        const float hi = std::max(la[i], lb[i]);
        const float margin = 1e-3f * (1.0f + std::abs(radius) + half[i] + std::max(std::abs(lo), std::abs(hi)));
        const float reach = half[i] + std::abs(radius) + margin;
        if (lo > reach || hi < -reach)
            return true;
    }
    // False settles nothing: a segment can pass near a corner, within range on each axis, and
    // still be too far away.
    return false;
}

} // namespace

bool Aabb::Overlaps(const Aabb &other) const {
    // Inclusive like the shape tests, so shapes that just touch are not rejected by their bounds.
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
}

Aabb BoundsOf(const WorldBox &box) {
    // Adds up how far each box axis reaches along each world axis. Half (2, 1, 1) turned 45
    // degrees about z reaches 0.707 * 2 + 0.707 * 1, about 2.12, along x.
    glm::vec3 extent =
        glm::abs(box.axis[0]) * box.half.x + glm::abs(box.axis[1]) * box.half.y + glm::abs(box.axis[2]) * box.half.z;
    return {box.center - extent, box.center + extent};
}

Aabb BoundsOf(const WorldCapsule &capsule) {
    glm::vec3 r(capsule.radius);
    return {glm::min(capsule.a, capsule.b) - r, glm::max(capsule.a, capsule.b) + r};
}

bool Overlap(const WorldCapsule &a, const WorldCapsule &b) {
    float reach = a.radius + b.radius;
    return SegmentSegmentDistanceSq(a.a, a.b, b.a, b.b) <= reach * reach;
}

bool Overlap(const WorldCapsule &capsule, const WorldBox &box) {
    glm::vec3 la = ToLocal(box, capsule.a);
    glm::vec3 lb = ToLocal(box, capsule.b);
    const float reachSq = capsule.radius * capsule.radius;
    // Cases the search below would only confirm, answered without it.
    const float atA = PointBoxDistanceSq(la, box.half);
    const float atB = PointBoxDistanceSq(lb, box.half);
    if (la == lb)
        return atA <= reachSq;
    if (std::isfinite(atA + atB) && (atA <= reachSq || atB <= reachSq))
        return true;
    if (IsClearOfBox(la, lb, box.half, capsule.radius))
        return false;
    // The distance to a convex set along a segment is convex: a ternary search finds its minimum.
    float lo = 0.0f;
    float hi = 1.0f;
    // Each round keeps two thirds of the range, so 40 rounds leave about 1e-7 of it, close to
    // float precision. When d1 equals d2 a minimum lies between the two points, so either side may
    // be cut.
    for (int i = 0; i < 40; ++i) {
        float m1 = lo + (hi - lo) / 3.0f;
        float m2 = hi - (hi - lo) / 3.0f;
        float d1 = PointBoxDistanceSq(la + (lb - la) * m1, box.half);
        float d2 = PointBoxDistanceSq(la + (lb - la) * m2, box.half);
        if (d1 < d2) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    float t = (lo + hi) * 0.5f;
    // The end points are included because the midpoint of the search only approaches 0 and 1.
    float best = std::min({PointBoxDistanceSq(la + (lb - la) * t, box.half), atA, atB});
    return best <= reachSq;
}

bool Overlap(const WorldBox &a, const WorldBox &b) {
    // Separating axis test over the 15 axes of two oriented boxes.
    float rot[3][3];
    float absRot[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rot[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // The padding matters when edges are nearly parallel: their cross product is then
            // almost zero, and rounding alone could otherwise pass for a separating axis.
            absRot[i][j] = std::abs(rot[i][j]) + kParallelEpsilon;
        }
    }
    glm::vec3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const float ha[3] = {a.half.x, a.half.y, a.half.z};
    const float hb[3] = {b.half.x, b.half.y, b.half.z};
    // The face axes of a. Two aligned boxes with half 0.5 and centres 2 apart give 2 > 1 and are
    // separate; at distance 1 they count as touching.
    for (int i = 0; i < 3; ++i) {
        float rb = hb[0] * absRot[i][0] + hb[1] * absRot[i][1] + hb[2] * absRot[i][2];
        if (std::abs(t[i]) > ha[i] + rb) {
            return false;
        }
    }
    // The face axes of b. The centre offset is already in a's frame, so a column of rot projects
    // it onto b's axis.
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * absRot[0][j] + ha[1] * absRot[1][j] + ha[2] * absRot[2][j];
        float proj = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
        if (std::abs(proj) > ra + hb[j]) {
            return false;
        }
    }
    // The nine cross products of an edge of a with an edge of b, which catch boxes separated only
    // edge to edge. The axes are not normalised, since both sides of the comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            float ra = ha[i1] * absRot[i2][j] + ha[i2] * absRot[i1][j];
            float rb = hb[j1] * absRot[i][j2] + hb[j2] * absRot[i][j1];
            float proj = t[i2] * rot[i1][j] - t[i1] * rot[i2][j];
            if (std::abs(proj) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

std::optional<RayHitLocal> Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, const WorldCapsule &capsule) {
    float r2 = capsule.radius * capsule.radius;
    glm::vec3 ba = capsule.b - capsule.a;
    float baba = glm::dot(ba, ba);
    auto closestOnAxis = [&](glm::vec3 p) {
        if (baba <= kParallelEpsilon) {
            return capsule.a;
        }
        return capsule.a + ba * std::clamp(glm::dot(p - capsule.a, ba) / baba, 0.0f, 1.0f);
    };
    glm::vec3 fromAxis = origin - closestOnAxis(origin);
    if (glm::dot(fromAxis, fromAxis) <= r2) {
        return std::nullopt;
    }
    // Gives the nearer crossing, or a negative value for a miss. As the origin is already known to
    // be outside, a sphere behind the ray also comes out negative.
    auto sphereHit = [&](glm::vec3 centre) -> float {
        glm::vec3 oc = origin - centre;
        float b = glm::dot(dir, oc);
        float h = b * b - (glm::dot(oc, oc) - r2);
        return h >= 0.0f ? -b - std::sqrt(h) : -1.0f;
    };
    float t = -1.0f;
    if (baba <= kParallelEpsilon) {
        t = sphereHit(capsule.a);
    } else {
        glm::vec3 oa = origin - capsule.a;
        float bard = glm::dot(ba, dir);
        float baoa = glm::dot(ba, oa);
        // Coefficients of the ray against the endless cylinder around the axis, scaled by baba to
        // avoid a square root. The first one nears 0 when the ray runs along the axis, and then
        // only the caps can be hit.
        float a = baba - bard * bard;
        float b = baba * glm::dot(dir, oa) - baoa * bard;
        float c = baba * glm::dot(oa, oa) - baoa * baoa - r2 * baba;
        float h = b * b - a * c;
        if (a > kParallelEpsilon && h >= 0.0f) {
            float tb = (-b - std::sqrt(h)) / a;
            float y = baoa + tb * bard;
            // Accepts the cylinder hit only between the two ends. For the axis (0,0,0)-(0,2,0),
            // radius 0.5 and a ray from (-3,1,0) along x, tb is (12 - 2) / 4 = 2.5 and y is 2,
            // within 0..4, so the side is hit at distance 2.5.
            if (y > 0.0f && y < baba) {
                t = tb;
            }
        }
        if (t < 0.0f) {
            float ta = sphereHit(capsule.a);
            float tc = sphereHit(capsule.b);
            // Takes the nearer cap in front of the origin. If both are negative, t stays negative
            // and is refused below.
            if (ta >= 0.0f && (tc < 0.0f || ta < tc)) {
                t = ta;
            } else {
                t = tc;
            }
        }
    }
    if (t < 0.0f || t > maxDistance) {
        return std::nullopt;
    }
    glm::vec3 point = origin + dir * t;
    glm::vec3 normal = point - closestOnAxis(point);
    float length = glm::length(normal);
    // A hit exactly on the axis, possible with a zero radius, has no outward direction, so the
    // normal faces back along the ray.
    return RayHitLocal{t, length > 0.0f ? normal / length : -dir};
}

std::optional<RayHitLocal> Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, const WorldBox &box) {
    glm::vec3 lo = ToLocal(box, origin);
    glm::vec3 ld{glm::dot(dir, box.axis[0]), glm::dot(dir, box.axis[1]), glm::dot(dir, box.axis[2])};
    const float half[3] = {box.half.x, box.half.y, box.half.z};
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces either misses for good or is not limited by them;
        // dividing would give infinities or NaN.
        if (std::abs(ld[i]) < kParallelEpsilon) {
            if (std::abs(lo[i]) > half[i]) {
                return std::nullopt;
            }
            continue;
        }
        float t1 = (-half[i] - lo[i]) / ld[i];
        float t2 = (half[i] - lo[i]) / ld[i];
        // Moving in the positive direction, the ray enters through the negative face, so the
        // normal is negative; the swap marks the opposite case. With half 1, a local start of -4
        // and direction 1, entry is at 3, exit at 5, and the normal points back along the axis.
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
    }
    // The ray is inside the box only while it is between all three face pairs, so the last entry
    // must come before the first exit. A negative entry means the origin is inside or the box lies
    // behind.
    if (enterAxis < 0 || tEnter > tExit || tEnter < 0.0f || tEnter > maxDistance) {
        return std::nullopt;
    }
    return RayHitLocal{tEnter, box.axis[enterAxis] * enterSign};
}

bool RayHitsBounds(glm::vec3 origin, glm::vec3 dir, float maxDistance, const Aabb &bounds) {
    // Starting at 0 makes an origin inside the bounds count as a hit, unlike the shape tests. A
    // ray can start in an empty corner of the bounds and still strike the shape.
    float tMin = 0.0f;
    float tMax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) < kParallelEpsilon) {
            if (origin[i] < bounds.min[i] || origin[i] > bounds.max[i]) {
                return false;
            }
            continue;
        }
        float inv = 1.0f / dir[i];
        float t1 = (bounds.min[i] - origin[i]) * inv;
        float t2 = (bounds.max[i] - origin[i]) * inv;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) {
            return false;
        }
    }
    return true;
}

} // namespace engine
