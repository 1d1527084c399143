// The UI batch's draws, laid out without a GL context (only Init and End touch GL): a texture
// that comes back joins its earlier draw unless something drawn in between overlaps it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/UiBatch.h"

namespace {

using eng::Color;
using eng::Vec2;

struct Prim {
    GLuint texture;  // 0: plain colour (the batch's white texture before Init)
    float x0, y0, x1, y1;
};

std::vector<GLuint> Layout(const std::vector<Prim>& prims) {
    eng::sdl::UiBatch b;
    b.Begin(1280, 720);
    for (const Prim& p : prims) {
        b.SetTexture(p.texture, p.texture == 9);  // 9 plays the glyph atlas
        b.Quad(Vec2(p.x0, p.y0), Vec2(p.x1, p.y1), Vec2(0), Vec2(1), Color{1, 1, 1, 1});
    }
    std::vector<GLuint> draws;
    for (std::size_t i = 0; i < b.pendingDraws(); ++i) draws.push_back(b.pendingTexture(i));
    return draws;
}

TEST(UiBatch, ATextureJoinsItsEarlierDrawOnlyPastWhatDoesNotOverlapIt) {
    struct Case {
        const char* what;
        std::vector<Prim> prims;
        std::vector<GLuint> draws;
    } cases[] = {
        {"two panels side by side, each with its text: one draw per texture",
         {{5, 0, 0, 100, 50}, {9, 10, 10, 90, 40}, {5, 200, 0, 300, 50}, {9, 210, 10, 290, 40}},
         {5, 9}},
        {"text over a picture over text, all overlapping: the order is kept",
         {{9, 0, 0, 100, 50}, {5, 10, 10, 90, 40}, {9, 20, 20, 80, 30}},
         {9, 5, 9}},
        {"small plain colour never splits a draw, and a first draw of it takes the next texture",
         {{0, 0, 0, 100, 50}, {5, 0, 0, 100, 50}, {0, 0, 0, 100, 50}, {5, 0, 0, 100, 50}},
         {5}},
        {"edges that only touch do not overlap",
         {{5, 0, 0, 100, 50}, {6, 100, 0, 200, 50}, {5, 200, 0, 300, 50}},
         {5, 6}},
        {"a primitive stops at the first overlapping draw even if an older draw matches",
         {{5, 0, 0, 100, 50}, {6, 200, 0, 300, 50}, {7, 250, 0, 350, 50}, {6, 260, 0, 270, 10}, {5, 0, 0, 10, 10}},
         {5, 6, 7, 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(Layout(c.prims), c.draws) << c.what;
}

TEST(UiBatch, ALargePlainQuadKeepsToADrawThatReadsNoTexture) {
    // A shade or a panel's middle: its own plain draw (texture 0 here), which small plain
    // colour may still join, but no picture or text takes over.
    struct Case {
        const char* what;
        std::vector<Prim> prims;
        std::vector<GLuint> draws;
    } cases[] = {
        {"a full-screen shade, then a panel's corner over it",
         {{0, 0, 0, 1280, 720}, {5, 100, 100, 124, 124}},
         {0, 5}},
        {"a picture, then a large plain quad beside it",
         {{5, 0, 0, 100, 50}, {0, 200, 0, 400, 300}},
         {5, 0}},
        {"two panel middles join one plain draw past a picture that overlaps neither",
         {{0, 0, 0, 200, 100}, {5, 300, 0, 400, 100}, {0, 0, 200, 200, 300}, {5, 300, 200, 400, 300}},
         {0, 5}},
        {"a small plain quad joins the plain draw; a picture after it starts its own",
         {{0, 0, 0, 200, 100}, {0, 10, 10, 20, 20}, {5, 10, 10, 20, 20}},
         {0, 5}},
        {"a small plain quad may still join a picture's draw",
         {{5, 0, 0, 100, 50}, {0, 10, 10, 20, 20}, {5, 200, 0, 300, 50}},
         {5}},
    };
    for (const Case& c : cases) EXPECT_EQ(Layout(c.prims), c.draws) << c.what;
}

TEST(UiBatch, AJoinedDrawGrowsItsBoxSoLaterPrimitivesStillRespectIt) {
    // Panel A and its text; panel B joins A's draw; a picture over panel B must then stay after B,
    // even though it does not overlap A itself.
    const std::vector<Prim> prims = {
        {5, 0, 0, 100, 50}, {9, 10, 10, 90, 40}, {5, 200, 0, 300, 50}, {6, 220, 10, 280, 40}, {5, 400, 0, 500, 50}};
    EXPECT_EQ(Layout(prims), (std::vector<GLuint>{5, 9, 6}));
    eng::sdl::UiBatch b;
    b.Begin(1280, 720);
    b.SetTexture(5, false);
    b.Quad(Vec2(0, 0), Vec2(10, 10), Vec2(0), Vec2(1), Color{1, 1, 1, 0});  // invisible: not drawn
    EXPECT_EQ(b.pendingDraws(), 0u);
}

}  // namespace
