#pragma once
// The page's address as the web build's command line. A link is outside input anyone can send,
// so it reaches the player's save in no way: every option counts only together with the `test`
// switch, and a test visit then runs on a throw-away store in memory that never touches the
// player's. Without the switch the options are dropped, and named once in the log.
#include <string>
#include <vector>

namespace app {

struct AddressArgs {
    bool test = false;
    std::vector<std::string> args;     // for ParseOptions: the program's name, then what counts
    std::vector<std::string> ignored;  // the options dropped, by name ("--now", "--seed")
};

// `argv` as the page hands it over (the program's name first). `?test` and `?test=1` both switch.
AddressArgs ReadAddressArgs(const std::vector<std::string>& argv);

// The one log line for dropped options, or "" when none were.
std::string IgnoredOptionsLine(const AddressArgs& a);

// Where a test visit keeps its files: `given` (its --data-dir, may be empty) as a folder inside
// `root`, the throw-away store. False, with `error`, when it would climb out of it.
bool ThrowAwayDataDir(const std::string& root, const std::string& given, std::string& dir, std::string& error);

}  // namespace app
