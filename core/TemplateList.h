// TemplateList<T>: a doubly linked list of item pointers with one built-in cursor, a 32-bit item count
// and its own re-entrant lock. The list never deletes its items, except through DeleteCurrent.
//
// Walking forwards:                         Walking backwards (newest to oldest):
//   list.Lock();                              list.Lock();
//   list.Reset();                             for (list.SeekEnd(); T* it = list.GetObject(); list.MovePrev())
//   while (list.MoveNext()) {                     ...;
//       T* it = list.GetObject(); ...         list.Unlock();
//   }
//   list.Unlock();
//
// Every operation takes the list's lock itself, so a single call is always safe; a walk spans many
// calls and must hold Lock() when other threads can touch the list.
//
// Reset puts the cursor on the head without stepping: GetObject then gives the head item (the oldest)
// and the first MoveNext stays on the head. Otherwise the cursor stands on a node or sits between two
// nodes (after the tail once MoveNext has run off the end, before the head once MovePrev has, or where
// a removed node used to be). RemoveCurrent leaves the cursor in the gap, so the next MoveNext lands
// on the node after the removed one and the next MovePrev on the node before it: removing during a
// walk in either direction skips nothing.
//
// SetMode(kModeStop) (3) makes MoveNext and MovePrev return false until Reset or SeekEnd, which end
// a walk early. A walk nested inside another saves and restores the cursor and the mode with
// SaveCursor/RestoreCursor or, better, a TemplateListWalk guard; saved cursors stay valid when the
// node they stand on is removed in between (they move into the gap it leaves).
#pragma once
#include <cstdint>
#include <vector>

#include "core/Locks.h"

template <typename T>
class TemplateList {
public:
    static constexpr int kModeWalk = 0;
    static constexpr int kModeStop = 3;

    TemplateList() = default;
    ~TemplateList() { FreeNodes(); }
    TemplateList(const TemplateList&) = delete;
    TemplateList& operator=(const TemplateList&) = delete;

    // Appends the item and leaves the cursor on its node. A null item is ignored.
    void AddToTail(T* item) {
        if (!item) return;
        CriticalSectionLock hold(lock_);
        Node* node = new Node{item, tail_, nullptr};
        if (tail_)
            tail_->next = node;
        else
            head_ = node;
        tail_ = node;
        ++count_;
        cursor_.node = node;
        cursor_.onNode = true;
        cursor_.fresh = false;
    }

    // Cursor on the head, mode 0; the next MoveNext stays there and returns true (false for an empty
    // list).
    void Reset() {
        CriticalSectionLock hold(lock_);
        cursor_ = Cursor{};
        if (head_) {
            cursor_.node = head_;
            cursor_.onNode = true;
            cursor_.fresh = true;
        }
    }

    // Cursor on the tail (before the head for an empty list), mode 0.
    void SeekEnd() {
        CriticalSectionLock hold(lock_);
        cursor_ = Cursor{};
        if (tail_) {
            cursor_.node = tail_;
            cursor_.onNode = true;
        }
    }

    // Steps forwards. False at the end of the list (the cursor then sits after the tail) or in mode 3.
    bool MoveNext() {
        CriticalSectionLock hold(lock_);
        if (cursor_.mode == kModeStop) return false;
        if (cursor_.fresh) {
            cursor_.fresh = false;
            return cursor_.onNode;
        }
        Node* next = cursor_.node ? cursor_.node->next : (cursor_.onNode ? nullptr : head_);
        if (!next) {
            if (cursor_.node) cursor_.onNode = false;  // after the tail
            return false;
        }
        cursor_.node = next;
        cursor_.onNode = true;
        return true;
    }

    // Steps backwards. False at the start of the list (the cursor then sits before the head) or in mode 3.
    bool MovePrev() {
        CriticalSectionLock hold(lock_);
        if (cursor_.mode == kModeStop) return false;
        cursor_.fresh = false;
        if (!cursor_.onNode) {
            if (!cursor_.node) return false;  // before the head
            cursor_.onNode = true;            // the node before the gap
            return true;
        }
        Node* prev = cursor_.node->prev;
        if (!prev) {
            cursor_.node = nullptr;
            cursor_.onNode = false;
            return false;
        }
        cursor_.node = prev;
        return true;
    }

    // The item under the cursor, or null when the cursor is not on a node.
    T* GetObject() const {
        CriticalSectionLock hold(lock_);
        return cursor_.onNode ? cursor_.node->item : nullptr;
    }

