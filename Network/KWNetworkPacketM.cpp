#include "Network/KWNetworkPacketM.h"

#include <cstring>
#include <exception>

#include "core/DebugLog.h"
#include "platform/ThreadName.h"

using namespace KWWire;

namespace {
// Runs one step of a thread body; nothing escapes it.
template <class F>
void GuardedStep(const char* where, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        DebugLog::Write(__FILE__, __LINE__, "Exception: %s (%s)", e.what(), where);
    } catch (...) {
        DebugLog::Write(__FILE__, __LINE__, "Exception: Unknowed (%s)", where);
    }
}

constexpr size_t kReceiveBuffer = 2048;  // larger than any sound datagram (longer ones are cut and dropped)
constexpr int kReceiveBurst = 64;        // datagrams read before the gathered acks go out
constexpr int kReceiveWaitMs = 50;       // how often the receive thread looks at the stop flag
}  // namespace

uint64_t KWTransportStats::HostileDropped() const {
    uint64_t n = 0;
    for (size_t i = 0; i < dropped.size(); ++i) {
        if (i != static_cast<size_t>(KWDropReason::Duplicate) && i != static_cast<size_t>(KWDropReason::BacklogFull) &&
            i != static_cast<size_t>(KWDropReason::Forgotten))
            n += dropped[i];
    }
    return n;
}

KWNetworkPacketM::KWNetworkPacketM(IClock& clock) : clock_(clock) {}

KWNetworkPacketM::~KWNetworkPacketM() { Shutdown(); }

// ------------------------------------------------------------------ starting

bool KWNetworkPacketM::StartConnecting(const std::string& host, uint16_t port, KWReceiveCallback callback,
                                       void* context) {
    if (started_.exchange(true)) {
        DEBUG_LOG("KWNetworkPacketM::StartConnecting --> FAIL (already started)");
        return false;
    }
    KWPeerAddress server;
    if (!KWUDPNetwork::Resolve(host, port, server)) {
        DEBUG_LOG("KWNetworkPacketM::StartConnecting --> FAIL (cannot resolve host)");
        return false;
    }
    if (!socket_.OpenConnected(server)) return false;
    serving_ = false;
    server_ = server;
    callback_ = callback;
    context_ = context;
    {
        std::lock_guard<std::mutex> guard(connLock_);
        connections_[server] = std::make_unique<KWConnection>(clock_.NowMs());
    }
    DEBUG_LOG("KWNetworkPacketM::StartConnecting --> OK %s", server.ToString().c_str());
    return StartThreads();
}

bool KWNetworkPacketM::StartServing(const KWServingOptions& options) {
    if (started_.exchange(true)) {
        DEBUG_LOG("KWNetworkPacketM::StartServing --> FAIL (already started)");
        return false;
    }
    if (!socket_.OpenBound(options.address, options.port)) return false;
    serving_ = true;
    options_ = options;
    DEBUG_LOG("KWNetworkPacketM::StartServing --> OK %s", socket_.Local().ToString().c_str());
    return StartThreads();
}

bool KWNetworkPacketM::StartThreads() {
    stop_ = false;
    running_ = true;
    threads_.emplace_back([this] { SendLoop(); });
    threads_.emplace_back([this] { DeliveryLoop(); });
    threads_.emplace_back([this] { EventLoop(); });
    threads_.emplace_back([this] { MaintenanceLoop(); });
    threads_.emplace_back([this] { ReceiveLoop(); });
    return true;
}

