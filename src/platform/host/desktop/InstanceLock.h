#pragma once
#include "platform/EngineInternal.h"
// One writer per data directory: an advisory lock on a file in it, held while the game runs. The
// system lets it go when the process ends however it ends (a kill included), so a crash never
// leaves a directory locked.
#include <string>

namespace eng::desktop {

inline constexpr const char* kInstanceLockName = "instance.lock";

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process holds (or now takes) the lock of `dir`. False, with the reason in
    // `why`, only when another process holds it; a file system without locks counts as free.
    bool Claim(const std::string& dir, std::string& why);

private:
    std::string dir_;
    int fd_ = -1;
};

}  // namespace eng::desktop
