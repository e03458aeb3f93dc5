// What the windows share whose list the server sends whole (the quest book pages, the party,
// guild and arena lists): the received records, in message order; the shown copy, sorted, which
// the rows, the clicked row and the drawing refer to; the list lock guarding both; and the dirty
// flag that tells the next draw to rebuild.
//
// The delivery thread fills the received records under the list lock (Fill), then marks the list
// dirty; the draw, under the UI lock, calls RebuildIfDirty, which takes the list lock, sorts the
// received records, copies them to the shown list and rebuilds the list control's rows as
// placeholders (the window draws the row texts itself) scrolled to the top. Lock order: the UI
// lock before the list lock.
#pragma once
#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "core/Locks.h"
#include "ui/ListUI.h"

// A text-less row cell: the list's rows stand for the shown records, which the window draws.
class ServerListRow : public ControlUi {};

template <typename Record>
class ServerFilledList {
public:
    CriticalSectionWrapper& Lock() { return lock_; }

    // Under the list lock: the received records become `records`; the shown copy is left to the
    // next rebuild.
    void Fill(std::vector<Record> records) {
        CriticalSectionLock hold(lock_);
        received_ = std::move(records);
    }
    void MarkDirty() { dirty_.store(true); }
    bool IsDirty() const { return dirty_.load(); }

    // When dirty: the received records sorted by `less`, copied to the shown list, the rows of
    // `list` rebuilt (no clicked row, one placeholder per shown record, scrolled to the top) and
    // the flag cleared. Answers whether it rebuilt. The caller holds the UI lock.
    template <typename Less>
    bool RebuildIfDirty(ListUI& list, Less less) {
        if (!dirty_.load()) return false;
        CriticalSectionLock hold(lock_);
        std::sort(received_.begin(), received_.end(), less);
        shown_ = received_;
        RebuildRows(list, shown_.size());
        dirty_.store(false);
        return true;
    }

    // The same for records already in their order: copied as received.
    bool RebuildIfDirty(ListUI& list) {
        if (!dirty_.load()) return false;
        CriticalSectionLock hold(lock_);
        shown_ = received_;
        RebuildRows(list, shown_.size());
        dirty_.store(false);
        return true;
    }

    // Placeholder rows for `count` records, scrolled to the top, no clicked row.
    static void RebuildRows(ListUI& list, size_t count) {
        list.ForgetClick();
        list.Clear();
        for (size_t i = 0; i < count; ++i) {
            list.AddRow(false);
            list.SetLastRowCell(0, new ServerListRow);
        }
        list.SetPosition(0);
    }

    // Under the list lock only.
    std::vector<Record>& Received() { return received_; }
    std::vector<Record>& Shown() { return shown_; }
    // The shown record of a row, or null (list lock held).
    Record* ShownAt(int32_t row) {
        if (row < 0 || size_t(row) >= shown_.size()) return nullptr;
        return &shown_[size_t(row)];
    }

private:
    CriticalSectionWrapper lock_;
    std::vector<Record> received_, shown_;
    std::atomic<bool> dirty_{false};
};
