/*
 * Checks the rule that turns a list of network interfaces into one reachability answer, first on
 * written-out name and flag pairs, then on the machine running the test. The table calls
 * ReachabilityOf directly, so its cases do not depend on the host. The second test fills the same
 * kind of list from getifaddrs and compares the result with InterfaceProbe::Poll, so both ways of
 * gathering interfaces must agree.
 */
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host/desktop/NetworkInterfaces.h"

using namespace eng;

namespace {

// Both flags are needed before an interface counts: the table expects NotReachable for eth0 with
// IFF_UP alone and for wlan0 with IFF_RUNNING alone.
constexpr unsigned kUpRunning = IFF_UP | IFF_RUNNING;

TEST(Reachability, InterfacesThatAreUpDecideTheAnswer) {
    struct Case {
        std::vector<InterfaceState> interfaces;
        NetworkReachability expected;
    } cases[] = {
        {{}, NetworkReachability::NotReachable},
        {{{"lo", kUpRunning | IFF_LOOPBACK}}, NetworkReachability::NotReachable},
        {{{"eth0", IFF_UP}}, NetworkReachability::NotReachable},  // cable out
        {{{"wlan0", IFF_RUNNING}}, NetworkReachability::NotReachable},
        {{{"eth0", kUpRunning}}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {{{"wlp2s0", kUpRunning}}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {{{"wwan0", kUpRunning}}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {{{"rmnet_data0", kUpRunning}}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {{{"ppp0", kUpRunning}}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {{{"usb0", kUpRunning}}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {{{"ppp0", kUpRunning}, {"wlan0", kUpRunning}}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {{{"ppp0", IFF_UP}, {"wlan0", IFF_UP}}, NetworkReachability::NotReachable},
        {{{"docker0", kUpRunning}, {"veth12ab", kUpRunning}, {"virbr0", kUpRunning}}, NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (auto& i : c.interfaces) shown += std::string(i.name) + " ";
        EXPECT_EQ(ReachabilityOf(c.interfaces.data(), c.interfaces.size()), c.expected) << shown;
    }
}

TEST(Reachability, ProbeSeesWhatTheSystemReports) {
    // The same rule over getifaddrs, which lists the interfaces with an address that the
    // allocation-free probe reads through ioctl and /proc.
    ifaddrs* list = nullptr;
    ASSERT_EQ(getifaddrs(&list), 0);
    // Names are copied into strings here because ifa_name points into the list that freeifaddrs
    // releases.
    std::vector<std::pair<std::string, unsigned>> seen;
    // getifaddrs gives one entry per address, so a name can appear several times, and ifa_addr may
    // be null.
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
            seen.emplace_back(a->ifa_name, a->ifa_flags);
    freeifaddrs(list);
    std::vector<InterfaceState> states;
    // Nothing changes seen after this point, so the c_str() pointers stay valid through the
    // comparison.
    for (auto& [name, flags] : seen) states.push_back({name.c_str(), flags});
    InterfaceProbe probe;
    EXPECT_EQ(probe.Poll(), ReachabilityOf(states.data(), states.size()));
}

}  // namespace
