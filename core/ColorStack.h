// The colour state of colour-tagged text: a base colour and a stack of pushed colours (0x00BBGGRR),
// the last pushed one on top. Popping or emptying never touches the base colour.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ColorStack {
public:
    explicit ColorStack(uint32_t base = 0) : base_(base) {}

    void SetBase(uint32_t color) { base_ = color; }
    uint32_t GetBase() const { return base_; }

    void Push(uint32_t color) { pushed_.push_back(color); }
    // The last pushed colour, or the base colour when nothing is pushed.
    uint32_t Top() const { return pushed_.empty() ? base_ : pushed_.back(); }
    // Removes and gives the last pushed colour; with nothing pushed, removes nothing and gives the base.
    uint32_t Pop() {
        if (pushed_.empty()) return base_;
        const uint32_t top = pushed_.back();
        pushed_.pop_back();
        return top;
    }
    // Pops until at most n colours remain pushed.
    void TruncateTo(size_t n) {
        if (n < pushed_.size()) pushed_.resize(n);
    }
    // Removes every pushed colour; the base colour stays.
    void Clear() { pushed_.clear(); }

    size_t Depth() const { return pushed_.size(); }
    const std::vector<uint32_t>& Pushed() const { return pushed_; }

private:
    uint32_t base_;
    std::vector<uint32_t> pushed_;
};