void KWNetworkPacketM::Shutdown() {
    std::lock_guard<std::mutex> guard(shutdownLock_);
    if (!running_.load()) {
        socket_.Close();
        return;
    }
    // The stop flag first: once IsRunning() is false, every thread that looks sees the stop (a
    // handler returning, a send loop taking its last batch).
    stop_ = true;
    running_ = false;
    // Each waiter tests stop_ under its own lock: passing through that lock after the store means
    // a loop between its test and its wait cannot miss the wake-up (it would sleep for ever).
    auto wake = [](std::mutex& m, std::condition_variable& cv) {
        { std::lock_guard<std::mutex> g(m); }
        cv.notify_all();
    };
    wake(sendLock_, sendWake_);
    wake(deliveryLock_, deliveryWake_);
    wake(eventLock_, eventWake_);
    wake(maintenanceLock_, maintenanceWake_);
    for (std::thread& t : threads_) {
        if (!t.joinable()) continue;
        if (t.get_id() == std::this_thread::get_id()) {
            // Called from one of our own callbacks: that thread ends by itself once it returns.
            DEBUG_LOG("KWNetworkPacketM::Shutdown --> called from a transport thread");
            t.detach();
            continue;
        }
        t.join();
    }
    threads_.clear();
    socket_.Close();
    {
        std::lock_guard<std::mutex> g(deliveryLock_);
        // Messages taken but never handed on are given up.
        stats_.dropped[static_cast<size_t>(KWDropReason::Forgotten)] += deliveryQueue_.size();
        deliveryQueue_.clear();
        deliveryBytes_ = 0;
        deliveryBytesNow_ = 0;
        backlog_ = 0;
    }
    {
        std::lock_guard<std::mutex> g(sendLock_);
        sendQueue_.clear();
    }
    {
        std::lock_guard<std::mutex> g(eventLock_);
        eventQueue_.clear();
    }
    DEBUG_LOG("KWNetworkPacketM::Shutdown --> OK");
}

std::string KWNetworkPacketM::ResolvedAddress() const {
    if (!started_ || serving_ || server_.ip == 0) return "";
    return server_.ToString();
}

uint16_t KWNetworkPacketM::LocalPort() const { return socket_.IsOpen() ? socket_.Local().port : 0; }

void KWNetworkPacketM::SetDeliveryQueueLimit(size_t bytes) {
    std::lock_guard<std::mutex> guard(deliveryLock_);
    deliveryLimit_ = bytes;
    holdBackBytes_ = bytes > SIZE_MAX / 2 ? SIZE_MAX : 2 * bytes;
}

size_t KWNetworkPacketM::HoldBackBytes() const { return holdBackBytes_.load(std::memory_order_relaxed); }

void KWNetworkPacketM::SetTransientTest(KWTransientTest test) { transient_ = test; }

void KWNetworkPacketM::SetMaintenanceInterval(uint32_t ms) { maintenanceMs_ = ms ? ms : 1; }

void KWNetworkPacketM::SetSendFilter(std::shared_ptr<KWDatagramFilter> filter) { filter_ = std::move(filter); }

// ------------------------------------------------------------------ sending

void KWNetworkPacketM::SendUDPPacket(uint16_t messageId, const uint8_t* payload, size_t length,
                                     const KWDeliveryClass& delivery) {
    if (!running_ || serving_) {
        ++stats_.sendsRefused;
        DEBUG_LOG("KWNetworkPacketM::SendUDPPacket --> FAIL (not connected) id %u", messageId);
        return;
    }
    Queue(server_, messageId, payload, length, delivery);
}

bool KWNetworkPacketM::SendTo(const KWPeerAddress& peer, uint16_t messageId, const uint8_t* payload, size_t length,
                              const KWDeliveryClass& delivery) {
    if (!running_ || (!serving_ && peer != server_)) {
        ++stats_.sendsRefused;
        DEBUG_LOG("KWNetworkPacketM::SendTo --> FAIL (not started or unknown peer) id %u", messageId);
        return false;
    }
    return Queue(peer, messageId, payload, length, delivery);
}

