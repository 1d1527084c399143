#pragma once
// Reading a file the player names (a script, a settings file) without trusting what it is: only
// a regular file, and only up to a cap, so a FIFO cannot block the game and /dev/zero cannot
// exhaust its memory.
#include <cstddef>
#include <string>

namespace eng {

// The whole of the regular file at `path`, if it holds at most `maxBytes`. False otherwise,
// with the reason in `why` ("it is a FIFO, not a regular file", "it is larger than 1048576
// bytes", the system's "No such file or directory").
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why);

}  // namespace eng
