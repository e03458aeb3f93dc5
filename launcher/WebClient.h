// The one HTTP client of the program: a blocking GET over libcurl that hands the body in pieces to
// a sink and reports three outcome values (error, HTTP status, body bytes received).
//
// Only https is fetched, except plain http to a loopback host (127.0.0.0/8, "localhost", [::1]),
// which the tests' local server uses. The peer certificate and host name are verified, TLS 1.2 is
// the least accepted, redirects are followed to https addresses only, and a proxy is taken from
// the environment (never for a loopback host). The time-out bounds the connection set-up and any
// stall (no byte moving for that long), the floor rate a transfer that keeps moving too slowly, and
// the request deadline the whole request.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Receives the body piece by piece (never an empty piece); answering false stops the transfer
// and fails the request.
using HttpBodySink = std::function<bool(const char* data, size_t size)>;

// Outcome values of a request: `error` is the libcurl result code (0 when none was recorded),
// `status` the final HTTP status (0 when no response header was read), `bytes` the body bytes
// received, a piece that the sink refused included.
struct HttpOutcome {
    uint32_t error = 0;
    uint32_t status = 0;
    uint64_t bytes = 0;
};

// The cap of HttpGetString's text; a body of exactly this size is accepted.
inline constexpr size_t kHttpStringLimit = 8388608;

// The GET itself, silent. True only when the final status was 200, the whole body was read and
// the sink accepted every piece. A status other than 200 reads no body.
// `deadlineMs` bounds this request as a whole; 0 or less takes RequestDeadline().
bool HttpRequest(const std::string& url, const HttpBodySink& sink, int timeoutMs, uint32_t& error, uint32_t& status,
                 uint64_t& bytes, int deadlineMs = 0);
// HttpRequest plus one "http: " line to the web log: the address without its query (which may
// carry this PC's adapter addresses), then "ok, N bytes" or the outcome values.
bool HttpGet(const std::string& url, const HttpBodySink& sink, int timeoutMs, int deadlineMs = 0);
// HttpGet into `text` (at most kHttpStringLimit bytes); `text` is empty on failure.
bool HttpGetString(const std::string& url, std::string& text, int timeoutMs, int deadlineMs = 0);

// Where the body of a ranged request begins, handed over before its first byte: 0 for a whole body
// (200), the first byte of the part for a partial one (206, from its Content-Range), or
// kHttpUnknownStart when the server's answer does not say which part it is (a 206 whose
// Content-Range does not read, a 416). Answering false stops the transfer and fails the request.
inline constexpr uint64_t kHttpUnknownStart = UINT64_MAX;
using HttpBodyStart = std::function<bool(uint64_t startsAt)>;

// A GET of the body from byte `from` on: with `from` above 0 it asks for the rest only
// ("Range: bytes=<from>-") and takes either answer, the part (206) or the whole body (200, a server
// that ignores ranges); `start` learns which before the first byte reaches the sink. A 416 (no such
// part) tells `start` kHttpUnknownStart and reads no body. With `from` 0 it is HttpGet, `start`
// learning 0. True only when the answer's whole body was read and accepted. Logs one "http: " line
// as HttpGet does, naming the first byte asked for when it is not 0.
bool HttpGetFrom(const std::string& url, uint64_t from, const HttpBodyStart& start, const HttpBodySink& sink,
                 int timeoutMs, int deadlineMs = 0);

// Reads the value of a Content-Range header, "bytes <first>-<last>/<length>" (the length may be
// "*"; the unit in any letter case, blanks around the value allowed): true with the first and the
// last byte of the part and the whole length (kHttpUnknownStart for "*"), when the last byte is
// not before the first and, with a length, before the length.
bool ParseContentRange(std::string_view value, uint64_t& first, uint64_t& last, uint64_t& length);

// The longest one request may take from its start to its last byte, however steadily bytes keep
// coming: a server that trickles a body just fast enough for the stall time-out cannot hold a
// request open for ever. One hour unless set (a large game file over a slow line still fits);
// such a request fails with libcurl's time-out code (28) and its log line says the deadline
// passed. Set while no request runs; 0 or less restores the default.
inline constexpr int kHttpDefaultDeadlineMs = 3600000;
void SetRequestDeadline(int deadlineMs);
int RequestDeadline();

// The floor rate: a transfer that moves fewer than `bytesPerSecond` bytes a second on average over
// `seconds` seconds fails with libcurl's time-out code (28), its log line saying it fell below the
// floor (libcurl's low-speed limit). A server that sends a byte now and then, just often enough for
// the stall time-out, is dropped within that time instead of holding a request until its deadline.
// 1,024 bytes a second over 60 seconds unless set; a value of 0 or less restores the default. Set
// while no request runs.
inline constexpr long kHttpDefaultFloorBytesPerSecond = 1024;
inline constexpr int kHttpDefaultFloorSeconds = 60;
void SetFloorRate(long bytesPerSecond, int seconds);
long FloorBytesPerSecond();
int FloorSeconds();

// The certificate authorities that verify servers: the system's (empty, the default), or only
// those in the PEM file `pemFile` (a test run's own authority for its server on this machine).
// Set while no request runs.
void SetTrustedCaFile(const std::string& pemFile);

// The web log: one process-wide function pointer, null for none. Set it while no request runs.
using WebLogSink = void (*)(const char* text);
void SetWebLogSink(WebLogSink sink);
void WebLog(const std::string& text);

// The address as written to the log: everything before the first '?' or '#'.
std::string UrlForLog(const std::string& url);
// `text` with every byte that `keep` refuses written as '%' and two upper-case hex digits.
std::string PercentEncodeBytes(const std::string& text, bool (*keep)(unsigned char byte));
// The address with every byte above 0x7F (and every control byte or space) percent-encoded.
std::string EscapeUrlBytes(const std::string& url);
// True when `host` (as in an address, IPv6 in brackets or not) names this machine's loopback.
bool IsLoopbackHost(const std::string& host);
// True when `url`, read as a URL by libcurl, may stand in for a site for a test run: scheme http or
// https, host exactly 127.0.0.1, [::1] or localhost, no user information, no query or fragment,
// and a path ending in '/'. Otherwise `reason` says what was refused.
bool IsTestSiteAddress(const std::string& url, std::string& reason);
