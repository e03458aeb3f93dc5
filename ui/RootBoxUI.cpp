#include "ui/RootBoxUI.h"

#include <algorithm>

RootBoxUI& RootBoxUI::GetInstance() {
    static RootBoxUI root;
    return root;
}

void RootBoxUI::AddChild(GameUi* child) {
    if (!child || child == this) return;
    CriticalSectionLock hold(lock_);
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) children_.push_back(child);
}

void RootBoxUI::RemoveChild(GameUi* child) {
    CriticalSectionLock hold(lock_);
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

size_t RootBoxUI::ChildCount() {
    CriticalSectionLock hold(lock_);
    return children_.size();
}

void RootBoxUI::Draw(DDrawSurface* target) {
    CriticalSectionLock hold(lock_);
    for (GameUi* child : children_)
        if (child->IsVisible()) child->Draw(target);
}

void RootBoxUI::Update(void* argument) {
    CriticalSectionLock hold(lock_);
    for (GameUi* child : children_) child->Update(argument);
}
