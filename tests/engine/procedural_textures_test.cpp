// The textures made in code: every name gives its picture, the same every time, and the
// pictures have the features materials count on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/procedural_textures.h"

namespace {

using engine::TextureImage;

double brightness(const TextureImage& t, int x, int y) {
    const auto p = t.at(x, y);
    return (p.r + p.g + p.b) / 3.0;
}

// The mean brightness of column x over the picture's height.
double column(const TextureImage& t, int x) {
    double sum = 0;
    for (int y = 0; y < t.height; ++y) sum += brightness(t, x, y);
    return sum / t.height;
}

}  // namespace

TEST(ProceduralTextures, EveryNameMakesTheSamePictureEachTime) {
    ASSERT_FALSE(engine::proceduralTextureNames().empty());
    for (std::string_view name : engine::proceduralTextureNames()) {
        SCOPED_TRACE(std::string(name));
        auto a = engine::makeProceduralTexture(name);
        auto b = engine::makeProceduralTexture(name);
        ASSERT_TRUE(a && b);
        EXPECT_GT(a->width, 0);
        EXPECT_GT(a->height, 0);
        EXPECT_EQ(a->rgba.size(), static_cast<std::size_t>(a->width) * a->height * 4);
        EXPECT_EQ(a->rgba, b->rgba);
    }
}

TEST(ProceduralTextures, AllAtOnceIsEveryNameInOrder) {
    const auto all = engine::makeAllProceduralTextures();
    ASSERT_EQ(all.size(), engine::proceduralTextureNames().size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].name, engine::proceduralTextureNames()[i]);
        EXPECT_EQ(all[i].image.rgba, engine::makeProceduralTexture(all[i].name)->rgba);
    }
}

TEST(ProceduralTextures, UnknownNamesGiveNothing) {
    for (const char* name : {"", "Road", "asphalt", "road "})
        EXPECT_FALSE(engine::makeProceduralTexture(name)) << '"' << name << '"';
}

TEST(ProceduralTextures, RoadHasLightEdgeLinesAndLaneMarksOnDarkAsphalt) {
    const auto road = *engine::makeProceduralTexture("road");
    const int w = road.width;
    const double asphalt = column(road, w / 2);  // the middle of the middle lane
    EXPECT_LT(asphalt, 110);
    EXPECT_GT(asphalt, 40);
    // Solid edge lines run the whole tile; lane marks are dashes, on for part of it.
    for (int x : {w * 5 / 100, w * 95 / 100}) EXPECT_GT(column(road, x), 200) << "edge at " << x;
    for (int x : {w / 3, 2 * w / 3}) {
        const double mean = column(road, x);
        EXPECT_GT(mean, asphalt + 40) << "lane mark at " << x;
        EXPECT_LT(mean, 200) << "a dash, not a solid line, at " << x;
    }
    EXPECT_TRUE(road.repeat);
}

// (The kerb's wrap falls on the edge between a white and a red block, by design.)
TEST(ProceduralTextures, TilingPicturesJoinWithoutASeam) {
    for (const char* name : {"road", "grass", "windows"}) {
        const auto t = *engine::makeProceduralTexture(name);
        // Across the wrap, neighbouring columns differ no more than neighbours inside do.
        double across = 0, inside = 0;
        for (int y = 0; y < t.height; ++y) {
            across += std::abs(brightness(t, t.width - 1, y) - brightness(t, 0, y));
            inside += std::abs(brightness(t, t.width / 2, y) - brightness(t, t.width / 2 + 1, y));
        }
        EXPECT_LE(across, inside * 2 + t.height * 2.0) << name;
        EXPECT_TRUE(t.repeat) << name;
    }
}

TEST(ProceduralTextures, SkyGoesFromAPaleHorizonToADeepBlueTop) {
    const auto sky = *engine::makeProceduralTexture("sky");
    const auto top = sky.at(0, 0), horizon = sky.at(0, sky.height - 1);
    EXPECT_GT(top.b, top.r + 80);
    EXPECT_GT(horizon.r, top.r + 80);
    EXPECT_GT(horizon.b, 200);
    EXPECT_FALSE(sky.repeat);  // clamped: the zenith does not wrap into the horizon
}

TEST(ProceduralTextures, CircleIsOpaqueInsideAndClearOutside) {
    const auto c = *engine::makeProceduralTexture("circle");
    EXPECT_EQ(c.at(c.width / 2, c.height / 2).a, 255);
    EXPECT_EQ(c.at(0, 0).a, 0);
    EXPECT_EQ(c.at(c.width - 1, c.height - 1).a, 0);
}

TEST(ProceduralTextures, BrokenGlassIsCracksOverClearGlassFromAPointOfImpact) {
    const auto g = *engine::makeProceduralTexture("broken_glass");
    EXPECT_FALSE(g.repeat);
    int cracked = 0, clear = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const auto p = g.at(x, y);
            EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255);
            cracked += p.a > 200 ? 1 : 0;
            clear += p.a == 0 ? 1 : 0;
        }
    const int all = g.width * g.height;
    EXPECT_GT(cracked, all / 50) << "cracks worth seeing";
    EXPECT_GT(clear, all * 7 / 10) << "the scene shows through most of it";
    // The cracks reach every edge from the impact.
    for (int edge = 0; edge < 4; ++edge) {
        int most = 0;
        for (int i = 0; i < g.width; ++i) {
            const int x = edge == 0 ? i : edge == 1 ? g.width - 1 : edge == 2 ? i : 0;
            const int y = edge == 0 ? 0 : edge == 1 ? i : edge == 2 ? g.height - 1 : i;
            most = std::max(most, static_cast<int>(g.at(x, y).a));
        }
        EXPECT_GT(most, 150) << "edge " << edge;
    }
}

TEST(ProceduralTextures, WindowsHaveLitAndDarkPanes) {
    const auto t = *engine::makeProceduralTexture("windows");
    int lit = 0, dark = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const auto p = t.at(x, y);
            if (p.r > 240 && p.b < 140) ++lit;
            if (p.b > p.r + 20 && p.r < 80) ++dark;
        }
    EXPECT_GT(lit, t.width * t.height / 20);
    EXPECT_GT(dark, t.width * t.height / 20);
}
