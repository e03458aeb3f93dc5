#include "launcher/WebClient.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace {

constexpr const char* kUserAgent = "QYX Client";
constexpr size_t kMaxHostLength = 255;
constexpr size_t kMaxPathLength = 2047;
constexpr size_t kMaxQueryLength = 2047;
constexpr long kMaxRedirects = 10;

std::atomic<WebLogSink> g_webLogSink{nullptr};
std::atomic<int> g_requestDeadlineMs{kHttpDefaultDeadlineMs};
std::atomic<long> g_floorBytesPerSecond{kHttpDefaultFloorBytesPerSecond};
std::atomic<int> g_floorSeconds{kHttpDefaultFloorSeconds};

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Clock = std::chrono::steady_clock;

// One libcurl handle per thread, reset before each request: its cache keeps the connection (and
// the TLS session) to the server for the next request of the same thread, so that a run of many
// small downloads does not open a connection per file.
struct ThreadHandle {
    CURL* curl = nullptr;
    bool inUse = false;
    ~ThreadHandle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

class HandleLease {
public:
    HandleLease() {
        thread_local ThreadHandle handle;
        if (!handle.inUse) {
            if (handle.curl)
                curl_easy_reset(handle.curl);
            else
                handle.curl = curl_easy_init();
            if (handle.curl) {
                handle.inUse = true;
                shared_ = &handle;
                curl_ = handle.curl;
            }
        } else {
            curl_ = curl_easy_init();  // a request made from inside another one's sink
        }
    }
    ~HandleLease() {
        if (shared_)
            shared_->inUse = false;
        else if (curl_)
            curl_easy_cleanup(curl_);
    }
    HandleLease(const HandleLease&) = delete;
    HandleLease& operator=(const HandleLease&) = delete;
    CURL* Get() const { return curl_; }

private:
    ThreadHandle* shared_ = nullptr;
    CURL* curl_ = nullptr;
};

// One request's running state, shared with libcurl's callbacks.
struct Transfer {
    CURL* curl = nullptr;
    const HttpBodySink* sink = nullptr;
    std::chrono::milliseconds stallLimit{0};
    Clock::time_point lastActivity = Clock::now();
    uint64_t bytes = 0;
    bool notOk = false;        // the final status was not 200: the body is not read
    bool sinkRefused = false;  // the sink answered false
    bool stalled = false;      // no byte moved for the time-out
    bool connected = false;    // a connection stands (new or reused): the stall watch runs
    Clock::time_point start = Clock::now();
    std::chrono::milliseconds deadline{kHttpDefaultDeadlineMs};
    bool pastDeadline = false;  // the request's overall deadline passed
    // A ranged request: the first byte asked for (0: the whole body), where the answer's body
    // begins (told once, before its first byte), and the last response's Content-Range.
    uint64_t from = 0;
    const HttpBodyStart* bodyStart = nullptr;
    bool begun = false;
    std::string contentRange;
};

// Whether `status` is an answer whose body is read: 200, or the part asked for.
bool BodyWanted(const Transfer& t, long status) { return status == 200 || (t.from > 0 && status == 206); }

// Tells the start callback where the body begins, once; false when it refuses.
bool BeginBody(Transfer& t, long status) {
    if (t.begun) return true;
    t.begun = true;
    if (!t.bodyStart || !*t.bodyStart) return true;
    uint64_t at = 0;
    if (status == 206) {
        uint64_t last = 0, length = 0;
        if (!ParseContentRange(t.contentRange, at, last, length)) at = kHttpUnknownStart;
    } else if (status != 200) {
        at = kHttpUnknownStart;
    }
    return (*t.bodyStart)(at);
}

// Whether the last request of this thread ended at its deadline, or below the floor rate (for its
// log line).
thread_local bool t_lastRequestPastDeadline = false;
thread_local bool t_lastRequestBelowFloor = false;

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (!BodyWanted(*t, status)) {
        t->notOk = true;
        return 0;
    }
    t->lastActivity = Clock::now();
    if (n == 0) return 0;
    if (!BeginBody(*t, status)) {
        t->sinkRefused = true;
        return 0;
    }
    t->bytes += n;
    if (!(*t->sink)(data, n)) {
        t->sinkRefused = true;
        return 0;
    }
    return n;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->lastActivity = Clock::now();
    const std::string_view line(data, size * count);
    // Each response (a redirect's, the final one) begins with its status line.
    if (StartsWithNoCase(line, "http/"))
        t->contentRange.clear();
    else if (StartsWithNoCase(line, "content-range:"))
        t->contentRange = std::string(line.substr(14, 200));
    return size * count;
}

