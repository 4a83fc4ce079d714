/*
 * Keeps a card node's handle, frame and picture in step while putting off the picture load.
 * setCardData only marks what is out of date, and showImage does the loading when it is called.
 * Frames can move from one node to another through takeCardImageFrame and create.
 */
#include "cards/kvUserCardUI.h"

#include "cards/kvSmallCardFrame.h"
#include "data/kvUserCardMgr.h"

kvUserCardUI* kvUserCardUI::create(int cardHandle, kvSmallCardFrame* reused) {
    auto* node = new kvUserCardUI();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setCardData(cardHandle);
    node->initCardImageFrame(reused);
    node->autorelease();
    return node;
}

void kvUserCardUI::initCardImageFrame(kvSmallCardFrame* reused) {
    // A node keeps its first frame; a reused one passed in later is ignored.
    if (frame_)
        return;
    frame_ = reused ? reused : kvSmallCardFrame::getCardFrame();
    if (!frame_)
        return;
    frame_->setAnchorPoint(eng::Point(0.5f, 0.2f));
    frame_->setScale(0.9f);
    addChild(frame_, 0, kFrameTag);
}

eng::RefPtr<kvSmallCardFrame> kvUserCardUI::takeCardImageFrame() {
    // This reference is taken before the frame leaves its parent, as the removal drops the
    // parent's reference and could otherwise free it.
    eng::RefPtr<kvSmallCardFrame> frame(frame_);
    if (frame_) {
        frame_->removeFromParentAndCleanup(true);
        frame_ = nullptr;
        frame->resetForReuse();
    }
    return frame;
}

void kvUserCardUI::setCardData(int cardHandle) {
    if (cardHandle == cardHandle_)
        return;
    cardHandle_ = cardHandle;
    if (cardHandle != 0) {
        picturePending_ = true;
    } else {
        // Cleared at once, because showImage does nothing for handle 0.
        if (frame_)
            frame_->setDataIndex(0);
        picturePending_ = false;
    }
    stateUpdatePending_ = true;
}

void kvUserCardUI::showImage() {
    // Without a frame the pending flag stays set, so a later call can still load the picture.
    if (!picturePending_ || cardHandle_ == 0 || !frame_)
        return;
    // A card that is no longer owned shows an empty frame.
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(cardHandle_);
    frame_->setDataIndex(card ? static_cast<int>(card->getDataIndex()) : 0);
    picturePending_ = false;
}

void kvUserCardUI::setVisible(bool visible) {
    eng::Node::setVisible(visible);
    if (frame_)
        frame_->setVisible(visible);
}