bool KWNetworkPacketM::Queue(const KWPeerAddress& peer, uint16_t messageId, const uint8_t* payload, size_t length,
                             const KWDeliveryClass& delivery) {
    if (length > kMaxMessage) {
        ++stats_.sendsRefused;
        DEBUG_LOG("KWNetworkPacketM::SendUDPPacket --> FAIL (too long) id %u, %zu bytes", messageId, length);
        return false;
    }
    // Deflate outside the lock.
    std::vector<uint8_t> deflated;
    bool compressed = false;
    if (delivery.alwaysCompress || length > kCompressAbove) {
        deflated = Deflate(payload, length);
        if (!deflated.empty() && (delivery.alwaysCompress || deflated.size() < length)) compressed = true;
        if (compressed && deflated.size() > kMaxWireBody) {
            ++stats_.sendsRefused;
            DEBUG_LOG("KWNetworkPacketM::SendUDPPacket --> FAIL (too long once deflated) id %u", messageId);
            return false;
        }
        if (delivery.alwaysCompress && deflated.empty()) {
            ++stats_.sendsRefused;
            DEBUG_LOG("KWNetworkPacketM::SendUDPPacket --> FAIL (deflate) id %u", messageId);
            return false;
        }
    }
    const uint8_t* body = compressed ? deflated.data() : payload;
    const size_t bodyLength = compressed ? deflated.size() : length;

    std::vector<KWDatagram> datagrams;
    {
        std::lock_guard<std::mutex> guard(connLock_);
        auto it = connections_.find(peer);
        if (it == connections_.end()) {
            if (!serving_ || connections_.size() >= options_.maxPeers) {
                ++stats_.sendsRefused;
                return false;
            }
            it = connections_.emplace(peer, std::make_unique<KWConnection>(clock_.NowMs())).first;
        }
        if (!it->second->BuildDatagrams(messageId, body, bodyLength, compressed, delivery, clock_.NowMs(), datagrams)) {
            ++stats_.sendsRefused;
            return false;
        }
    }
    ++stats_.messagesSent;
    std::vector<SendItem> items;
    items.reserve(datagrams.size());
    for (auto& d : datagrams) items.push_back({peer, std::move(d)});
    PushSends(std::move(items));
    return true;
}

void KWNetworkPacketM::PushSends(std::vector<SendItem>&& items) {
    if (items.empty()) return;
    {
        std::lock_guard<std::mutex> guard(sendLock_);
        if (sendQueue_.empty()) {
            sendQueue_ = std::move(items);
        } else {
            for (auto& i : items) sendQueue_.push_back(std::move(i));
        }
    }
    sendWake_.notify_one();
}

void KWNetworkPacketM::EmitDatagram(const KWPeerAddress& to, const uint8_t* data, size_t length) {
    bool ok = serving_ ? socket_.SendTo(to, data, length) : socket_.Send(data, length);
    if (ok) ++stats_.datagramsSent;
}

void KWNetworkPacketM::SendLoop() {
    qyx::platform::NameThisThread("kw-send");
    std::vector<SendItem> batch;
    std::vector<std::array<uint8_t, kMaxDatagram>> sealed;
    std::vector<const uint8_t*> pointers;
    std::vector<size_t> lengths;
    // What was queued before the shutdown still goes out (the last message of a session, the
    // logout, is queued just before it): the loop ends after the batch taken once it is stopping.
    bool stopping = false;
    while (!stopping) {
        GuardedStep("send", [&] {
            {
                std::unique_lock<std::mutex> lock(sendLock_);
                sendWake_.wait(lock, [&] { return stop_ || !sendQueue_.empty(); });
                batch.swap(sendQueue_);
                stopping = stop_;
            }
            if (sealed.size() < batch.size()) sealed.resize(batch.size());
            pointers.clear();
            lengths.clear();
            for (size_t i = 0; i < batch.size(); ++i) {
                const size_t n = std::min(batch[i].plain->size(), kMaxDatagram);
                std::memcpy(sealed[i].data(), batch[i].plain->data(), n);
                Seal(sealed[i].data(), n);
                pointers.push_back(sealed[i].data());
                lengths.push_back(n);
            }
            if (filter_) {
                for (size_t i = 0; i < batch.size(); ++i) {
                    const KWPeerAddress to = batch[i].to;
                    filter_->Process(pointers[i], lengths[i],
                                     [this, to](const uint8_t* d, size_t len) { EmitDatagram(to, d, len); });
                }
            } else {
                // One system call per run of datagrams to the same peer.
                for (size_t i = 0; i < batch.size();) {
                    size_t j = i + 1;
                    while (j < batch.size() && batch[j].to == batch[i].to) ++j;
                    stats_.datagramsSent +=
                        socket_.SendBatch(serving_ ? &batch[i].to : nullptr, &pointers[i], &lengths[i], j - i);
                    i = j;
                }
            }
            batch.clear();
        });
    }
}

