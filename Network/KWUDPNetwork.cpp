#include "Network/KWUDPNetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/DebugLog.h"
#include "core/StringUtils.h"

namespace {
sockaddr_in ToSockaddr(const KWPeerAddress& a) {
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_addr.s_addr = htonl(a.ip);
    s.sin_port = htons(a.port);
    return s;
}
KWPeerAddress FromSockaddr(const sockaddr_in& s) {
    KWPeerAddress a;
    a.ip = ntohl(s.sin_addr.s_addr);
    a.port = ntohs(s.sin_port);
    return a;
}
}  // namespace

std::string KWPeerAddress::ToString() const {
    return FormatString("%u.%u.%u.%u:%u", (ip >> 24) & 0xFF, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF, port);
}

KWUDPNetwork::~KWUDPNetwork() { Close(); }

bool KWUDPNetwork::Resolve(const std::string& host, uint16_t port, KWPeerAddress& out) {
    if (host.empty()) return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0 || !list) {
        DEBUG_LOG("KWUDPNetwork::Resolve --> FAIL (%s)", gai_strerror(rc));
        return false;
    }
    out = FromSockaddr(*reinterpret_cast<const sockaddr_in*>(list->ai_addr));
    out.port = port;
    freeaddrinfo(list);
    return true;
}

bool KWUDPNetwork::Configure() {
    int size = kSocketBufferBytes;
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    return true;
}

bool KWUDPNetwork::OpenConnected(const KWPeerAddress& server) {
    Close();
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        DEBUG_LOG("KWUDPNetwork::OpenConnected --> FAIL (socket: %s)", std::strerror(errno));
        return false;
    }
    Configure();
    sockaddr_in s = ToSockaddr(server);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&s), sizeof s) != 0) {
        DEBUG_LOG("KWUDPNetwork::OpenConnected --> FAIL (connect %s: %s)", server.ToString().c_str(),
                  std::strerror(errno));
        Close();
        return false;
    }
    connected_ = true;
    remote_ = server;
    return true;
}

bool KWUDPNetwork::OpenBound(const std::string& localIp, uint16_t port) {
    Close();
    KWPeerAddress local;
    in_addr addr{};
    if (inet_pton(AF_INET, localIp.c_str(), &addr) != 1) {
        DEBUG_LOG("KWUDPNetwork::OpenBound --> FAIL (address %s)", localIp.c_str());
        return false;
    }
    local.ip = ntohl(addr.s_addr);
    local.port = port;
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        DEBUG_LOG("KWUDPNetwork::OpenBound --> FAIL (socket: %s)", std::strerror(errno));
        return false;
    }
    Configure();
    sockaddr_in s = ToSockaddr(local);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&s), sizeof s) != 0) {
        DEBUG_LOG("KWUDPNetwork::OpenBound --> FAIL (bind %s: %s)", local.ToString().c_str(), std::strerror(errno));
        Close();
        return false;
    }
    return true;
}

KWPeerAddress KWUDPNetwork::Local() const {
    sockaddr_in s{};
    socklen_t len = sizeof s;
    if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&s), &len) != 0) return {};
    return FromSockaddr(s);
}

bool KWUDPNetwork::Send(const uint8_t* data, size_t length) {
    if (fd_ < 0 || !connected_) return false;
    ssize_t n;
    do {
        n = ::send(fd_, data, length, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(length);
}

bool KWUDPNetwork::SendTo(const KWPeerAddress& to, const uint8_t* data, size_t length) {
    if (fd_ < 0) return false;
    if (connected_) return to == remote_ && Send(data, length);
    sockaddr_in s = ToSockaddr(to);
    ssize_t n;
    do {
        n = ::sendto(fd_, data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&s), sizeof s);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(length);
}

KWUDPNetwork::ReceiveStatus KWUDPNetwork::Receive(uint8_t* buffer, size_t capacity, KWPeerAddress& from,
                                                  size_t& length, int timeoutMs) {
    if (fd_ < 0) return ReceiveStatus::Error;
    if (timeoutMs > 0) {
        pollfd p{fd_, POLLIN, 0};
        int rc;
        do {
            rc = ::poll(&p, 1, timeoutMs);
        } while (rc < 0 && errno == EINTR);
        if (rc < 0 || (rc > 0 && (p.revents & POLLNVAL))) return ReceiveStatus::Error;
        if (rc == 0) return ReceiveStatus::Nothing;
    }
    sockaddr_in s{};
    socklen_t len = sizeof s;
    ssize_t n;
    do {
        n = ::recvfrom(fd_, buffer, capacity, MSG_DONTWAIT | MSG_TRUNC, reinterpret_cast<sockaddr*>(&s), &len);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        // A connected socket reports an earlier ICMP "port unreachable" here; it is not fatal.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNREFUSED) return ReceiveStatus::Nothing;
        return ReceiveStatus::Error;
    }
    from = FromSockaddr(s);
    length = static_cast<size_t>(n);
    return ReceiveStatus::Datagram;
}

void KWUDPNetwork::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connected_ = false;
    remote_ = {};
}
