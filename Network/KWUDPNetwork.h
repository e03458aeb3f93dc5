// The UDP socket of the transport (IPv4). In connecting mode the socket is connect()ed to the
// resolved server, so the kernel passes no datagram from any other sender; in serving mode it
// is bound to a local address and talks to many peers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// An IPv4 address and port, both in host byte order.
struct KWPeerAddress {
    uint32_t ip = 0;
    uint16_t port = 0;

    std::string ToString() const;  // "a.b.c.d:port"
    bool operator==(const KWPeerAddress& o) const { return ip == o.ip && port == o.port; }
    bool operator!=(const KWPeerAddress& o) const { return !(*this == o); }
    bool operator<(const KWPeerAddress& o) const { return ip != o.ip ? ip < o.ip : port < o.port; }
};

struct KWPeerAddressHash {
    size_t operator()(const KWPeerAddress& a) const { return std::hash<uint64_t>()((uint64_t(a.ip) << 16) | a.port); }
};

class KWUDPNetwork {
public:
    static constexpr int kSocketBufferBytes = 2 * 1024 * 1024;

    KWUDPNetwork() = default;
    ~KWUDPNetwork();
    KWUDPNetwork(const KWUDPNetwork&) = delete;
    KWUDPNetwork& operator=(const KWUDPNetwork&) = delete;

    // Resolves `host` (a name or a dotted address) to its first IPv4 address.
    static bool Resolve(const std::string& host, uint16_t port, KWPeerAddress& out);

    // Opens a socket connected to `server`, with 2 MiB buffers.
    bool OpenConnected(const KWPeerAddress& server);
    // Opens a socket bound to `localIp`:`port` (port 0 = any free port), with 2 MiB buffers.
    bool OpenBound(const std::string& localIp, uint16_t port);
    bool IsOpen() const { return fd_ >= 0; }
    bool IsConnected() const { return connected_; }
    KWPeerAddress Remote() const { return remote_; }
    KWPeerAddress Local() const;

    // Sends one datagram to the connected server.
    bool Send(const uint8_t* data, size_t length);
    // Sends one datagram to `to` (serving mode; in connecting mode `to` must be the server).
    bool SendTo(const KWPeerAddress& to, const uint8_t* data, size_t length);
    // Sends `count` datagrams with as few system calls as possible; `to` may be null on a
    // connected socket. Returns how many went out.
    size_t SendBatch(const KWPeerAddress* to, const uint8_t* const* data, const size_t* lengths, size_t count);
    enum class ReceiveStatus { Datagram, Nothing, Error };
    // Waits up to `timeoutMs` (0 = no wait) for a datagram. On Datagram, `length` is its full
    // length, which may exceed `capacity` (the rest was cut off). Error: the socket is unusable.
    ReceiveStatus Receive(uint8_t* buffer, size_t capacity, KWPeerAddress& from, size_t& length, int timeoutMs);

    void Close();

private:
    bool Configure();

    int fd_ = -1;
    bool connected_ = false;
    int receiveTimeoutMs_ = -1;  // the SO_RCVTIMEO now set
    KWPeerAddress remote_;
};
