#pragma once
// What the fuzz targets share: a private scratch directory per process, quiet logs, engines on
// the test host, and the input split into words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/host/TestHost.h"
#include "platform/log/Log.h"

namespace fuzz {

// An engine a target makes runs on a test host: fuzzing starts no browser and probes nothing.
inline const bool kTestHostChosen = (eng::Engine::SetStandInHost(&eng::TestHost::Make), true);

// A directory of our own under the temporary directory, made once per process and emptied
// when the process ends.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "overtake-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// Every file in the scratch directory removed, the directory itself kept.
inline void EmptyScratchDir() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ScratchDir(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void QuietLog() {
    static bool quiet = (eng::Log::SetStderr(false), true);
    (void)quiet;
}

// The input cut at every `separator`; an empty input gives no words.
inline std::vector<std::string> Words(std::string_view input, char separator) {
    std::vector<std::string> words;
    if (input.empty()) return words;
    std::size_t pos = 0;
    while (true) {
        std::size_t cut = input.find(separator, pos);
        words.emplace_back(input.substr(pos, cut == std::string_view::npos ? std::string_view::npos : cut - pos));
        if (cut == std::string_view::npos) break;
        pos = cut + 1;
    }
    return words;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise: libFuzzer keeps the input that led here.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz
