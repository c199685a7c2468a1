// The host address helper: the IPv4 answer for every host, the "&&ipv6" marker, and its log line.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "host/platform/HostHelper.h"

namespace {

using lumen::HostHelper;
using Family = HostHelper::AddressFamily;

TEST(HostHelperTest, EveryHostIsItselfOverIPv4) {
    EXPECT_EQ(HostHelper::GetIPAddress("game.example.com"), "game.example.com&&ipv4");
    // The capture is made anew for each host, so the entry count of 1 covers a single conversion.
    // Even an IPv6 literal and an empty host come back unchanged as IPv4.
    for (const std::string host : {"127.0.0.1", "game.example.com", "::1", ""}) {
        engine::LogCapture log;
        HostHelper::Address address = HostHelper::ConvertIPAddress(host);
        EXPECT_EQ(address.host, host);
        EXPECT_EQ(address.family, Family::InterNetwork);
        EXPECT_EQ(static_cast<int>(address.family), 2);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Info);
        EXPECT_EQ(log.Entries()[0].text, "Convert Address Host:" + host);
    }
}

TEST(HostHelperTest, TheIPv6MarkerOnlyCountsAsSecondPiece) {
    struct Case {
        const char* lookup;
        const char* host;
        Family family;
    };
    // The lookup text is cut at each "&&" and the second piece must be exactly "ipv6", in lower
    // case. In "a&&ipv4&&ipv6" the second piece is ipv4, so the given host is kept; "&&ipv6" does
    // match, and its empty first piece becomes the host.
    const Case cases[] = {
        {"2001:db8::1&&ipv6", "2001:db8::1", Family::InterNetworkV6},
        {"2001:db8::1&&ipv6&&more", "2001:db8::1", Family::InterNetworkV6},
        {"a&&ipv4&&ipv6", "given", Family::InterNetwork},
        {"a&&IPV6", "given", Family::InterNetwork},
        {"ipv6", "given", Family::InterNetwork},
        {"", "given", Family::InterNetwork},
        {"&&ipv6", "", Family::InterNetworkV6},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        HostHelper::Address address = HostHelper::ConvertIPAddress("given", c.lookup);
        EXPECT_EQ(address.host, c.host) << c.lookup;
        EXPECT_EQ(address.family, c.family) << c.lookup;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("Convert Address Host:") + c.host)) << c.lookup;
    }
    // Pins the number itself: 23 differs from Linux's own AF_INET6, which is 10, so the value does
    // not suit a socket call there as it stands.
    EXPECT_EQ(static_cast<int>(Family::InterNetworkV6), 23);
}

}  // namespace
