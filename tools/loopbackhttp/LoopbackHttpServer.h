// A small HTTP/1.1 server for tests: listens on 127.0.0.1 only (a free port), answers GET
// requests from a table of canned responses and from folders on disk, and can stall before or
// after the response header. One detached thread per connection; file answers keep the connection
// open for further requests, canned answers close it. A file answers a request for the rest of it
// from a byte on ("Range: bytes=<first>-") with that part (206, or 416 past its end); a canned
// answer does so when it says so. Stop() (or the destructor) ends every thread.
// With UseTls before Start it speaks HTTPS (OpenSSL) with a certificate the test made.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace loopback_http {

struct Response {
    int status = 200;
    std::string body{};
    std::string location{};        // a Location header when not empty
    int stallBeforeHeaderMs = 0;   // silence after the request, before anything is sent
    int stallAfterHeaderMs = 0;    // silence between the header and the body
    int pieces = 1;                // the body is sent in this many parts...
    int pauseBetweenPiecesMs = 0;  // ...with this silence between them
    bool ranges = false;           // a request for the rest from a byte on gets that part (206)...
    std::string contentRange{};    // ...saying it is this part when not empty (a wrong one, for tests)
};

class Server {
public:
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Serves HTTPS from the next Start: the certificate (PEM, the server's first, then any
    // intermediates) and its private key (PEM). False when OpenSSL refuses them.
    bool UseTls(const std::string& certificateFile, const std::string& keyFile);
    // Listens and starts serving; false when no socket could be had.
    bool Start();
    void Stop();
    uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>/", or "https://..." with TLS; `host` names the machine otherwise
    // (e.g. "localhost").
    std::string Base(const std::string& host = "127.0.0.1") const;

    // The response for a request target (the path with its query; a target without a response of
    // its own is looked up again without its query).
    void Route(const std::string& target, Response response);
    // Serves the files under `folder` for targets beginning with `prefix` (e.g. "/live/").
    void ServeFolder(const std::string& prefix, const std::string& folder);
    // The request targets received so far, in order.
    std::vector<std::string> Targets() const;
    // The Range header of each request received so far ("" for none), in the order of Targets.
    std::vector<std::string> Ranges() const;

private:
    void AcceptLoop();
    struct Channel;
    void Serve(int fd);
    // Sends the response to one request; true when the connection stays open for another.
    bool Answer(Channel& channel, const std::string& request);
    bool Sleep(int ms);  // false when stopped meanwhile

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Response> routes_;
    std::vector<std::pair<std::string, std::string>> folders_;
    std::vector<std::string> targets_;
    std::vector<std::string> ranges_;
    int activeConnections_ = 0;  // connection threads still running (detached)
    std::vector<int> openSockets_;
    SSL_CTX* tls_ = nullptr;
};

}  // namespace loopback_http
