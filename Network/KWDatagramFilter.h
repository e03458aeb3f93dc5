// A hook on the send path that sees every sealed datagram before it reaches the socket and may
// drop, repeat, delay or pass it. Used to exercise the transport on a bad link (tests, the test
// server); a transport without a filter sends straight to the socket.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class KWDatagramFilter {
public:
    using Emit = std::function<void(const uint8_t* datagram, size_t length)>;
    virtual ~KWDatagramFilter() = default;
    // Called on the send thread for each datagram; `emit` puts a datagram on the wire towards
    // this datagram's destination and may be kept and called later.
    virtual void Process(const uint8_t* datagram, size_t length, const Emit& emit) = 0;
};

// A deterministic bad link: counting datagrams from 1, every `dropEvery`-th is lost, every
// `duplicateEvery`-th is sent twice and every `reorderEvery`-th is held back and sent after the
// next one (0 turns a behaviour off). Drop wins over the others.
class KWLossyFilter : public KWDatagramFilter {
public:
    KWLossyFilter(unsigned dropEvery, unsigned duplicateEvery, unsigned reorderEvery)
        : dropEvery_(dropEvery), duplicateEvery_(duplicateEvery), reorderEvery_(reorderEvery) {}

    void Process(const uint8_t* datagram, size_t length, const Emit& emit) override;

    unsigned Dropped() const;
    unsigned Duplicated() const;
    unsigned Reordered() const;

private:
    mutable std::mutex lock_;
    unsigned dropEvery_, duplicateEvery_, reorderEvery_;
    unsigned seen_ = 0, dropped_ = 0, duplicated_ = 0, reordered_ = 0;
    bool holding_ = false;
    std::vector<uint8_t> held_;
    Emit heldEmit_;
};
