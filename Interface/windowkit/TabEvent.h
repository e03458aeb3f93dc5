// The click on one of a window's tab buttons: the owner window's ClickTab with the tab's number.
// `Window` is the class of the owner the event is given (EventVisitor::SetOwner), which answers
// ClickTab(int).
#pragma once
#include "ui/EventVisitor.h"

template <typename Window>
class TabEvent : public EventVisitor {
public:
    explicit TabEvent(int tab) : tab_(tab) {}
    void LeftClicked() override { static_cast<Window*>(GetOwner())->ClickTab(tab_); }

private:
    int tab_;
};
