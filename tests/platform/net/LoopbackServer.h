#pragma once
// Test servers on 127.0.0.1 only: an HTTP server on a free port, run on its
// own thread for the length of a test, and raw ports that refuse or ignore
// connections.

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <string>
#include <thread>

namespace testnet {

class LoopbackServer {
public:
    LoopbackServer() {
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    httplib::Server &Http() { return _server; }
    // "127.0.0.1:<port>".
    std::string Host() const { return "127.0.0.1:" + std::to_string(_port); }
    std::string Url(const std::string &path) const { return "http://" + Host() + path; }

    // Stops listening; later connections are refused.
    void Stop() {
        if (!_thread.joinable())
            return;
        _server.stop();
        _thread.join();
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

// A TCP port on 127.0.0.1 that either refuses connections (bound, not
// listening) or accepts them into its backlog and never answers.
class RawPort {
public:
    enum class Mode { Refuses, NeverAnswers };

    explicit RawPort(Mode mode) {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr *>(&address), &length);
        _port = ntohs(address.sin_port);
        if (mode == Mode::NeverAnswers)
            ::listen(_socket, 4);
    }
    ~RawPort() { ::close(_socket); }
    RawPort(const RawPort &) = delete;
    RawPort &operator=(const RawPort &) = delete;

    std::string Host() const { return "127.0.0.1:" + std::to_string(_port); }

private:
    int _socket = -1;
    int _port = 0;
};

} // namespace testnet
