#pragma once

#include "eng/base/Geometry.h"
#include "eng/node/Layer.h"

class kvBlock;
class kvPuzzleGame;

// The layer the blocks live in: it turns touches into selection, dragging and swaps and passes the
// other touches to the party cards or the aim.
class kvBoardLayer : public eng::Layer {
public:
    static kvBoardLayer* create();
    ~kvBoardLayer() override;

    void initializeBoard(eng::Node* templateHolder);
    void setTouchEnabled(bool enabled) override;
    bool getSkillLock() const { return skillLock_; }
    void setSkillLock(bool lock) { skillLock_ = lock; }
    bool boardReady() const { return boardReady_; }
    kvBlock* selectedBlock() const { return selectedBlock_; }

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

private:
    kvBoardLayer();
    eng::Point boardPoint(const eng::Touch* touch) const;
    void releaseHeld();

    kvPuzzleGame* puzzleGame_ = nullptr;
    kvBlock* selectedBlock_ = nullptr;
    eng::Point grabOffset_;
    bool boardReady_ = false;
    bool skillLock_ = false;
};
