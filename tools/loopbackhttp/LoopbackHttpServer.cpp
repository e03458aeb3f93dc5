#include "tools/loopbackhttp/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace loopback_http {

namespace {

constexpr size_t kMaxRequestBytes = 16384;
constexpr size_t kFilePiece = 256 * 1024;

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 206: return "Partial Content";
        case 404: return "Not Found";
        case 416: return "Range Not Satisfiable";
        default: return "Status";
    }
}

// The target of "GET <target> HTTP/1.x", or "" when the request is not such a line.
std::string TargetOf(const std::string& request) {
    if (request.rfind("GET ", 0) != 0) return "";
    const size_t end = request.find(' ', 4);
    if (end == std::string::npos) return "";
    return request.substr(4, end - 4);
}

// The value of the request's Range header ("" when it has none).
std::string RangeOf(const std::string& request) {
    std::string lower = request;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const size_t at = lower.find("\r\nrange:");
    if (at == std::string::npos) return "";
    size_t begin = at + 8;
    while (begin < request.size() && request[begin] == ' ') ++begin;
    return request.substr(begin, request.find("\r\n", begin) - begin);
}

// The first byte of "bytes=<first>-", or false for any other range.
bool FirstByteOf(const std::string& range, uint64_t& first) {
    if (range.rfind("bytes=", 0) != 0 || range.size() < 8 || range.back() != '-') return false;
    first = 0;
    for (size_t i = 6; i + 1 < range.size(); ++i) {
        if (range[i] < '0' || range[i] > '9') return false;
        first = first * 10 + static_cast<uint64_t>(range[i] - '0');
    }
    return true;
}

}  // namespace

// One connection, plain or TLS.
struct Server::Channel {
    int fd = -1;
    SSL* ssl = nullptr;

    bool SendAll(const char* data, size_t size) {
        while (size > 0) {
            ssize_t n;
            if (ssl) {
                const int wrote = SSL_write(ssl, data, static_cast<int>(std::min<size_t>(size, 1 << 30)));
                n = wrote > 0 ? wrote : -1;
                if (n < 0) return false;
            } else {
                n = ::send(fd, data, size, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    ssize_t Receive(char* buffer, size_t size) {
        if (ssl) {
            const int got = SSL_read(ssl, buffer, static_cast<int>(size));
            return got > 0 ? got : -1;
        }
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, size, 0);
            if (n < 0 && errno == EINTR) continue;
            return n;
        }
    }
};

Server::Server() = default;
Server::~Server() {
    Stop();
    if (tls_) SSL_CTX_free(tls_);
}

bool Server::UseTls(const std::string& certificateFile, const std::string& keyFile) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) return false;
    if (SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context) != 1) {
        ERR_clear_error();
        SSL_CTX_free(context);
        return false;
    }
    if (tls_) SSL_CTX_free(tls_);
    tls_ = context;
    return true;
}

bool Server::Start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread(&Server::AcceptLoop, this);
    return true;
}

void Server::Stop() {
    if (listener_ < 0) return;
    stopping_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_all();
        for (int fd : openSockets_) ::shutdown(fd, SHUT_RDWR);
    }
    ::shutdown(listener_, SHUT_RDWR);
    if (acceptThread_.joinable()) acceptThread_.join();
    ::close(listener_);
    listener_ = -1;
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return activeConnections_ == 0; });
}

std::string Server::Base(const std::string& host) const {
    return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + "/";
}

void Server::Route(const std::string& target, Response response) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[target] = std::move(response);
}

void Server::ServeFolder(const std::string& prefix, const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_.emplace_back(prefix, folder);
}

std::vector<std::string> Server::Targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

std::vector<std::string> Server::Ranges() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ranges_;
}

bool Server::Sleep(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
    return !stopping_;
}

void Server::AcceptLoop() {
    while (!stopping_) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            ::close(fd);
            return;
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        openSockets_.push_back(fd);
        ++activeConnections_;
        std::thread(&Server::Serve, this, fd).detach();
    }
}

void Server::Serve(int fd) {
    std::string pending;
    char buffer[4096];
    Channel channel;
    channel.fd = fd;
    bool open = true;
    if (tls_) {
        // OpenSSL writes with write(), not send(MSG_NOSIGNAL): a client that went away must not
        // end the test program, so this thread takes no SIGPIPE (the write fails with EPIPE).
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // A client that refuses the certificate ends the handshake: nothing more to do.
        channel.ssl = SSL_new(tls_);
        open = channel.ssl && SSL_set_fd(channel.ssl, fd) == 1 && SSL_accept(channel.ssl) == 1;
        if (!open) ERR_clear_error();
    }
    // One request after the other on the connection, until the client closes it.
    for (; open && !stopping_;) {
        size_t headerEnd;
        while ((headerEnd = pending.find("\r\n\r\n")) == std::string::npos && pending.size() < kMaxRequestBytes) {
            const ssize_t n = channel.Receive(buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<size_t>(n));
        }
        if (headerEnd == std::string::npos) break;
        const std::string request = pending.substr(0, headerEnd + 4);
        pending.erase(0, headerEnd + 4);
        open = Answer(channel, request);
    }
    if (channel.ssl) {
        SSL_shutdown(channel.ssl);
        SSL_free(channel.ssl);
        ERR_clear_error();
    }
    ::shutdown(fd, SHUT_WR);
    // Let the client read to the end before the socket goes.
    while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
    std::lock_guard<std::mutex> lock(mutex_);
    openSockets_.erase(std::remove(openSockets_.begin(), openSockets_.end(), fd), openSockets_.end());
    ::close(fd);
    --activeConnections_;
    wake_.notify_all();
}

