#pragma once

#include "eng/base/Ref.h"
#include "eng/node/Node.h"

class kvSmallCardFrame;

// A card node of the carousel: one small card frame, the owned card it shows, and whether its
// picture and its state texts still have to catch up with a change of card.
class kvUserCardUI : public eng::Node {
public:
    // A frame taken from an earlier node (takeCardImageFrame) is shown instead of a new one.
    static kvUserCardUI* create(int cardHandle, kvSmallCardFrame* reused = nullptr);

    void initCardImageFrame(kvSmallCardFrame* reused = nullptr);
    // Detaches the frame, reset for another node; null when the node has none.
    eng::RefPtr<kvSmallCardFrame> takeCardImageFrame();
    void setCardData(int cardHandle);
    // Loads the picture when the card changed since the last load.
    void showImage();
    void setVisible(bool visible) override;

    int getCardHandle() const { return cardHandle_; }
    kvSmallCardFrame* getCardImageFrame() const { return frame_; }
    bool isNeedStateUpdate() const { return stateUpdatePending_; }
    bool isPicturePending() const { return picturePending_; }
    void setStateUpdate() { stateUpdatePending_ = false; }

    static constexpr int kFrameTag = 123978;

private:
    kvSmallCardFrame* frame_ = nullptr; // a child
    int cardHandle_ = 0;
    bool picturePending_ = false;
    bool stateUpdatePending_ = false;
};
