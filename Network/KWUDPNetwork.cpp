#include "Network/KWUDPNetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

KWUDPNetwork::ReceiveStatus KWUDPNetwork::Receive(uint8_t* buffer, size_t capacity, KWPeerAddress& from, size_t& length,
                                                  int timeoutMs) {
    if (fd_ < 0) return ReceiveStatus::Error;
    int flags = MSG_TRUNC;
    if (timeoutMs > 0) {
        // A blocking read bounded by the socket's receive time-out: one system call per wait.
        if (timeoutMs != receiveTimeoutMs_) {
            timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
            if (setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return ReceiveStatus::Error;
            receiveTimeoutMs_ = timeoutMs;
        }
    } else {
        flags |= MSG_DONTWAIT;
    }
    sockaddr_in s{};
    socklen_t len = sizeof s;
    ssize_t n;
    do {
        n = ::recvfrom(fd_, buffer, capacity, flags, reinterpret_cast<sockaddr*>(&s), &len);
    } while (n < 0 && errno == EINTR && timeoutMs <= 0);
    if (n < 0 && errno == EINTR) return ReceiveStatus::Nothing;
    if (n < 0) {
        // A connected socket reports an earlier ICMP "port unreachable" here; it is not fatal.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNREFUSED) return ReceiveStatus::Nothing;
        return ReceiveStatus::Error;
    }
    from = FromSockaddr(s);
    length = static_cast<size_t>(n);
    return ReceiveStatus::Datagram;
}

size_t KWUDPNetwork::SendBatch(const KWPeerAddress* to, const uint8_t* const* data, const size_t* lengths,
                               size_t count) {
    if (fd_ < 0) return 0;
    if (!to && !connected_) return 0;
    if (to && connected_ && *to != remote_) return 0;
    constexpr size_t kChunk = 64;
    mmsghdr msgs[kChunk];
    iovec iov[kChunk];
    sockaddr_in addr{};
    const bool named = to && !connected_;
    if (named) addr = ToSockaddr(*to);
    size_t sent = 0;
    bool retried = false;
    while (sent < count) {
        const size_t n = std::min(kChunk, count - sent);
        for (size_t i = 0; i < n; ++i) {
            iov[i].iov_base = const_cast<uint8_t*>(data[sent + i]);
            iov[i].iov_len = lengths[sent + i];
            msgs[i] = mmsghdr{};
            msgs[i].msg_hdr.msg_iov = &iov[i];
            msgs[i].msg_hdr.msg_iovlen = 1;
            if (named) {
                msgs[i].msg_hdr.msg_name = &addr;
                msgs[i].msg_hdr.msg_namelen = sizeof addr;
            }
        }
        int rc;
        do {
            rc = ::sendmmsg(fd_, msgs, static_cast<unsigned>(n), MSG_NOSIGNAL);
        } while (rc < 0 && errno == EINTR);
        if (rc <= 0) {
            // ECONNREFUSED reports (and clears) an earlier ICMP error of the connected peer.
            if (rc < 0 && errno == ECONNREFUSED && !retried) {
                retried = true;
                continue;
            }
            break;
        }
        sent += static_cast<size_t>(rc);
    }
    return sent;
}

void KWUDPNetwork::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connected_ = false;
    remote_ = {};
    receiveTimeoutMs_ = -1;
}
