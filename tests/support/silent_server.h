#pragma once

#include <string>

namespace korvane::test {

// A local TCP port that takes connections and never answers: a server that hangs. Connections
// wait in the listening queue, so the connecting side sees an open connection and silence.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // "127.0.0.1:PORT"
    const std::string& address() const { return address_; }

private:
    int socket_ = -1;
    std::string address_;
};

} // namespace korvane::test
