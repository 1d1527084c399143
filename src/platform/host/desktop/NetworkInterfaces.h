#pragma once
#include "platform/EngineInternal.h"
// Network reachability from the interfaces the system reports, the way a phone answers it:
// a local network when a non-loopback interface is up and running, the carrier's data network
// when only modem-style interfaces are (wwan, rmnet, ppp, usb tethering...), else none.
#include <cstddef>

#include "platform/host/Host.h"

namespace eng {

struct InterfaceState {
    const char* name;
    unsigned flags;  // IFF_UP, IFF_RUNNING, IFF_LOOPBACK from <net/if.h>
};

NetworkReachability ReachabilityOf(const InterfaceState* interfaces, std::size_t count);

// Reads the interfaces that hold an IPv4 or IPv6 address. Allocates nothing: the game asks
// from a per-frame behaviour.
class InterfaceProbe {
public:
    InterfaceProbe();
    ~InterfaceProbe();
    InterfaceProbe(const InterfaceProbe&) = delete;
    InterfaceProbe& operator=(const InterfaceProbe&) = delete;

    NetworkReachability Poll();

private:
    int socket_ = -1;
};

}  // namespace eng