// ------------------------------------------------------------------ receiving

void KWNetworkPacketM::Count(KWDropReason reason) {
    if (reason != KWDropReason::None) ++stats_.dropped[static_cast<size_t>(reason)];
}

void KWNetworkPacketM::CountGivenUp(KWConnection& connection) {
    const KWConnection::DropCounts given = connection.TakeGivenUp();
    for (size_t i = 0; i < given.size(); ++i)
        if (given[i]) stats_.dropped[i] += given[i];
    stats_.sendsAbandoned += connection.TakeAbandonedSends();
}

KWDatagramResult KWNetworkPacketM::ReceiveDatagram(const KWPeerAddress& from, const uint8_t* wire, size_t length) {
    std::map<KWPeerAddress, std::vector<uint16_t>> acks;
    KWDatagramResult r;
    Receive(from, wire, length, acks, r);
    FlushAcks(acks);
    return r;
}

void KWNetworkPacketM::Receive(const KWPeerAddress& from, const uint8_t* wire, size_t length,
                               std::map<KWPeerAddress, std::vector<uint16_t>>& acks, KWDatagramResult& r) {
    r.drop = KWDropReason::None;
    r.ackWanted = false;
    r.messages.clear();
    ++stats_.datagramsReceived;
    if (!started_ || (!serving_ && from != server_)) {
        r.drop = KWDropReason::ForeignSource;
        Count(r.drop);
        return;
    }
    bool joined = false;
    {
        std::lock_guard<std::mutex> guard(connLock_);
        auto it = connections_.find(from);
        if (it == connections_.end()) {
            // A stranger gets state only for a sound datagram, and only while there is room.
            if (length < kHeaderSize || length > kMaxDatagram) {
                r.drop = length < kHeaderSize ? KWDropReason::Truncated : KWDropReason::Oversize;
            } else {
                uint8_t probe[kMaxDatagram];
                std::memcpy(probe, wire, length);
                if (!Unseal(probe, length)) r.drop = KWDropReason::BadChecksum;
            }
            if (r.drop == KWDropReason::None && connections_.size() >= options_.maxPeers) {
                r.drop = KWDropReason::ForeignSource;
            }
            if (r.drop != KWDropReason::None) {
                Count(r.drop);
                return;
            }
            it = connections_.emplace(from, std::make_unique<KWConnection>(clock_.NowMs())).first;
            joined = true;
        }
        it->second->OnDatagram(wire, length, clock_.NowMs(),
                               deliveryBytesNow_.load(std::memory_order_relaxed) >= HoldBackBytes(), r);
        CountGivenUp(*it->second);
    }
    if (joined) PushEvent({from, KWPeerEvent::Joined, 0});
    Count(r.drop);
    if (r.ackWanted) acks[from].push_back(r.ackSequence);
    if (!r.messages.empty()) Deliver(from, r);
    return;
}

void KWNetworkPacketM::Deliver(const KWPeerAddress& from, KWDatagramResult& r) {
    int queued = 0;
    {
        std::lock_guard<std::mutex> guard(deliveryLock_);
        for (KWMessage& m : r.messages) {
            // Past the limit only transient messages are shed: a message that carries state is
            // kept, and the receive path stops taking new datagrams at twice the limit instead.
            if (deliveryBytes_ + m.payload.size() > deliveryLimit_ && transient_ && transient_(m.messageId)) {
                DEBUG_LOG("KWNetworkPacketM::Receive --> FAIL (delivery backlog full) id %u shed", m.messageId);
                Count(KWDropReason::BacklogFull);
                r.drop = KWDropReason::BacklogFull;
                continue;
            }
            deliveryBytes_ += m.payload.size();
            deliveryQueue_.push_back({from, m.messageId, std::move(m.payload)});
            ++queued;
        }
        deliveryBytesNow_.store(deliveryBytes_, std::memory_order_relaxed);
    }
    if (queued) {
        backlog_.fetch_add(queued, std::memory_order_relaxed);
        deliveryWake_.notify_one();
    }
}