// Called once the connection stands, new or reused, before the request is sent.
int OnConnected(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    t->connected = true;
    t->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// The deadline of the whole request, and the stall watch: once the connection stands, no header or
// body byte for the time-out ends the transfer (the connection phase has a time-out of its own).
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    const Clock::time_point now = Clock::now();
    // libcurl calls this at least about once a second, also while nothing moves.
    if (now - t->start >= t->deadline) {
        t->pastDeadline = true;
        return 1;
    }
    if (!t->connected) {
        t->lastActivity = now;
        return 0;
    }
    if (now - t->lastActivity > t->stallLimit) {
        t->stalled = true;
        return 1;
    }
    return 0;
}

std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return "";
    std::string out(text);
    curl_free(text);
    return out;
}

// Splits and checks the address: an allowed scheme for the host, parts within their limits.
// Answers 0 or the libcurl code of the refusal; `loopback` tells whether the host is this machine.
uint32_t CheckUrl(const std::string& url, bool& plainHttp, bool& loopback) {
    CURLU* parsed = curl_url();
    if (!parsed) return CURLE_OUT_OF_MEMORY;
    uint32_t result = 0;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        result = CURLE_URL_MALFORMAT;
    } else {
        const std::string scheme = UrlPart(parsed, CURLUPART_SCHEME);
        const std::string host = UrlPart(parsed, CURLUPART_HOST);
        const std::string path = UrlPart(parsed, CURLUPART_PATH);
        const std::string query = UrlPart(parsed, CURLUPART_QUERY);
        loopback = IsLoopbackHost(host);
        plainHttp = scheme == "http";
        if (host.empty() || host.size() > kMaxHostLength || path.size() > kMaxPathLength ||
            query.size() > kMaxQueryLength)
            result = CURLE_URL_MALFORMAT;
        else if (scheme != "https" && !(plainHttp && loopback))
            result = CURLE_UNSUPPORTED_PROTOCOL;
    }
    curl_url_cleanup(parsed);
    return result;
}

bool IsDecimalOctet(const std::string& text, size_t begin, size_t end) {
    if (begin >= end || end - begin > 3) return false;
    int value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return value <= 255;
}

}  // namespace

bool IsTestSiteAddress(const std::string& url, std::string& reason) {
    for (unsigned char c : url) {
        if (c <= ' ' || c >= 0x7F) {
            reason = "a blank, control or non-ASCII byte";
            return false;
        }
    }
    CURLU* parsed = curl_url();
    if (!parsed) {
        reason = "out of memory";
        return false;
    }
    bool ok = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        reason = "not a URL";
    } else {
        const std::string scheme = UrlPart(parsed, CURLUPART_SCHEME);
        const std::string host = UrlPart(parsed, CURLUPART_HOST);
        const std::string path = UrlPart(parsed, CURLUPART_PATH);
        if (scheme != "http" && scheme != "https")
            reason = "scheme " + scheme;
        else if (!UrlPart(parsed, CURLUPART_USER).empty() || !UrlPart(parsed, CURLUPART_PASSWORD).empty() ||
                 !UrlPart(parsed, CURLUPART_OPTIONS).empty() || url.find('@') != std::string::npos)
            reason = "user information";
        else if (host != "127.0.0.1" && host != "[::1]" && host != "localhost")
            reason = "host " + host + " is not 127.0.0.1, ::1 or localhost";
        else if (!UrlPart(parsed, CURLUPART_QUERY).empty() || !UrlPart(parsed, CURLUPART_FRAGMENT).empty() ||
                 url.find_first_of("?#") != std::string::npos)
            reason = "a query or fragment";
        else if (path.empty() || path.back() != '/' || url.back() != '/')
            reason = "the path does not end in '/'";
        else
            ok = true;
    }
    curl_url_cleanup(parsed);
    return ok;
}

