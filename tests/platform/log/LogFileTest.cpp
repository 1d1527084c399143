#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log/Log.h"

using namespace eng;

namespace {

// The file sink writes each entry as one line, a short line after a long one with nothing of
// the long one left in it, and newlines inside a text escaped.
TEST(LogFileTest, EachEntryIsOneExactLine) {
    const std::string path = (std::filesystem::path(testing::TempDir()) / "log_file_test.txt").string();
    Log::SetStderr(false);
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Info(std::string(300, 'a'));
    Log::Warning("two\nlines\r");
    Log::Error("e");
    Log::Info("");
    Log::CloseFile();
    Log::SetStderr(true);
    std::ifstream in(path, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "INFO: " + std::string(300, 'a') + "\nWARN: two\\nlines\\r\nERROR: e\nINFO: \n");
    EXPECT_EQ(Log::FormatLine(LogLevel::Warning, "a\nb"), "WARN: a\\nb");
    std::filesystem::remove(path);
}

}  // namespace