bool Server::Answer(Channel& channel, const std::string& request) {
    const std::string target = TargetOf(request);
    const std::string range = RangeOf(request);
    Response response;
    std::string file;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        targets_.push_back(target);
        ranges_.push_back(range);
        auto it = routes_.find(target);
        if (it == routes_.end()) it = routes_.find(target.substr(0, target.find('?')));
        if (it != routes_.end()) {
            response = it->second;
            found = true;
        } else {
            for (const auto& [prefix, folder] : folders_) {
                if (target.rfind(prefix, 0) != 0) continue;
                const std::string relative = target.substr(prefix.size());
                if (relative.find("..") != std::string::npos) break;
                struct stat st;
                const std::string path = folder + "/" + relative;
                if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                    file = path;
                    found = true;
                }
                break;
            }
        }
    }
    if (!found) {
        response = Response{};
        response.status = 404;
        response.body = "not found";
    }
    // Canned answers close the connection; files keep it for the next request.
    const bool keepOpen = !file.empty();

    bool ok = response.stallBeforeHeaderMs == 0 || Sleep(response.stallBeforeHeaderMs);
    int fileFd = -1;
    uint64_t length = response.body.size();
    if (!file.empty()) {
        fileFd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fileFd < 0 || ::fstat(fileFd, &st) != 0)
            ok = false;
        else
            length = static_cast<uint64_t>(st.st_size);
    }
    // The rest from a byte on, for a file or a canned answer that takes ranges.
    const std::string claimedRange = response.contentRange;
    response.contentRange.clear();
    uint64_t first = 0;
    if (ok && (fileFd >= 0 || response.ranges) && response.status == 200 && FirstByteOf(range, first)) {
        if (first >= length) {
            response.status = 416;
            response.contentRange = "bytes */" + std::to_string(length);
            response.body.clear();
            if (fileFd >= 0) ::close(fileFd);
            fileFd = -1;
            length = 0;
        } else {
            response.status = 206;
            response.contentRange = !claimedRange.empty()
                                        ? claimedRange
                                        : "bytes " + std::to_string(first) + "-" + std::to_string(length - 1) + "/" +
                                              std::to_string(length);
            if (fileFd >= 0)
                ok = ::lseek(fileFd, static_cast<off_t>(first), SEEK_SET) == static_cast<off_t>(first);
            else
                response.body.erase(0, first);
            length -= first;
        }
    }
    if (ok) {
        char header[512];
        int n = std::snprintf(header, sizeof header, "HTTP/1.1 %d %s\r\nContent-Length: %llu\r\nConnection: %s\r\n",
                              response.status, Reason(response.status), static_cast<unsigned long long>(length),
                              keepOpen ? "keep-alive" : "close");
        std::string head(header, static_cast<size_t>(n));
        if (!response.location.empty()) head += "Location: " + response.location + "\r\n";
        if (!response.contentRange.empty()) head += "Content-Range: " + response.contentRange + "\r\n";
        head += "\r\n";
        ok = channel.SendAll(head.data(), head.size());
    }
    if (ok && response.stallAfterHeaderMs > 0) ok = Sleep(response.stallAfterHeaderMs);
    if (ok && fileFd >= 0) {
        std::vector<char> piece(kFilePiece);
        uint64_t sent = 0;
        while (ok && sent < length) {
            const ssize_t n = ::read(fileFd, piece.data(), piece.size());
            if (n <= 0)
                ok = false;
            else
                ok = channel.SendAll(piece.data(), static_cast<size_t>(n));
            if (n > 0) sent += static_cast<uint64_t>(n);
        }
    } else if (ok) {
        const size_t pieces = static_cast<size_t>(std::max(1, response.pieces));
        const size_t step = (response.body.size() + pieces - 1) / pieces;
        for (size_t at = 0; ok && at < response.body.size(); at += step) {
            if (at > 0 && response.pauseBetweenPiecesMs > 0) ok = Sleep(response.pauseBetweenPiecesMs);
            if (ok) ok = channel.SendAll(response.body.data() + at, std::min(step, response.body.size() - at));
        }
    }
    if (fileFd >= 0) ::close(fileFd);
    return ok && keepOpen;
}

}  // namespace loopback_http