bool IsLoopbackHost(const std::string& host) {
    std::string h;
    for (char c : host) h.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    if (h.rfind("127.", 0) != 0) return false;
    size_t begin = 0;
    int octets = 0;
    while (begin <= h.size()) {
        size_t end = h.find('.', begin);
        if (end == std::string::npos) end = h.size();
        if (!IsDecimalOctet(h, begin, end)) return false;
        ++octets;
        begin = end + 1;
    }
    return octets == 4;
}

std::string UrlForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

std::string PercentEncodeBytes(const std::string& text, bool (*keep)(unsigned char byte)) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (keep(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string EscapeUrlBytes(const std::string& url) {
    return PercentEncodeBytes(url, [](unsigned char c) { return c > 0x20 && c < 0x7F; });
}

namespace {
std::mutex g_caMutex;
std::string g_caFile;
}  // namespace

void SetRequestDeadline(int deadlineMs) {
    g_requestDeadlineMs.store(deadlineMs > 0 ? deadlineMs : kHttpDefaultDeadlineMs);
}

int RequestDeadline() { return g_requestDeadlineMs.load(); }

void SetFloorRate(long bytesPerSecond, int seconds) {
    const bool keep = bytesPerSecond > 0 && seconds > 0;
    g_floorBytesPerSecond.store(keep ? bytesPerSecond : kHttpDefaultFloorBytesPerSecond);
    g_floorSeconds.store(keep ? seconds : kHttpDefaultFloorSeconds);
}

long FloorBytesPerSecond() { return g_floorBytesPerSecond.load(); }
int FloorSeconds() { return g_floorSeconds.load(); }

void SetTrustedCaFile(const std::string& pemFile) {
    std::lock_guard<std::mutex> lock(g_caMutex);
    g_caFile = pemFile;
}

namespace {

bool Perform(const std::string& url, uint64_t from, const HttpBodyStart* start, const HttpBodySink& sink, int timeoutMs,
             uint32_t& error, uint32_t& status, uint64_t& bytes, int deadlineMs) {
    error = 0;
    status = 0;
    bytes = 0;
    t_lastRequestPastDeadline = false;
    t_lastRequestBelowFloor = false;
    GlobalInitOnce();
    const std::string address = EscapeUrlBytes(url);
    bool plainHttp = false, loopback = false;
    if (const uint32_t refused = CheckUrl(address, plainHttp, loopback); refused != 0) {
        error = refused;
        return false;
    }
    HandleLease lease;
    CURL* curl = lease.Get();
    if (!curl) {
        error = CURLE_FAILED_INIT;
        return false;
    }
    const long timeout = timeoutMs > 0 ? timeoutMs : 1;
    Transfer transfer;
    transfer.curl = curl;
    transfer.sink = &sink;
    transfer.stallLimit = std::chrono::milliseconds(timeout);
    transfer.deadline = std::chrono::milliseconds(deadlineMs > 0 ? deadlineMs : RequestDeadline());
    transfer.from = from;
    transfer.bodyStart = start;
    const std::string range = std::to_string(from) + "-";
    if (from > 0) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plainHttp ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    std::string caFile;
    {
        std::lock_guard<std::mutex> lock(g_caMutex);
        caFile = g_caFile;
    }
    if (!caFile.empty()) {
        // That file alone: neither the system's bundle nor its certificate folder.
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    if (loopback) curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &OnConnected);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, FloorBytesPerSecond());
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(FloorSeconds()));
    char curlMessage[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlMessage);

    CURLcode result = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    // libcurl's own low-speed check ends the transfer with this text.
    const bool belowFloor = result == CURLE_OPERATION_TIMEDOUT && !transfer.stalled && !transfer.pastDeadline &&
                            std::string(curlMessage).rfind("Operation too slow", 0) == 0;
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);

    if (transfer.stalled || transfer.pastDeadline) result = CURLE_OPERATION_TIMEDOUT;
    t_lastRequestPastDeadline = transfer.pastDeadline;
    t_lastRequestBelowFloor = belowFloor;
    status = static_cast<uint32_t>(code);
    // No part of that name: the caller learns that the part asked for is not there.
    if (from > 0 && code == 416 && !transfer.begun) BeginBody(transfer, code);
    if (!BodyWanted(transfer, code)) {
        // The body of another status is not read; a refusal of ours is no error.
        const bool ourRefusal = result == CURLE_OK || (transfer.notOk && result == CURLE_WRITE_ERROR);
        error = ourRefusal ? 0 : static_cast<uint32_t>(result);
        return false;
    }
    bytes = transfer.bytes;
    if (transfer.sinkRefused) return false;
    error = static_cast<uint32_t>(result);
    // An empty body is still a beginning.
    if (result == CURLE_OK && !BeginBody(transfer, code)) return false;
    return result == CURLE_OK;
}