void KWNetworkPacketM::FlushAcks(std::map<KWPeerAddress, std::vector<uint16_t>>& acks) {
    std::vector<SendItem> items;
    for (auto& [peer, seqs] : acks) {
        for (size_t i = 0; i < seqs.size(); i += kMaxAcksPerDatagram) {
            size_t n = std::min(kMaxAcksPerDatagram, seqs.size() - i);
            items.push_back({peer, std::make_shared<const std::vector<uint8_t>>(BuildAck(seqs.data() + i, n))});
            ++stats_.acksSent;
        }
    }
    acks.clear();
    PushSends(std::move(items));
}

void KWNetworkPacketM::ReceiveLoop() {
    qyx::platform::NameThisThread("kw-receive");
    std::map<KWPeerAddress, std::vector<uint16_t>> acks;
    KWDatagramResult result;
    uint8_t buf[kReceiveBuffer];
    while (!stop_) {
        bool broken = false;
        GuardedStep("receive", [&] {
            KWPeerAddress from;
            size_t length = 0;
            auto status = socket_.Receive(buf, sizeof buf, from, length, kReceiveWaitMs);
            for (int i = 0; status == KWUDPNetwork::ReceiveStatus::Datagram; ++i) {
                if (length > kMaxDatagram) {
                    ++stats_.datagramsReceived;
                    Count(KWDropReason::Oversize);
                } else {
                    Receive(from, buf, length, acks, result);
                }
                if (i + 1 >= kReceiveBurst || stop_) break;
                status = socket_.Receive(buf, sizeof buf, from, length, 0);
            }
            FlushAcks(acks);
            if (status == KWUDPNetwork::ReceiveStatus::Error) broken = true;
            if (status != KWUDPNetwork::ReceiveStatus::Datagram && !broken) ++socketEmptied_;
        });
        if (broken && !stop_) {
            DEBUG_LOG("KWNetworkPacketM::ReceiveLoop --> FAIL (socket error)");
            std::unique_lock<std::mutex> lock(maintenanceLock_);
            maintenanceWake_.wait_for(lock, std::chrono::milliseconds(kMaintenanceMs), [&] { return stop_.load(); });
        }
    }
}

