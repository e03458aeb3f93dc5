#include "Network/KWDatagramFilter.h"

void KWLossyFilter::Process(const uint8_t* datagram, size_t length, const Emit& emit) {
    std::vector<uint8_t> release;
    Emit releaseEmit;
    bool dropThis = false, duplicateThis = false, holdThis = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        const unsigned n = ++seen_;
        dropThis = dropEvery_ && n % dropEvery_ == 0;
        duplicateThis = !dropThis && duplicateEvery_ && n % duplicateEvery_ == 0;
        holdThis = !dropThis && !holding_ && reorderEvery_ && n % reorderEvery_ == 0;
        if (dropThis) ++dropped_;
        if (duplicateThis) ++duplicated_;
        if (holdThis) {
            ++reordered_;
            holding_ = true;
            held_.assign(datagram, datagram + length);
            heldEmit_ = emit;
            return;
        }
        if (holding_) {
            release.swap(held_);
            releaseEmit = std::move(heldEmit_);
            holding_ = false;
        }
    }
    if (!dropThis) {
        emit(datagram, length);
        if (duplicateThis) emit(datagram, length);
    }
    // The held datagram goes out after the one that overtook it.
    if (releaseEmit) releaseEmit(release.data(), release.size());
}

unsigned KWLossyFilter::Dropped() const {
    std::lock_guard<std::mutex> guard(lock_);
    return dropped_;
}
unsigned KWLossyFilter::Duplicated() const {
    std::lock_guard<std::mutex> guard(lock_);
    return duplicated_;
}
unsigned KWLossyFilter::Reordered() const {
    std::lock_guard<std::mutex> guard(lock_);
    return reordered_;
}
