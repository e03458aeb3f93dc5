// PointerQueue<T>: a singly linked first-in first-out queue of owned pointers with a 32-bit count.
// A pushed element belongs to the queue until it is popped with remove = true; Clear and the
// destructor delete what is still queued. Every operation takes the queue's own mutex.
#pragma once
#include <cstdint>
#include <mutex>

template <typename T>
class PointerQueue {
public:
    PointerQueue() = default;
    ~PointerQueue() { Clear(); }
    PointerQueue(const PointerQueue&) = delete;
    PointerQueue& operator=(const PointerQueue&) = delete;

    // Appends at the tail. A null element is ignored (a null Pop means "empty").
    void Push(T* element) {
        if (!element) return;
        Node* node = new Node{element, nullptr};
        std::lock_guard<std::mutex> hold(mutex_);
        if (tail_)
            tail_->next = node;
        else
            head_ = node;
        tail_ = node;
        ++count_;
    }

    // The head element, or null when the queue is empty. With remove true its node is taken out and
    // the caller owns the element; with false it stays queued (a peek).
    T* Pop(bool remove = true) {
        Node* node = nullptr;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            node = head_;
            if (!node) return nullptr;
            if (!remove) return node->element;
            head_ = node->next;
            if (!head_) tail_ = nullptr;
            --count_;
        }
        T* element = node->element;
        delete node;
        return element;
    }
    T* Peek() { return Pop(false); }

    // Pops and deletes every element.
    void Clear() {
        Node* node = nullptr;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            node = head_;
            head_ = tail_ = nullptr;
            count_ = 0;
        }
        while (node) {
            Node* next = node->next;
            delete node->element;
            delete node;
            node = next;
        }
    }
    void FreeAll() { Clear(); }

    int32_t GetCount() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return count_;
    }
    bool IsEmpty() const { return GetCount() == 0; }

private:
    struct Node {
        T* element;
        Node* next;
    };
    mutable std::mutex mutex_;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int32_t count_ = 0;
};