bool KWNetworkPacketM::ReadWaiting(uint32_t limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The read under way at the call may have looked at the socket before it; the one after it
    // began after the call.
    const uint64_t whole = socketEmptied_.load() + 2;
    while (running_.load() && !stop_.load()) {
        if (socketEmptied_.load() >= whole && backlog_.load() == 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// ------------------------------------------------------------------ delivery and events

void KWNetworkPacketM::DeliveryLoop() {
    qyx::platform::NameThisThread("kw-delivery");
    while (!stop_) {
        GuardedStep("delivery", [&] {
            Delivery d;
            {
                std::unique_lock<std::mutex> lock(deliveryLock_);
                deliveryWake_.wait(lock, [&] { return stop_ || !deliveryQueue_.empty(); });
                if (stop_) return;
                d = std::move(deliveryQueue_.front());
                deliveryQueue_.pop_front();
                deliveryBytes_ -= d.payload.size();
                deliveryBytesNow_.store(deliveryBytes_, std::memory_order_relaxed);
            }
            struct Done {
                std::atomic<int32_t>& backlog;
                ~Done() { backlog.fetch_sub(1, std::memory_order_relaxed); }
            } done{backlog_};
            ++stats_.messagesDelivered;
            static const uint8_t kNothing = 0;
            const uint8_t* data = d.payload.empty() ? &kNothing : d.payload.data();
            const int32_t length = static_cast<int32_t>(d.payload.size());
            if (serving_) {
                if (options_.onMessage) options_.onMessage(d.from, d.messageId, data, length);
            } else if (callback_) {
                callback_(context_, 0, 0, d.messageId, data, length);
            }
        });
    }
}

void KWNetworkPacketM::PushEvent(const Event& e) {
    {
        std::lock_guard<std::mutex> guard(eventLock_);
        eventQueue_.push_back(e);
    }
    eventWake_.notify_one();
}

void KWNetworkPacketM::EventLoop() {
    qyx::platform::NameThisThread("kw-events");
    while (!stop_) {
        GuardedStep("events", [&] {
            Event e;
            {
                std::unique_lock<std::mutex> lock(eventLock_);
                eventWake_.wait(lock, [&] { return stop_ || !eventQueue_.empty(); });
                if (stop_) return;
                e = eventQueue_.front();
                eventQueue_.pop_front();
            }
            if (serving_) {
                if (options_.onPeerEvent) options_.onPeerEvent(e.peer, e.kind, e.messageId);
            } else if (e.kind == KWPeerEvent::SendFailed) {
                DEBUG_LOG("KWNetworkPacketM::EventLoop --> message %u to the server was not acknowledged", e.messageId);
            }
        });
    }
}

// ------------------------------------------------------------------ maintenance

void KWNetworkPacketM::RunMaintenance() {
    const uint32_t now = clock_.NowMs();
    std::vector<KWDatagram> resends;
    std::vector<SendItem> items;
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> guard(connLock_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            KWConnection& c = *it->second;
            if (serving_ && TimeReached(now, c.LastReceiveMs() + options_.peerTimeoutMs)) {
                events.push_back({it->first, KWPeerEvent::Lost, 0});
                c.ForgetKept();
                CountGivenUp(c);
                it = connections_.erase(it);
                continue;
            }
            std::vector<uint16_t> failed;
            resends.clear();
            c.CollectResends(now, resends, failed);
            c.ExpirePartials(now);
            CountGivenUp(c);
            for (auto& d : resends) items.push_back({it->first, std::move(d)});
            for (uint16_t id : failed) events.push_back({it->first, KWPeerEvent::SendFailed, id});
            stats_.sendsFailed += failed.size();
            ++it;
        }
    }
    stats_.resends += items.size();
    PushSends(std::move(items));
    for (const Event& e : events) PushEvent(e);
}

void KWNetworkPacketM::MaintenanceLoop() {
    qyx::platform::NameThisThread("kw-maintenance");
    while (!stop_) {
        {
            std::unique_lock<std::mutex> lock(maintenanceLock_);
            maintenanceWake_.wait_for(lock, std::chrono::milliseconds(maintenanceMs_), [&] { return stop_.load(); });
        }
        if (stop_) break;
        GuardedStep("maintenance", [&] { RunMaintenance(); });
    }
}

// ------------------------------------------------------------------ inspection

KWTransportStats KWNetworkPacketM::Stats() const {
    KWTransportStats s;
    s.datagramsSent = stats_.datagramsSent;
    s.datagramsReceived = stats_.datagramsReceived;
    s.messagesSent = stats_.messagesSent;
    s.messagesDelivered = stats_.messagesDelivered;
    s.resends = stats_.resends;
    s.acksSent = stats_.acksSent;
    s.sendsFailed = stats_.sendsFailed;
    s.sendsRefused = stats_.sendsRefused;
    s.sendsAbandoned = stats_.sendsAbandoned;
    for (size_t i = 0; i < s.dropped.size(); ++i) s.dropped[i] = stats_.dropped[i];
    return s;
}

size_t KWNetworkPacketM::PendingSends() const {
    std::lock_guard<std::mutex> guard(connLock_);
    size_t n = 0;
    for (const auto& [peer, c] : connections_) n += c->PendingCount();
    return n;
}

std::vector<KWPeerAddress> KWNetworkPacketM::Peers() const {
    std::lock_guard<std::mutex> guard(connLock_);
    std::vector<KWPeerAddress> out;
    for (const auto& [peer, c] : connections_) out.push_back(peer);
    return out;
}

void KWNetworkPacketM::DropPeer(const KWPeerAddress& peer) {
    std::lock_guard<std::mutex> guard(connLock_);
    if (!serving_) return;
    auto it = connections_.find(peer);
    if (it == connections_.end()) return;
    it->second->ForgetKept();
    CountGivenUp(*it->second);
    connections_.erase(it);
}
