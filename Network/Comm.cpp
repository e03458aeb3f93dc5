#include "Network/Comm.h"

#include <exception>
#include <iterator>

#include "core/DebugLog.h"
#include "core/ProcessState.h"
#include "Network/KWNetworkPacketM.h"
#include "platform/ThreadName.h"

namespace {

constexpr KWDeliveryClass kUnreliable{0, 0, false};
constexpr KWDeliveryClass kFast{500, 3, false};
constexpr KWDeliveryClass kPatient{1500, 5, false};
constexpr KWDeliveryClass kLogin{3000, 3, true};
constexpr KWDeliveryClass kHandshake{3000, 3, false};
constexpr KWDeliveryClass kDefault{1000, 3, false};

struct DeliveryRule {
    uint16_t first;
    uint16_t last;
    const KWDeliveryClass* delivery;
};

// Delivery classes by message id; every id not listed (the keep-alive 10 among them) is kDefault.
constexpr DeliveryRule kDeliveryRules[] = {
    {1, 9, &kUnreliable},
    {17, 17, &kUnreliable},
    {33, 33, &kUnreliable},
    {44, 45, &kUnreliable},
    {53, 53, &kUnreliable},
    {64, 64, &kUnreliable},
    {67, 67, &kUnreliable},
    {71, 71, &kUnreliable},
    {77, 77, &kUnreliable},
    {95, 96, &kUnreliable},
    {124, 125, &kUnreliable},
    {211, 218, &kUnreliable},
    {10002, 10002, &kUnreliable},
    {11, 11, &kFast},
    {16, 16, &kFast},
    {23, 24, &kFast},
    {32, 32, &kFast},
    {42, 42, &kFast},
    {93, 94, &kFast},
    {155, 155, &kFast},
    {13, 13, &kPatient},
    {15, 15, &kPatient},
    {20, 20, &kPatient},
    {25, 25, &kPatient},
    {31, 31, &kPatient},
    {38, 38, &kPatient},
    {46, 46, &kPatient},
    {90, 90, &kPatient},
    {101, 101, &kPatient},
    {153, 153, &kPatient},
    {14, 14, &kLogin},
    {18, 18, &kHandshake},
    {26, 26, &kHandshake},
    {66, 66, &kHandshake},
    {99, 99, &kHandshake},
};

// Flat lookup built once from the rules: one byte per id, 0 = the default class, r + 1 = rule r.
struct DeliveryTable {
    uint8_t byId[65536] = {};
    DeliveryTable() {
        for (size_t r = 0; r < std::size(kDeliveryRules); ++r)
            for (uint32_t id = kDeliveryRules[r].first; id <= kDeliveryRules[r].last; ++id)
                byId[id] = static_cast<uint8_t>(r + 1);
    }
};

const DeliveryTable& Table() {
    static const DeliveryTable table;
    return table;
}

}  // namespace

Comm::Comm(IClock& clock) : clock_(clock), factory_(DefaultTransportFactory()), lastSendMs_(clock.NowMs64()) {}

Comm::~Comm() {
    StopKeepAlive();
    Close();
    ClearReceived();
}

Comm& Comm::Get() {
    static Comm comm;
    return comm;
}

KWDeliveryClass Comm::DeliveryClassFor(uint16_t messageId) {
    const uint8_t rule = Table().byId[messageId];
    return rule ? *kDeliveryRules[rule - 1].delivery : kDefault;
}

bool Comm::IsTransientMessage(uint16_t messageId) {
    switch (messageId) {
        case 17:
        case 44:
        case 64:  // a visual effect
        case 95:  // missiles
        case 96:
        case 124:
        case 125:
        case 159:  // an emote
            return true;
        default: return false;
    }
}

void Comm::Close() {
    std::unique_ptr<KWTransport> old;
    {
        std::unique_lock<std::shared_mutex> lock(transportMutex_);
        old = std::move(transport_);
    }
    // Shut down outside the lock: the delivery thread may be inside a handler that sends.
    if (old) old->Shutdown();
}

void Comm::SetHost(const std::string& host) {
    std::lock_guard<std::mutex> lock(addressMutex_);
    host_ = host;
}

void Comm::SetPort(uint16_t port) {
    std::lock_guard<std::mutex> lock(addressMutex_);
    port_ = port;
}

bool Comm::Connect(KWReceiveCallback callback, void* context) {
    Close();
    ClearReceived();
    if (!callback) {
        callback = &Comm::ReceivePacketCallback;
        context = this;
    }
    std::string host;
    uint16_t port;
    KWTransportFactory factory;
    {
        std::lock_guard<std::mutex> lock(addressMutex_);
        host = host_;
        port = port_;
        factory = factory_;
        resolved_.clear();
    }
    std::unique_ptr<KWTransport> transport = factory ? factory() : nullptr;
    if (!transport) {
        DEBUG_LOG("Comm::Connect: no transport available");
        return false;
    }
    lastSendMs_.store(clock_.NowMs64());
    transport->SetTransientTest(&Comm::IsTransientMessage);
    if (!transport->StartConnecting(host, port, callback, context)) {
        DEBUG_LOG("Comm::Connect: cannot connect to %s:%u", host.c_str(), unsigned{port});
        transport->Shutdown();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(addressMutex_);
        resolved_ = transport->ResolvedAddress();
    }
    std::unique_lock<std::shared_mutex> lock(transportMutex_);
    transport_ = std::move(transport);
    return true;
}

