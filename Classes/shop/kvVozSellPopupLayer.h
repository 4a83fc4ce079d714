#pragma once

#include "shop/kvVozSellLayer.h"

#include "eng/base/Selectors.h"

// The Voz list of the battle shop popup, with the battle's complete delegate.
class kvVozSellPopupLayer : public kvVozSellLayer {
public:
    eng::Node* tableCellAtIndex(unsigned int index) override;

    void setCompleteDelegate(eng::Ref* target, eng::SEL_CallFunc selector);
    // Runs the delegate once, 0.1 s later, when both halves are set; the delegate is kept.
    void callCompleteDelegate();

    eng::Ref* getCompleteTarget() const { return target_; }

private:
    void runCompleteDelegate(float);

    eng::Ref* target_ = nullptr; // not retained
    eng::SEL_CallFunc selector_ = nullptr;
};
