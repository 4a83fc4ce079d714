#pragma once

class kvBlock;

// How a block reports back to the board.
class kvBlockProtocol {
public:
    virtual ~kvBlockProtocol() = default;
    virtual void resetBlock(kvBlock* block) = 0;
    virtual void blockDropDone() = 0;
    virtual void checkBlockMatch(kvBlock* block) = 0;
    virtual void safeBoard() = 0;
};
