/*
 * Tells which kind of network is reachable from the names and flags of the system's interfaces.
 * Poll gathers names from an IPv4 query and from the IPv6 list, merges them in fixed stack arrays,
 * asks for each one's flags, and passes the results to ReachabilityOf, which decides without any
 * system call. One socket is opened at construction and reused by every Poll.
 */
#include "platform/host/desktop/NetworkInterfaces.h"

#include <fcntl.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace eng {
namespace {

bool HasPrefix(const char* name, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (std::strncmp(name, p, std::strlen(p)) == 0) return true;
    return false;
}

constexpr std::size_t kMaxInterfaces = 64;

}  // namespace

NetworkReachability ReachabilityOf(const InterfaceState* interfaces, std::size_t count) {
    // Both kinds are collected first because a local network wins whatever the order: wlan0
    // together with wwan0 reports the local network.
    bool lan = false;
    bool carrier = false;
    for (std::size_t i = 0; i < count; ++i) {
        const InterfaceState& s = interfaces[i];
        if ((s.flags & IFF_LOOPBACK) || !(s.flags & IFF_UP) || !(s.flags & IFF_RUNNING)) continue;
        // Bridges to local containers and virtual machines lead nowhere.
        if (HasPrefix(s.name, {"docker", "veth", "virbr", "vnet", "lxcbr", "lxdbr"})) continue;
        if (HasPrefix(s.name, {"wwan", "wwp", "rmnet", "ppp", "usb", "ccmni", "pdp"})) carrier = true;
        else lan = true;
    }
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

// The socket carries no traffic and serves only the ioctl queries. If it cannot be opened, Poll
// answers NotReachable.
InterfaceProbe::InterfaceProbe() : socket_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}

InterfaceProbe::~InterfaceProbe() {
    if (socket_ >= 0) ::close(socket_);
}

NetworkReachability InterfaceProbe::Poll() {
    if (socket_ < 0) return NetworkReachability::NotReachable;
    char names[kMaxInterfaces][IFNAMSIZ] = {};
    std::size_t count = 0;
    // An interface with both address families is stored once. The check for '\0' at len keeps
    // "eth1" distinct from a stored "eth10", which shares its first four characters.
    auto add = [&](const char* name, std::size_t len) {
        if (count >= kMaxInterfaces || len == 0 || len >= IFNAMSIZ) return;
        for (std::size_t i = 0; i < count; ++i)
            if (std::strncmp(names[i], name, len) == 0 && names[i][len] == '\0') return;
        std::memcpy(names[count], name, len);
        names[count][len] = '\0';
        ++count;
    };

    // Interfaces with an IPv4 address.
    ifreq requests[kMaxInterfaces];
    ifconf conf{};
    // Holds the buffer's size going in and the number of bytes filled coming out, from which the
    // entry count is derived.
    conf.ifc_len = sizeof requests;
    conf.ifc_req = requests;
    if (::ioctl(socket_, SIOCGIFCONF, &conf) == 0)
        for (std::size_t i = 0; i < static_cast<std::size_t>(conf.ifc_len) / sizeof(ifreq); ++i)
            add(requests[i].ifr_name, strnlen(requests[i].ifr_name, IFNAMSIZ));

    // Interfaces with an IPv6 address: the last field of each line of /proc/net/if_inet6.
    int fd = ::open("/proc/net/if_inet6", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buf[8192];
        std::size_t used = 0;
        // Reads on until the end or a full buffer, since one read may return only part of the
        // list.
        for (ssize_t n; used < sizeof buf && (n = ::read(fd, buf + used, sizeof buf - used)) > 0;)
            used += static_cast<std::size_t>(n);
        ::close(fd);
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < used; ++i) {
            // Names are taken only at a newline, so a last line cut off by the full buffer is
            // ignored.
            if (buf[i] != '\n') continue;
            std::size_t end = i;
            std::size_t start = end;
            while (start > lineStart && buf[start - 1] != ' ') --start;
            add(buf + start, end - start);
            lineStart = i + 1;
        }
    }

    // Each state points into names, so both arrays must outlive the call to ReachabilityOf.
    InterfaceState states[kMaxInterfaces];
    std::size_t live = 0;
    for (std::size_t i = 0; i < count; ++i) {
        ifreq r{};
        std::memcpy(r.ifr_name, names[i], IFNAMSIZ);
        // An interface that vanished since it was listed fails here and is left out.
        if (::ioctl(socket_, SIOCGIFFLAGS, &r) != 0) continue;
        // ifr_flags is a signed short; the cast stops its top bit from spreading into the wider
        // flags.
        states[live++] = InterfaceState{names[i], static_cast<unsigned short>(r.ifr_flags)};
    }
    return ReachabilityOf(states, live);
}

}  // namespace eng
