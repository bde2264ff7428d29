/*
 * Checks the overlap and ray functions on world-space shapes alone, with no world behind them. A
 * sphere is written as a capsule whose two ends coincide, so spheres and capsules share the same
 * functions. The table sets close hits beside close misses, where a wrong radius, axis or edge
 * changes a row's result.
 */
#include "engine/physics/ShapeTests.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

WorldBox RotatedBox(glm::vec3 centre, glm::vec3 half, float yawDegrees) {
    glm::mat3 r = glm::mat3_cast(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    WorldBox box;
    box.center = centre;
    box.half = half;
    for (int i = 0; i < 3; ++i) {
        // glm matrices are indexed by column, and the columns of a rotation are the turned x, y
        // and z axes.
        box.axis[i] = r[i];
    }
    return box;
}

TEST(ShapeTests, OverlapTable) {
    struct Row {
        const char *name;
        bool (*test)();
        bool expected;
    };
    const Row rows[] = {
        {"spheres just touching",
         [] {
             return Overlap(WorldCapsule{{0, 0, 0}, {0, 0, 0}, 1}, WorldCapsule{{1.99f, 0, 0}, {1.99f, 0, 0}, 1});
         },
         true},
        {"spheres apart",
         [] {
             return Overlap(WorldCapsule{{0, 0, 0}, {0, 0, 0}, 1}, WorldCapsule{{2.01f, 0, 0}, {2.01f, 0, 0}, 1});
         },
         false},
        {"crossed capsules",
         [] {
             return Overlap(WorldCapsule{{-2, 0, 0}, {2, 0, 0}, 0.3f}, WorldCapsule{{0, -2, 0.5f}, {0, 2, 0.5f}, 0.3f});
         },
         true},
        {"capsule beside box corner",
         [] {
             return Overlap(WorldCapsule{{1.3f, -1, 1.3f}, {1.3f, 1, 1.3f}, 0.4f}, WorldBox{});
         },
         false},
        {"capsule through box",
         [] {
             return Overlap(WorldCapsule{{-3, 0, 0}, {3, 0, 0}, 0.1f}, WorldBox{});
         },
         true},
        {"capsule along a face within its radius",
         [] {
             // The capsule's lower side is at 0.7 - 0.3 = 0.4 here and at 0.85 - 0.3 = 0.55 in the
             // next row, so the default box must end between the two.
             return Overlap(WorldCapsule{{-3, 0.7f, 0}, {3, 0.7f, 0}, 0.3f}, WorldBox{});
         },
         true},
        {"capsule along a face beyond its radius",
         [] {
             return Overlap(WorldCapsule{{-3, 0.85f, 0}, {3, 0.85f, 0}, 0.3f}, WorldBox{});
         },
         false},
        {"capsule ending inside the box",
         [] {
             return Overlap(WorldCapsule{{0.2f, 0, 0}, {5, 0, 0}, 0.1f}, WorldBox{});
         },
         true},
        {"capsule across a rotated box's edge within its radius",
         [] {
             // Turned by 45 degrees, the box puts an edge at x = 1.414, so the gap to the axis at
             // 1.6 is 0.186. Both ends lie above or below the box, so only the middle of the
             // capsule reaches it.
             return Overlap(WorldCapsule{{1.6f, -3, 0}, {1.6f, 3, 0}, 0.3f}, RotatedBox({0, 0, 0}, {1, 1, 1}, 45.0f));
         },
         true},
        {"sphere at rotated box corner gap",
         [] {
             // The centre is 1.556 from the origin along the face's normal, so 0.556 from the
             // face. An unturned box around the shape would reach 1.414 on both axes and wrongly
             // report a hit.
             return Overlap(WorldCapsule{{1.1f, 0, 1.1f}, {1.1f, 0, 1.1f}, 0.3f},
                            RotatedBox({0, 0, 0}, {1, 1, 1}, 45.0f));
         },
         false},
        {"sphere at rotated box tip",
         [] {
             return Overlap(WorldCapsule{{1.6f, 0, 0}, {1.6f, 0, 0}, 0.3f}, RotatedBox({0, 0, 0}, {1, 1, 1}, 45.0f));
         },
         true},
        {"boxes separated on a cross axis",
         [] {
             return Overlap(RotatedBox({0, 0, 0}, {1, 1, 1}, 45.0f),
                            WorldBox{{2.0f, 0, 2.0f}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0.5f, 0.5f, 0.5f}});
         },
         false},
        {"boxes overlapping",
         [] {
             return Overlap(RotatedBox({0, 0, 0}, {1, 1, 1}, 30.0f),
                            WorldBox{{1.5f, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0.5f, 0.5f, 0.5f}});
         },
         true},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.test(), row.expected) << row.name;
    }
}

TEST(ShapeTests, RayAgainstCapsuleHitsBodyAndCaps) {
    // With its caps the capsule reaches from y = -0.5 to 2.5: the ray from above travels 10 - 2.5
    // = 7.5, and the one at y = 3 passes over it.
    WorldCapsule capsule{{0, 0, 0}, {0, 2, 0}, 0.5f};
    auto body = Raycast({-5, 1, 0}, {1, 0, 0}, 10.0f, capsule);
    ASSERT_TRUE(body.has_value());
    EXPECT_NEAR(body->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(body->normal.x, -1.0f, 1e-4f);
    auto cap = Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, capsule);
    ASSERT_TRUE(cap.has_value());
    EXPECT_NEAR(cap->distance, 7.5f, 1e-4f);
    EXPECT_NEAR(cap->normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(Raycast({-5, 3, 0}, {1, 0, 0}, 10.0f, capsule).has_value());
    EXPECT_FALSE(Raycast({-5, 1, 0}, {1, 0, 0}, 4.0f, capsule).has_value());
}

} // namespace
} // namespace engine
