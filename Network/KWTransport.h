// The seam between the game connection (Comm) and the reliable-messaging transport.
// KWNetworkPacketM implements it over UDP; tests substitute a recording transport.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// One whole message delivered on the transport's delivery thread, one at a time:
// (context, two unused values, message id, payload after the id, payload length).
using KWReceiveCallback = void (*)(void* context, int unused1, int unused2, uint16_t messageId, const uint8_t* payload,
                                   int32_t length);

// How one message is sent: resend interval and retry count (0 retries = unreliable, no ack),
// and whether the payload is always deflated (otherwise only above 2048 bytes).
struct KWDeliveryClass {
    uint32_t resendMs = 1000;
    int retries = 3;
    bool alwaysCompress = false;
    bool Reliable() const { return retries > 0; }
};

// True for a message id whose message only shows something passing (a missile, an emote) and may
// be shed when the delivery queue is overfull.
using KWTransientTest = bool (*)(uint16_t messageId);

class KWTransport {
public:
    virtual ~KWTransport() = default;
    // Resolves host, opens the socket connected to host:port and starts the threads.
    // False when the name does not resolve or the socket cannot be opened.
    virtual bool StartConnecting(const std::string& host, uint16_t port, KWReceiveCallback callback, void* context) = 0;
    // Queues one message (copied) for the server peer.
    virtual void SendUDPPacket(uint16_t messageId, const uint8_t* payload, size_t length,
                               const KWDeliveryClass& delivery) = 0;
    // Stops every thread and closes the socket; safe to call twice.
    virtual void Shutdown() = 0;
    // The resolved server address as "a.b.c.d:port" ("" before a successful start).
    virtual std::string ResolvedAddress() const = 0;
    // Messages queued for delivery and not yet delivered.
    virtual int32_t DeliveryBacklog() const = 0;
    // Which received messages may be shed when the delivery queue is overfull (none by default).
    virtual void SetTransientTest(KWTransientTest) {}
};