std::string Comm::ResolvedAddress() const {
    std::lock_guard<std::mutex> lock(addressMutex_);
    return resolved_;
}

int32_t Comm::DeliveryBacklog() const {
    std::shared_lock<std::shared_mutex> lock(transportMutex_);
    return transport_ ? transport_->DeliveryBacklog() : 0;
}

void Comm::SendPacket(const VRKPacket& packet) {
    if (packet.Size() < 2) return;
    const uint16_t id = packet.PeekId();
    if (g_boQuitApp.load(std::memory_order_acquire) && id != kLogoutId) return;
    {
        std::shared_lock<std::shared_mutex> lock(transportMutex_);
        if (!transport_) {
            droppedWithoutTransport_.fetch_add(1);
            DEBUG_LOG("Comm::SendPacket: no connection, request %u dropped", unsigned{id});
            return;
        }
        transport_->SendUDPPacket(id, packet.Data() + 2, packet.Size() - 2, DeliveryClassFor(id));
    }
    lastSendMs_.store(clock_.NowMs64());
}

void Comm::PushReceived(VRKPacket* packet) {
    std::unique_ptr<VRKPacket> owned(packet);
    if (!owned) return;
    CriticalSectionLock lock(queueLock_);
    queue_.push_back(std::move(owned));
}

int Comm::PopReceived(VRKPacket** packet) {
    CriticalSectionLock lock(queueLock_);
    if (!packet || queue_.empty()) return 0;
    *packet = queue_.front().release();
    queue_.pop_front();
    return 1;
}

void Comm::ClearReceived() {
    CriticalSectionLock lock(queueLock_);
    queue_.clear();
}

void Comm::ReceivePacketCallback(void* context, int, int, uint16_t messageId, const uint8_t* payload, int32_t length) {
    auto* comm = static_cast<Comm*>(context);
    if (!comm) return;
    // Nothing may escape onto the transport's delivery thread.
    try {
        auto packet = std::make_unique<VRKPacket>();
        packet->SetFromReceived(messageId, payload, length > 0 ? static_cast<size_t>(length) : 0);
        comm->StampReceiveTime();
        if (comm->mode.load() == kModeLogin) {
            CriticalSectionLock lock(comm->queueLock_);
            comm->PushReceived(packet.release());
            return;
        }
        Dispatcher dispatcher = comm->dispatcher_.load();
        if (!dispatcher) return;
        CriticalSectionLock lock(GetDispatchLock());
        dispatcher(*packet);
    } catch (const std::exception& e) {
        DEBUG_LOG("Exception: %s", e.what());
    } catch (...) {
        DEBUG_LOG("Exception: Unknowed");
    }
}

void Comm::StampReceiveTime() { lastReceiveMs_.store(clock_.NowMs64()); }

void Comm::ResetReceiveTime() { lastReceiveMs_.store(kNoReceive); }

bool Comm::IsServerAlive() const {
    const uint64_t last = lastReceiveMs_.load();
    if (last == kNoReceive) return true;
    return clock_.NowMs64() - last <= kServerAliveMs;
}

bool Comm::IsReceivingRecently() const {
    const uint64_t last = lastReceiveMs_.load();
    if (last == kNoReceive) return false;
    return clock_.NowMs64() - last <= kReceivingRecentlyMs;
}

bool Comm::KeepAliveStep() {
    if (clock_.NowMs64() - lastSendMs_.load() <= kKeepAliveIdleMs) return false;
    VRKPacket keepAlive;
    keepAlive.Put16(kKeepAliveId);
    SendPacket(keepAlive);
    return true;
}

void Comm::KeepAliveLoop() {
    qyx::platform::NameThisThread("keep-alive");
    try {
        std::unique_lock<std::mutex> lock(keepAliveMutex_);
        while (!keepAliveStop_ && !g_boQuitApp.load()) {
            keepAliveWake_.wait_for(lock, std::chrono::milliseconds(kKeepAlivePeriodMs),
                                    [this] { return keepAliveStop_; });
            if (keepAliveStop_ || g_boQuitApp.load()) break;
            lock.unlock();
            KeepAliveStep();
            lock.lock();
        }
    } catch (const std::exception& e) {
        DEBUG_LOG("Exception: %s", e.what());
    } catch (...) {
        DEBUG_LOG("Exception: Unknowed");
    }
}

void Comm::StartKeepAlive() {
    StopKeepAlive();
    std::lock_guard<std::mutex> lock(keepAliveMutex_);
    keepAliveStop_ = false;
    keepAliveThread_ = std::thread(&Comm::KeepAliveLoop, this);
}

void Comm::StopKeepAlive() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(keepAliveMutex_);
        keepAliveStop_ = true;
        thread = std::move(keepAliveThread_);
    }
    keepAliveWake_.notify_all();
    if (thread.joinable()) thread.join();
}

void Comm::SetTransportFactory(KWTransportFactory factory) {
    std::lock_guard<std::mutex> lock(addressMutex_);
    factory_ = std::move(factory);
}

KWTransportFactory Comm::DefaultTransportFactory() {
    return [] { return std::unique_ptr<KWTransport>(std::make_unique<KWNetworkPacketM>()); };
}