// One "http: " line for a request: the address without its query, and how it went.
void LogRequest(const std::string& url, uint64_t from, bool ok, uint32_t error, uint32_t status, uint64_t bytes) {
    const bool pastDeadline = !ok && t_lastRequestPastDeadline;
    const bool belowFloor = !ok && t_lastRequestBelowFloor;
    std::string shown = UrlForLog(url);
    if (from > 0) shown += " from byte " + std::to_string(from);
    char line[240];
    char floor[96] = "";
    if (belowFloor)
        std::snprintf(floor, sizeof floor, ", below the floor rate of %ld bytes a second over %d s",
                      FloorBytesPerSecond(), FloorSeconds());
    if (ok) {
        std::snprintf(line, sizeof line, " ok, %llu bytes", static_cast<unsigned long long>(bytes));
    } else {
        std::snprintf(line, sizeof line, " failed, curl error %u, http status %u, after %llu bytes%s%s", error, status,
                      static_cast<unsigned long long>(bytes), pastDeadline ? ", past the request's deadline" : "",
                      floor);
    }
    WebLog("http: " + shown + line);
}

}  // namespace

bool HttpRequest(const std::string& url, const HttpBodySink& sink, int timeoutMs, uint32_t& error, uint32_t& status,
                 uint64_t& bytes, int deadlineMs) {
    return Perform(url, 0, nullptr, sink, timeoutMs, error, status, bytes, deadlineMs);
}

bool HttpGetFrom(const std::string& url, uint64_t from, const HttpBodyStart& start, const HttpBodySink& sink,
                 int timeoutMs, int deadlineMs) {
    uint32_t error = 0, status = 0;
    uint64_t bytes = 0;
    const bool ok = Perform(url, from, &start, sink, timeoutMs, error, status, bytes, deadlineMs);
    LogRequest(url, from, ok, error, status, bytes);
    return ok;
}

bool ParseContentRange(std::string_view value, uint64_t& first, uint64_t& last, uint64_t& length) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    if (!StartsWithNoCase(value, "bytes ")) return false;
    value.remove_prefix(6);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    // A number of 1 to 19 digits up to `end`, taken off the front.
    const auto number = [&value](char end, uint64_t& out) {
        const size_t at = value.find(end);
        const std::string_view digits = value.substr(0, at);
        if (digits.empty() || digits.size() > 19) return false;
        out = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            out = out * 10 + static_cast<uint64_t>(c - '0');
        }
        value.remove_prefix(at == std::string_view::npos ? value.size() : at + 1);
        return at != std::string_view::npos || end == '\0';
    };
    if (!number('-', first) || !number('/', last) || last < first) return false;
    if (value == "*") {
        length = kHttpUnknownStart;
        return true;
    }
    return number('\0', length) && value.empty() && last < length;
}

bool HttpGet(const std::string& url, const HttpBodySink& sink, int timeoutMs, int deadlineMs) {
    uint32_t error = 0, status = 0;
    uint64_t bytes = 0;
    const bool ok = HttpRequest(url, sink, timeoutMs, error, status, bytes, deadlineMs);
    LogRequest(url, 0, ok, error, status, bytes);
    return ok;
}

bool HttpGetString(const std::string& url, std::string& text, int timeoutMs, int deadlineMs) {
    text.clear();
    const bool ok = HttpGet(
        url,
        [&text](const char* data, size_t size) {
            if (text.size() + size > kHttpStringLimit) return false;
            text.append(data, size);
            return true;
        },
        timeoutMs, deadlineMs);
    if (!ok) text.clear();
    return ok;
}

void SetWebLogSink(WebLogSink sink) { g_webLogSink.store(sink); }

void WebLog(const std::string& text) {
    if (WebLogSink sink = g_webLogSink.load()) sink(text.c_str());
}
