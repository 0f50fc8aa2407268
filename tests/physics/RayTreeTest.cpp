// Rays through many colliders that stand still (they go into the ray tree) against a brute-force test
// of every box: the tree must neither miss a box nor report one the ray does not meet.
#include "PhysicsFixture.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace ash::test {
namespace {

class RayTreeTest : public EngineTest {
  protected:
    struct Solid {
        GameObject* go;
        Vec3 half;
    };
    std::vector<Solid> solids;

    // Boxes of every kind the tree must cope with: turned, flat, tiny, long, and piled on one spot.
    void Scatter(int n, uint32_t seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(-20, 20), size(0.05f, 3.f), angle(0, 360);
        for (int i = 0; i < n; ++i) {
            Vec3 s(size(rng), size(rng), size(rng));
            if (i % 17 == 0) s.y = 0.001f;  // a flat plate
            if (i % 23 == 0) s.x = 30.f;    // a long beam across many others
            Vec3 p = i % 29 == 0 ? Vec3(5, 5, 5) : Vec3(pos(rng), pos(rng) * 0.25f, pos(rng));
            GameObject* g = Box("b" + std::to_string(i), p, s, Layers::Wall);
            if (i % 3) g->transform().SetEulerAngles({angle(rng), angle(rng), angle(rng)});
            solids.push_back({g, s * 0.5f});
        }
    }

    // Distance along the ray to the box, or -1; the origin is outside it.
    static float Slabs(const Solid& b, const Vec3& o, const Vec3& d) {
        Quat inv = glm::inverse(b.go->transform().rotation());
        Vec3 lo = inv * (o - b.go->transform().position()), ld = inv * d;
        float t0 = 0, t1 = 1e30f;
        for (int k = 0; k < 3; ++k) {
            if (std::abs(ld[k]) < 1e-9f) {
                if (std::abs(lo[k]) > b.half[k]) return -1;
                continue;
            }
            float a = (-b.half[k] - lo[k]) / ld[k], c = (b.half[k] - lo[k]) / ld[k];
            t0 = std::max(t0, std::min(a, c));
            t1 = std::min(t1, std::max(a, c));
        }
        return t0 <= t1 ? t0 : -1;
    }

    static bool Inside(const Solid& b, const Vec3& p) {
        Vec3 l = glm::inverse(b.go->transform().rotation()) * (p - b.go->transform().position());
        return std::abs(l.x) < b.half.x && std::abs(l.y) < b.half.y && std::abs(l.z) < b.half.z;
    }

    // Shoots `n` rays from outside every box, some along the axes, and checks each against every box.
    void ExpectTreeMatchesEveryBox(int n, uint32_t seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(-25, 25), dir(-1, 1);
        const Vec3 axes[] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
        int shot = 0, hits = 0;
        while (shot < n) {
            Vec3 o(pos(rng), pos(rng) * 0.3f, pos(rng));
            bool inside = false;
            for (const Solid& s : solids) inside = inside || Inside(s, o);
            if (inside) continue;
            Vec3 d = shot % 7 == 0 ? axes[shot / 7 % 5] : Vec3(dir(rng), dir(rng), dir(rng));
            if (glm::length(d) < 0.1f) continue;
            d = glm::normalize(d);
            ++shot;
            float best = -1;
            int near = 0;
            for (const Solid& s : solids) {
                float t = Slabs(s, o, d);
                if (t < 0 || t > 60) continue;
                ++near;
                if (best < 0 || t < best) best = t;
            }
            RaycastHit hit;
            bool h = Physics::Raycast(o, d, hit, 60, Layers::kAll);
            SCOPED_TRACE(testing::Message() << "ray " << shot << " from " << o.x << "," << o.y << "," << o.z);
            ASSERT_EQ(h, best >= 0);
            if (h) {
                ++hits;
                EXPECT_NEAR(hit.distance, best, 1e-3f * std::max(1.f, best));
            }
            if (shot % 10 == 0) {
                EXPECT_EQ(static_cast<int>(Physics::RaycastAll(o, d, 60, Layers::kAll).size()), near);
            }
        }
        EXPECT_GT(hits, n / 4);  // the scene is dense enough to mean something
        EXPECT_LT(hits, n);
    }
};

TEST_F(RayTreeTest, StillBoxesAgreeWithTestingEveryBox) {
    Scatter(700, 3);
    Step(10, 0.02f);  // everything settles into the tree
    ExpectTreeMatchesEveryBox(1500, 5);
}

TEST_F(RayTreeTest, MovedAndRemovedBoxesStayExact) {
    Scatter(400, 9);
    Step(10, 0.02f);
    // A few move (they leave the tree and are tested one by one), then many: the tree is rebuilt.
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> pos(-20, 20);
    for (size_t i = 0; i < solids.size(); i += 37)
        solids[i].go->transform().SetPosition({pos(rng), 0, pos(rng)});
    engine->Step(0.02f);
    ExpectTreeMatchesEveryBox(400, 6);
    for (size_t i = 0; i < solids.size(); i += 3)
        solids[i].go->transform().SetPosition({pos(rng), 1, pos(rng)});
    for (size_t i = 1; i < solids.size(); i += 11) Destroy(solids[i].go);
    Step(10, 0.02f);
    std::erase_if(solids, [&, i = size_t(0)](const Solid&) mutable { return (i++ % 11) == 1; });
    ExpectTreeMatchesEveryBox(400, 7);
}

// An enemy placed at 1e30 by a broken level file once cast its sight ray from there: the empty slots
// of the tree turned into NaN lanes and the walk pushed the root again and again, past its stack.
TEST_F(RayTreeTest, RaysFromBeyondTheWorldMeetNothingAndEnd) {
    Scatter(300, 4);
    Step(10, 0.02f);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec3 o, d;
    } cases[] = {
        {{1e19f, 0, 0}, {0, 0, 1}},   {{0, -1e30f, 0}, {1, 0, 0}},  {{1e30f, nan, 0}, {0, 1, 0}},
        {{inf, 0, 0}, {-1, 0, 0}},     {{0, 0, -inf}, {0, 0, 1}},    {{nan, nan, nan}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.o.x << "," << c.o.y << "," << c.o.z);
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(c.o, c.d, hit, 1e30f, Layers::kAll));
        EXPECT_TRUE(Physics::RaycastAll(c.o, c.d, 1e30f, Layers::kAll).empty());
    }
    // The tree still answers ordinary rays.
    ExpectTreeMatchesEveryBox(200, 8);
}

}  // namespace
}  // namespace ash::test
