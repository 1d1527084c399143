#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/CarModels.h"
#include "content/EffectMeshes.h"
#include "content/GarageArt.h"
#include "content/GlyphMeshes.h"
#include "content/PickupMeshes.h"
#include "content/Pictures.h"
#include "content/SoundClips.h"
#include "content/TrafficMeshes.h"

namespace {

void ExpectWellFormed(const eng::Mesh& m) {
    SCOPED_TRACE(m.name);
    ASSERT_FALSE(m.positions.empty());
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.colors.size(), m.positions.size());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (const eng::Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
    // Flat faces: the three corners of a triangle share its normal, which faces outwards.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const eng::Vec3& a = m.positions[m.indices[t]];
        const eng::Vec3& b = m.positions[m.indices[t + 1]];
        const eng::Vec3& c = m.positions[m.indices[t + 2]];
        const eng::Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        ASSERT_GT(glm::dot(n, m.normals[m.indices[t]]), 0.999f);
    }
    EXPECT_LE(m.boundsMin.x, m.boundsMax.x);
}

TEST(GameContentTest, CarsComeInFourFamiliesAndTwelveTestDrivesEachWithItsOwnShape) {
    const content::CarModels& cars = content::Cars();
    ASSERT_EQ(cars.categoryCars.size(), 16u);
    ASSERT_EQ(cars.testDriveCars.size(), 12u);
    std::set<std::string> names;
    std::set<std::vector<float>> shapes;
    for (const auto* list : {&cars.categoryCars, &cars.testDriveCars}) {
        for (const content::CarModel& c : *list) {
            ExpectWellFormed(c.body);
            names.insert(c.name);
            shapes.insert({c.body.boundsMax.x, c.body.boundsMax.y, c.body.boundsMax.z, c.body.boundsMin.z,
                           static_cast<float>(c.body.triangleCount()), c.body.colors[0].r, c.body.colors[0].g});
            // Wheels: front-left, front-right, rear-left, rear-right on the ground under the body.
            EXPECT_LT(c.wheelFL.x, 0.f);
            EXPECT_GT(c.wheelFR.x, 0.f);
            EXPECT_GT(c.wheelFL.z, 0.f);
            EXPECT_LT(c.wheelRL.z, 0.f);
            EXPECT_EQ(c.wheelFL.y, cars.wheelRadius);
            EXPECT_EQ(c.wheelRR, eng::Vec3(c.wheelFR.x, c.wheelFR.y, c.wheelRL.z));
            EXPECT_LT(c.body.triangleCount(), 1500) << c.name;  // low-poly: a run draws several
        }
    }
    EXPECT_EQ(names.size(), 28u);
    EXPECT_EQ(shapes.size(), 28u);
    ExpectWellFormed(cars.wheel);
    EXPECT_EQ(&content::Cars(), &cars);  // made once
}

