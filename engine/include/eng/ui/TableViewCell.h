#pragma once

#include "eng/node/Node.h"

#include <climits>

namespace eng {

// One row of a table view; the table view reuses cells that scrolled out of sight.
class TableViewCell : public Node {
public:
    static constexpr unsigned int kInvalidIndex = UINT_MAX;

    static TableViewCell* create();

    unsigned int getIdx() const { return idx_; }
    void setIdx(unsigned int idx) { idx_ = idx; }
    // Called when the cell leaves the table for reuse.
    virtual void reset() { idx_ = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    unsigned int idx_ = kInvalidIndex;
};

} // namespace eng
