#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// check on its text.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Puts the page together around stand-ins for the linked game, as the web build does.
bool Assemble(const fs::path& out, const fs::path& tools) {
    // The single quotes keep a path with spaces in one piece. Only standard output is dropped, so
    // the script's error messages still reach the test log.
    std::string command = std::string("'") + OVERTAKE_SOURCE_DIR + "/tools/web/assemble-page.sh' '" +
                          OVERTAKE_SOURCE_DIR + "' '" + out.string() + "' '" + tools.string() + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

std::string Version(const fs::path& out) {
    std::smatch m;
    // The match keeps iterators into the searched text, so the text needs a name that outlives the
    // search.
    std::string sw = ReadAll(out / "sw.js");
    return std::regex_search(sw, m, std::regex("var VERSION = '([0-9a-f]{16})'")) ? m[1].str() : std::string();
}

class WebPage : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory;
        // the removal clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("web-page-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "web");
        for (const char* f : {"game.js", "game.wasm", "game.data"}) WriteAll(root / "web" / f, std::string(f) + " of build 1");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

}  // namespace

// The service worker keeps every file of the build, and its version follows their contents: a
// new build is a new worker (which replaces the old one), the same build the same worker.
TEST_F(WebPage, TheServiceWorkerListsEveryFileAndIsVersionedByThem) {
    ASSERT_TRUE(Assemble(root / "web", root / "tools"));
    std::string sw = ReadAll(root / "web" / "sw.js");
    EXPECT_EQ(sw.find("@VERSION@"), std::string::npos);
    EXPECT_EQ(sw.find("@FILES@"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(root / "web")) {
        std::string name = entry.path().filename().string();
        if (name == "sw.js") continue;
        EXPECT_NE(sw.find("'" + name + "'"), std::string::npos) << name << " is not kept for offline play";
    }
    EXPECT_NE(sw.find("'./'"), std::string::npos) << "the page's own address";
    const std::string first = Version(root / "web");
    // Version gives an empty string when nothing matches, and two empty strings would pass the
    // equality check below.
    ASSERT_FALSE(first.empty()) << sw.substr(0, 400);

    ASSERT_TRUE(Assemble(root / "web", root / "tools"));
    EXPECT_EQ(Version(root / "web"), first) << "the same build gives the same worker";

    // The new text is exactly as long as the old one, so a version made from names and sizes alone
    // would not change.
    WriteAll(root / "web" / "game.wasm", "game.wasm of build 2");
    ASSERT_TRUE(Assemble(root / "web", root / "tools"));
    EXPECT_NE(Version(root / "web"), first) << "a changed module must change the worker";
}

// What makes the page installable: the manifest's name, icons of the sizes it names (drawn by
// the game's icon code), full screen and landscape.
TEST_F(WebPage, TheManifestNamesIconsThatExist) {
    ASSERT_TRUE(Assemble(root / "web", root / "tools"));
    // The false turns parse exceptions off: broken JSON gives a discarded value, which the
    // is_object check then rejects.
    nlohmann::json m = nlohmann::json::parse(ReadAll(root / "web" / "manifest.webmanifest"), nullptr, false);
    ASSERT_TRUE(m.is_object());
    EXPECT_EQ(m.value("name", ""), "Overtake");
    EXPECT_EQ(m.value("display", ""), "fullscreen");
    EXPECT_EQ(m.value("orientation", ""), "landscape");
    EXPECT_FALSE(m.value("theme_color", "").empty());
    ASSERT_TRUE(m["icons"].is_array());
    ASSERT_GE(m["icons"].size(), 2u);
    for (const auto& icon : m["icons"]) {
        std::string png = ReadAll(root / "web" / icon.value("src", "?"));
        // Width and height are read from bytes 16 to 23, so a shorter file must stop the test
        // here.
        ASSERT_GT(png.size(), 24u) << icon.dump();
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // Reads four bytes, highest first. The casts stop a byte of 0x80 or more from turning
        // negative: 00 00 02 00 gives 2 << 8 = 512.
        auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
        };
        std::string size = std::to_string(be32(16)) + "x" + std::to_string(be32(20));
        EXPECT_EQ(size, icon.value("sizes", "")) << icon.value("src", "");
    }
}

// iOS shows an icon's transparency as black: the home-screen icon the page names has no alpha
// channel at all, and the launcher icons say they may be masked (the picture itself is full
// bleed: AppIconTest).
TEST_F(WebPage, TheIconsMayBeMaskedAndTheHomeScreenIconHasNoAlpha) {
    ASSERT_TRUE(Assemble(root / "web", root / "tools"));
    nlohmann::json m = nlohmann::json::parse(ReadAll(root / "web" / "manifest.webmanifest"), nullptr, false);
    ASSERT_TRUE(m.is_object());
    for (const auto& icon : m["icons"]) EXPECT_EQ(icon.value("purpose", ""), "any maskable") << icon.dump();
    std::smatch link;
    const std::string html = ReadAll(root / "web" / "index.html");
    ASSERT_TRUE(std::regex_search(html, link, std::regex(R"re(<link rel="apple-touch-icon" sizes="180x180" href="([^"]+)")re")))
        << "the page names no home-screen icon";
    const std::string png = ReadAll(root / "web" / link[1].str());
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(static_cast<unsigned char>(png[19]), 180) << "180 pixels wide";
    EXPECT_EQ(static_cast<int>(png[25]), 2) << "8-bit RGB, no alpha channel";
}
