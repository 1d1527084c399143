/*
 * Builds a small scene with one component that reports its fields, dumps the running engine to
 * JSON and checks the parsed result. The dump keeps the loaded scene's trees apart from objects
 * that survive scene loads.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/tools/SceneDump.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace probe {
struct Gauge : Behaviour {
    float speed = 12.5f;
    // The three fields cover a number, a string and a bool. A string literal converts readily to
    // bool, so the check for "fast" also shows that it was not written as true.
    void Inspect(Inspector& out) const override {
        out.Field("speed", speed);
        out.Field("label", "fast");
        out.Field("armed", true);
    }
};
}  // namespace probe

namespace {

class SceneDumpTest : public testing_support::EngineTest {};

TEST_F(SceneDumpTest, ListsSceneAndSurvivingTreesWithComponentFields) {
    engine->scenes().SetBuildList({SceneDef{"Track", [](World& w) {
        SceneObject* root = w.CreateObject("Road");
        root->transform()->localPosition = {0.f, 0.f, 10.f};
        SceneObject* car = w.CreateObject("Car", root->transform());
        car->tag = "Player";
        car->transform()->localPosition = {1.f, 2.f, 3.f};
        car->AddComponent<probe::Gauge>();
        SceneObject* hidden = w.CreateObject("Hidden", root->transform());
        hidden->SetActive(false);
    }, nullptr}});
    engine->scenes().LoadImmediately(0);
    SceneObject* keeper = world().CreateObject("Profile");
    // This moves the object out of the scene's roots, which is why one root is expected below and
    // "Profile" appears under "surviving".
    world().DontDestroyOnLoad(keeper);
    Frames(1);

    auto doc = nlohmann::json::parse(tools::SceneDumpJson(*engine));
    EXPECT_EQ(doc["scene"]["name"], "Track");
    EXPECT_EQ(doc["scene"]["index"], 0);
    ASSERT_EQ(doc["scene"]["roots"].size(), 1u);
    auto& road = doc["scene"]["roots"][0];
    EXPECT_EQ(road["name"], "Road");
    auto& car = road["children"][0];
    EXPECT_EQ(car["tag"], "Player");
    EXPECT_EQ(car["localPosition"], nlohmann::json::array({1.0, 2.0, 3.0}));
    // World position adds the parent's offset: Road's z of 10 plus the car's own 3 gives 13.
    EXPECT_EQ(car["position"], nlohmann::json::array({1.0, 2.0, 13.0}));
    ASSERT_EQ(car["components"].size(), 1u);
    // The type is written without its namespace, though the struct is probe::Gauge.
    EXPECT_EQ(car["components"][0]["type"], "Gauge");
    EXPECT_EQ(car["components"][0]["fields"]["speed"], 12.5);
    EXPECT_EQ(car["components"][0]["fields"]["label"], "fast");
    EXPECT_EQ(car["components"][0]["fields"]["armed"], true);
    auto& hidden = road["children"][1];
    EXPECT_EQ(hidden["activeSelf"], false);
    EXPECT_EQ(hidden["activeInHierarchy"], false);
    ASSERT_EQ(doc["surviving"].size(), 1u);
    EXPECT_EQ(doc["surviving"][0]["name"], "Profile");
}

}  // namespace
