/*
 * Decides how much a page address, arriving as command-line words, may steer the game.
 * ReadAddressArgs passes the words on only when the test switch is among them, and otherwise
 * collects the dropped options for IgnoredOptionsLine to report. ThrowAwayDataDir places a
 * requested data directory under the throw-away root.
 */
#include "app/AddressOptions.h"

#include "platform/log/Log.h"

namespace app {
namespace {

constexpr const char* kTestSwitch = "--test";

// A bare "--" does not count as an option.
bool IsOption(const std::string& word) { return word.size() > 2 && word.compare(0, 2, "--") == 0; }

}  // namespace

// The switch may stand anywhere, so the words are gathered first and judged afterwards. "game --a
// 1 --test" gives args "game --a 1"; without the switch, args is "game" and ignored holds "--a".
AddressArgs ReadAddressArgs(const std::vector<std::string>& argv) {
    AddressArgs a;
    a.args.push_back(argv.empty() ? std::string("game") : argv[0]);
    std::vector<std::string> rest;
    for (std::size_t i = 1; i < argv.size(); ++i) {
        if (argv[i] == kTestSwitch) {
            a.test = true;
            // "?test=1" arrives as the switch and its value.
            if (i + 1 < argv.size() && !IsOption(argv[i + 1])) ++i;
            continue;
        }
        rest.push_back(argv[i]);
    }
    if (a.test) {
        a.args.insert(a.args.end(), rest.begin(), rest.end());
    } else {
        for (const std::string& word : rest)
            if (IsOption(word)) a.ignored.push_back(word);
    }
    return a;
}

std::string IgnoredOptionsLine(const AddressArgs& a) {
    if (a.ignored.empty()) return {};
    std::string names;
    for (const std::string& n : a.ignored) names += (names.empty() ? "" : " ") + n;
    return "The page's address is not a command line for the player's game: ignored " + eng::Log::Clip(names) +
           " (add test to the address for a test visit on a throw-away store)";
}

// Leading slashes go, so "/x" becomes root + "/x". Only a whole ".." step is refused: "a/../b"
// fails and leaves dir untouched, while "a..b" passes.
bool ThrowAwayDataDir(const std::string& root, const std::string& given, std::string& dir, std::string& error) {
    std::string inside = given;
    while (!inside.empty() && inside.front() == '/') inside.erase(inside.begin());
    // Any ".." step could lead out of the throw-away store, into the player's.
    for (std::size_t at = 0; at <= inside.size();) {
        std::size_t end = inside.find('/', at);
        if (end == std::string::npos) end = inside.size();
        if (inside.compare(at, end - at, "..") == 0) {
            error = "--data-dir " + eng::Log::Quote(given) + " would leave the test visit's throw-away store";
            return false;
        }
        at = end + 1;
    }
    dir = inside.empty() ? root : root + "/" + inside;
    return true;
}

}  // namespace app
