/*
 * Tests the CUPS spooler without a real print server: address parsing, the stall timeout setting,
 * and behaviour when the server refuses or never answers. Failing servers are made locally, either
 * as a port that was just released or as a SilentServer that stays open during the test. The
 * spooler's own calls report trouble as SpoolerError, while GetPrinterNames and defaultPrinterName
 * turn it into an empty result.
 */
#include "printing/printer_list.h"
#include "printing/spooler_cups.h"
#include "support/scoped_environment.h"
#include "support/silent_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane {
namespace {

using test::ScopedEnvironment;
using test::SilentServer;

// A missing port takes the 631 passed in, and a socket path gets port 0. Brackets are removed from
// the host, and they are needed to add a port to an IPv6 address: bare "fe80::1" is taken whole,
// not as a host with port 1.
TEST(ParseCupsServerTest, HostPortSocketAndIpv6Forms) {
    const std::vector<std::pair<std::string, CupsServerAddress>> table{
        {"localhost", {"localhost", 631}}, {"print.example:8631", {"print.example", 8631}},
        {"127.0.0.1:1", {"127.0.0.1", 1}}, {"host:65535", {"host", 65535}},
        {"[::1]:8631", {"::1", 8631}},     {"[fe80::1]", {"fe80::1", 631}},
        {"fe80::1", {"fe80::1", 631}},     {"/run/cups/cups.sock", {"/run/cups/cups.sock", 0}}};
    for (const auto& [text, address] : table) {
        EXPECT_EQ(parseCupsServer(text, 631), address) << text;
    }
}

TEST(ParseCupsServerTest, MalformedAddressesAreRefused) {
    // Ports must be entirely digits and lie between 1 and 65535, so both 0 and 65536 fail. A
    // bracket must be closed, hold an address and be followed by a colon or nothing.
    for (const std::string text : {"", ":631", "host:", "host:abc", "host:12x", "host:0", "host:65536",
                                   "host:-1", "[::1", "[::1]8631", "[]:631"}) {
        EXPECT_THROW(parseCupsServer(text, 631), SpoolerError) << text;
    }
}

// A local port on which nothing listens: the scheduler there is unreachable.
std::string unreachableServer() {
    // The port in the zeroed address is 0, so bind lets the system choose a free one and
    // getsockname reads back which. The socket never listens, and closing it releases the port.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // In and out parameter: getsockname needs the capacity of the structure here and writes back
    // the length used.
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    // The port is held in network byte order and must be converted before it is printed.
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

TEST(CupsSpoolerTest, APortWhereNothingListensIsReportedAsRefused) {
    const std::string server = unreachableServer();
    CupsSpooler spooler(server);
    try {
        spooler.openPrinter("Printer");
        ADD_FAILURE() << "opened a printer on " << server;
    } catch (const SpoolerError& error) {
        // The whole message is compared, so it has to carry the address as given and the system's
        // text for ECONNREFUSED.
        EXPECT_EQ(std::string(error.what()),
                  "cannot reach the print server " + server + ": " + std::strerror(ECONNREFUSED));
    }
}

TEST(CupsSpoolerTest, AnUnreachableSchedulerListsNothingAndOpensNothing) {
    CupsSpooler spooler(unreachableServer());
    EXPECT_EQ(GetPrinterNames(spooler), std::vector<std::string>{});
    // Asking for the default printer must not throw; an empty name means there is none to offer.
    EXPECT_EQ(spooler.defaultPrinterName(), "");
    EXPECT_THROW(spooler.openPrinter("Printer"), SpoolerError);
    EXPECT_THROW(spooler.openPrinter(""), SpoolerError);
}

// Neither a port where nothing listens nor a server that never answers keeps the listing waiting:
// it fails with a reason that names the server, and the window's list stays empty.
TEST(CupsSpoolerTest, AServerThatCannotBeAskedFailsTheListingWithTheReason) {
    // Declared outside the loop so that it keeps accepting connections without replying until both
    // servers have been tried.
    const SilentServer silent;
    for (const std::string& server : {unreachableServer(), silent.address()}) {
        CupsSpooler spooler(server);
        try {
            spooler.printerNames();
            ADD_FAILURE() << server << " listed printers";
        } catch (const SpoolerError& error) {
            EXPECT_NE(std::string(error.what()).find(server), std::string::npos) << error.what();
            // The system's own reason, not a guess: a closed port is not a host that is down.
            EXPECT_EQ(std::string(error.what()).find("Host is down"), std::string::npos) << error.what();
        }
        EXPECT_EQ(GetPrinterNames(spooler), std::vector<std::string>{}) << server;
        EXPECT_EQ(spooler.defaultPrinterName(), "") << server;
        EXPECT_THROW(spooler.openPrinter("Printer"), SpoolerError) << server;
    }
}

// KORVANE_STALL_TIMEOUT holds seconds; anything but a positive number leaves the build's setting.
TEST(CupsStallTimeoutTest, ReadsPositiveSecondsFromTheEnvironment) {
    // Called at once, so the variable is back to its former state before the table runs. The
    // result is the fallback that the refused values are compared with.
    const auto builtIn = [] {
        ScopedEnvironment unset("KORVANE_STALL_TIMEOUT", "");
        return configuredStallTimeout();
    }();
    EXPECT_GT(builtIn, std::chrono::milliseconds(0));
    // Fractions count, so "0.5" gives 500 ms. "1e30" is positive, but its 1e33 milliseconds do not
    // fit a 64-bit count, so it falls back like "inf" does.
    const std::vector<std::pair<std::string, std::chrono::milliseconds>> table{
        {"2", std::chrono::seconds(2)},
        {"0.5", std::chrono::milliseconds(500)},
        {"600", std::chrono::minutes(10)},
        {"0", builtIn},
        {"-3", builtIn},
        {"abc", builtIn},
        {"5s", builtIn},
        {"nan", builtIn},
        {"inf", builtIn},
        {"1e30", builtIn}};
    for (const auto& [text, expected] : table) {
        ScopedEnvironment variable("KORVANE_STALL_TIMEOUT", text);
        EXPECT_EQ(configuredStallTimeout(), expected) << text;
    }
}

TEST(CupsSpoolerTest, DocumentCallsNeedAnOpenPrinterAndAStartedDocument) {
    CupsSpooler spooler(unreachableServer());
    EXPECT_THROW(spooler.startDocument("file.txt"), SpoolerError);
    EXPECT_THROW(spooler.startPage(), SpoolerError);
    EXPECT_THROW(spooler.writeBytes("x"), SpoolerError);
    EXPECT_THROW(spooler.endPage(), SpoolerError);
    EXPECT_THROW(spooler.endDocument(), SpoolerError);
    // Cancelling and closing are cleanup calls and must do nothing when nothing is open; an
    // exception from either would fail the test.
    spooler.cancelDocument();
    spooler.closePrinter();
}

} // namespace
} // namespace korvane
