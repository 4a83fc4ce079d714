#pragma once

// What the card carousel reports: its front card changed, or the front card was tapped.
class kvCardSelectorDelegate {
public:
    virtual ~kvCardSelectorDelegate() = default;
    virtual void selectionDidChange(int cardHandle, int index) = 0;
    virtual void selectionDidDecide(int cardHandle, int index) = 0;
};
