#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/image/ScreenshotName.h"
#include "support/TempDir.h"

namespace {

// Many shots within one second all get names of their own, in order; a name freed again is used
// again, and another stamp starts afresh.
TEST(ScreenshotName, ShotsWithinOneSecondNeverReplaceEachOther) {
    testing_support::TempDir dir;
    std::set<std::string> taken;
    for (int k = 0; k < 104; ++k) {
        const std::string path = eng::FreeScreenshotPath(dir.path(), "20261230-210501");
        EXPECT_TRUE(taken.insert(path).second) << path;
        std::ofstream(path) << "png";
    }
    EXPECT_EQ(*taken.begin(), dir / "screenshot-20261230-210501-10.png");
    EXPECT_TRUE(taken.count(dir / "screenshot-20261230-210501.png"));
    EXPECT_TRUE(taken.count(dir / "screenshot-20261230-210501-104.png"));
    EXPECT_EQ(eng::FreeScreenshotPath(dir.path(), "20261230-210502"), dir / "screenshot-20261230-210502.png");
    std::filesystem::remove(dir / "screenshot-20261230-210501-7.png");
    EXPECT_EQ(eng::FreeScreenshotPath(dir.path(), "20261230-210501"), dir / "screenshot-20261230-210501-7.png");
}

}  // namespace