    void SetMode(int mode) {
        CriticalSectionLock hold(lock_);
        cursor_.mode = mode;
    }
    int GetMode() const {
        CriticalSectionLock hold(lock_);
        return cursor_.mode;
    }

    // Unlinks and frees the node under the cursor, not its item, and gives the item (null when the
    // cursor is not on a node).
    T* RemoveCurrent() {
        CriticalSectionLock hold(lock_);
        if (!cursor_.onNode) return nullptr;
        Node* node = cursor_.node;
        T* item = node->item;
        Unlink(node);
        return item;
    }

    // Unlinks the node under the cursor and deletes its item. False when the cursor is not on a node.
    bool DeleteCurrent() {
        T* item = nullptr;
        {
            CriticalSectionLock hold(lock_);
            item = RemoveCurrent();
        }
        if (!item) return false;
        delete item;
        return true;
    }

    // Unlinks the first node holding `item` wherever the cursor is; the item is not deleted.
    bool Remove(const T* item) {
        CriticalSectionLock hold(lock_);
        for (Node* node = head_; node; node = node->next) {
            if (node->item == item) {
                Unlink(node);
                return true;
            }
        }
        return false;
    }

    bool Contains(const T* item) const {
        CriticalSectionLock hold(lock_);
        for (Node* node = head_; node; node = node->next)
            if (node->item == item) return true;
        return false;
    }

    // Removes every node (never the items); the cursor and any saved cursors go before the head.
    void RemoveAll() {
        CriticalSectionLock hold(lock_);
        FreeNodes();
        cursor_.node = nullptr;
        cursor_.onNode = false;
        cursor_.fresh = false;
        for (Cursor& saved : saved_) {
            saved.node = nullptr;
            saved.onNode = false;
            saved.fresh = false;
        }
    }

    // The 32-bit item count; callers may read it to bound a walk.
    int32_t GetCount() const {
        CriticalSectionLock hold(lock_);
        return count_;
    }
    bool IsEmpty() const { return GetCount() == 0; }

    // The list's own critical section (re-entrant on one thread).
    void Lock() const { lock_.Enter(); }
    void Unlock() const { lock_.Leave(); }
    CriticalSectionWrapper& GetLock() const { return lock_; }

    // Saves the cursor node and mode on a small stack inside the list; RestoreCursor puts back the
    // most recent one (nothing when none is saved).
    void SaveCursor() {
        CriticalSectionLock hold(lock_);
        saved_.push_back(cursor_);
    }
    void RestoreCursor() {
        CriticalSectionLock hold(lock_);
        if (saved_.empty()) return;
        cursor_ = saved_.back();
        saved_.pop_back();
    }

private:
    struct Node {
        T* item;
        Node* prev;
        Node* next;
    };
    // node == nullptr && !onNode: before the head. !onNode with a node: in the gap after that node.
    // fresh: set by Reset, the next MoveNext stays on the node instead of stepping.
    struct Cursor {
        Node* node = nullptr;
        bool onNode = false;
        bool fresh = false;
        int mode = kModeWalk;
    };

    static void MoveOffRemoved(Cursor& c, Node* removed) {
        if (c.node != removed) return;
        c.node = removed->prev;
        c.onNode = false;
        c.fresh = false;
    }

    void Unlink(Node* node) {
        MoveOffRemoved(cursor_, node);
        for (Cursor& saved : saved_) MoveOffRemoved(saved, node);
        (node->prev ? node->prev->next : head_) = node->next;
        (node->next ? node->next->prev : tail_) = node->prev;
        --count_;
        delete node;
    }

    void FreeNodes() {
        for (Node* node = head_; node;) {
            Node* next = node->next;
            delete node;
            node = next;
        }
        head_ = tail_ = nullptr;
        count_ = 0;
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int32_t count_ = 0;
    Cursor cursor_;
    std::vector<Cursor> saved_;
    mutable CriticalSectionWrapper lock_;
};

// Holds the list's lock and saves its cursor for the length of a nested walk; the destructor puts
// the outer walk's cursor and mode back and leaves the lock.
template <typename T>
class TemplateListWalk {
public:
    explicit TemplateListWalk(TemplateList<T>& list) : list_(list) {
        list_.Lock();
        list_.SaveCursor();
    }
    ~TemplateListWalk() {
        list_.RestoreCursor();
        list_.Unlock();
    }
    TemplateListWalk(const TemplateListWalk&) = delete;
    TemplateListWalk& operator=(const TemplateListWalk&) = delete;

private:
    TemplateList<T>& list_;
};