// The renderer skips the faces of a solid mesh that turn away from the camera, so a solid wound
// inside out would show its far side and lose its near one. Wound outward, a solid encloses a
// positive volume (the divergence theorem over its faces; an open bottom on the ground changes
// little), inward a negative one.
TEST(GameContentTest, SolidMeshesAreWoundOutwardSoTheirFarSideCanBeSkipped) {
    std::vector<eng::Mesh> made;
    std::vector<const eng::Mesh*> solids;
    for (const auto* list : {&content::Cars().categoryCars, &content::Cars().testDriveCars})
        for (const content::CarModel& c : *list) solids.push_back(&c.body);
    solids.push_back(&content::Cars().wheel);
    solids.push_back(&content::Garage().turntableBase);
    solids.push_back(&content::WindStreak());
    made.resize(content::kTrafficKinds + 12);
    std::size_t n = 0;
    for (int k = 0; k < content::kTrafficKinds; ++k) content::BuildTrafficCar(k, made[n++]);
    content::BuildGem(made[n++]);
    content::BuildPickupPad(2.f, 3.f, made[n++]);
    for (char c : std::string("0123456789")) ASSERT_TRUE(content::BuildGlyph(c, eng::Color::White(), made[n++]));
    for (std::size_t i = 0; i < n; ++i) solids.push_back(&made[i]);

    for (const eng::Mesh* m : solids) {
        SCOPED_TRACE(m->name);
        ExpectWellFormed(*m);
        EXPECT_TRUE(m->solid);
        double volume = 0.0;
        for (std::size_t t = 0; t < m->indices.size(); t += 3) {
            const eng::Vec3& a = m->positions[m->indices[t]];
            const eng::Vec3& b = m->positions[m->indices[t + 1]];
            const eng::Vec3& c = m->positions[m->indices[t + 2]];
            volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
        EXPECT_GT(volume, 0.0);
    }
    EXPECT_FALSE(eng::Mesh{}.solid);  // a mesh made by hand is drawn from both sides
}

TEST(GameContentTest, ClipsAreCleanAndTheLoopsKeepTime) {
    const content::SoundClips& k = content::Sounds();
    const eng::AudioClip* all[] = {&k.click, &k.close, &k.select, &k.success, &k.fail, &k.fuel, &k.pause,
                                   &k.win, &k.lose, &k.garage, &k.shop, &k.start, &k.hit, &k.closePass,
                                   &k.pickUp, &k.carSkid, &k.powerUp, &k.timmer, &k.engine, &k.engineRasp,
                                   &k.garageMusic[0], &k.garageMusic[1], &k.runMusic[0], &k.runMusic[1]};
    for (const eng::AudioClip* c : all) {
        SCOPED_TRACE(c->name);
        ASSERT_GT(c->length(), 0.f);
        float peak = 0.f;
        for (float s : c->samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.05f);   // audible
        EXPECT_LE(peak, 0.7f);    // with headroom: never clipped
        // Short effects start and end near silence, so they never click.
        if (c->length() < 2.f && c != &k.carSkid && c != &k.engine && c != &k.engineRasp) {
            EXPECT_LT(std::abs(c->samples.back()), 0.02f);
        }
    }
    EXPECT_FLOAT_EQ(k.timmer.length(), 1.f);     // one tick a second while it loops
    EXPECT_FLOAT_EQ(k.engine.length(), 1.f);  // whole-hertz partials loop seamlessly
    EXPECT_FLOAT_EQ(k.engineRasp.length(), 1.f);
    EXPECT_LT(k.click.length(), 0.1f);
    for (const auto& m : k.runMusic) EXPECT_GT(m.length(), 5.f);
    EXPECT_NE(k.runMusic[0].samples, k.runMusic[1].samples);
    EXPECT_NE(k.garageMusic[0].samples, k.garageMusic[1].samples);
}

TEST(GameContentTest, PicturesHaveTheirSizeAndTheLoadingScreensDiffer) {
    const content::Pictures& p = content::Art();
    for (const eng::Picture* pic : {&p.loading[0], &p.loading[1], &p.loading[2], &p.white, &p.panel, &p.button,
                                    &p.gem, &p.arrowLeft, &p.arrowRight, &p.brake, &p.parachute, &p.turtle}) {
        SCOPED_TRACE(pic->name);
        ASSERT_GT(pic->width, 0);
        ASSERT_GT(pic->height, 0);
        EXPECT_EQ(pic->rgba.size(), static_cast<std::size_t>(pic->width) * pic->height * 4);
        EXPECT_GT(pic->version, 0u);
    }
    EXPECT_NE(p.loading[0].rgba, p.loading[1].rgba);
    EXPECT_NE(p.loading[1].rgba, p.loading[2].rgba);
    // Loading backgrounds are opaque; icons have transparent corners.
    EXPECT_EQ(p.loading[0].rgba[3], 255);
    EXPECT_EQ(p.gem.rgba[3], 0);
    EXPECT_EQ(p.panel.rgba[3], 0);
}

}  // namespace

namespace {

// A glyph stands centred on its origin, so "+1" reads as one label: a one drawn with the right
// segments only stood off to the side and read as "+ |".
TEST(GlyphTest, EveryGlyphIsCentredOnItsOrigin) {
    for (char c : content::kGlyphChars) {
        SCOPED_TRACE(std::string(1, c));
        eng::Mesh m;
        ASSERT_TRUE(content::BuildGlyph(c, eng::Color::White(), m));
        const float centre = 0.5f * (m.boundsMin.x + m.boundsMax.x);
        EXPECT_NEAR(centre, 0.f, 0.06f);
        EXPECT_GT(m.boundsMax.x - m.boundsMin.x, 0.3f) << "wide enough to read at a distance";
    }
}

}  // namespace

// The full-screen backgrounds are painted again at the size they are shown at: the same picture
// at its own size, and as many opaque pixels as the screen has at another. Painted in bands of
// rows, the bands put together are the whole picture, and a band past its edge is cut to it.
TEST(GameContentTest, BackgroundsPaintAtTheSizeTheyAreShownAt) {
    for (const eng::Picture& p : content::Art().loading) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.paintAt);
        std::vector<std::uint8_t> out;
        p.paintAt(p.width, p.height, 0, p.height, out);
        EXPECT_EQ(out, p.rgba);
        p.paintAt(1280, 720, 0, 720, out);
        ASSERT_EQ(out.size(), 1280u * 720u * 4u);
        bool opaque = true;
        for (std::size_t i = 3; i < out.size() && opaque; i += 4) opaque = out[i] == 255;
        EXPECT_TRUE(opaque);
        // Bands of an odd height, the last one asked past the bottom row.
        std::vector<std::uint8_t> joined, band;
        for (int y0 = 0; y0 < p.height; y0 += 37) {
            p.paintAt(p.width, p.height, y0, y0 + 37, band);
            joined.insert(joined.end(), band.begin(), band.end());
        }
        EXPECT_EQ(joined, p.rgba);
        p.paintAt(0, 5, 0, 5, out);
        EXPECT_TRUE(out.empty());
    }
    EXPECT_FALSE(content::Art().panel.paintAt) << "a nine-sliced picture keeps its own pixels";
}
