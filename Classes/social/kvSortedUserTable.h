#pragma once

#include "framework/kvTableView.h"
#include "social/GAME_USER_INFO.h"

#include <vector>

// A paged table of player records, ten a page, in the friend sort order the player last chose
// (read when the table loads, stored when it goes).
class kvSortedUserTable : public kvTableView {
public:
    ~kvSortedUserTable() override;

    unsigned int numberOfCellsInTableView() override { return static_cast<unsigned int>(list_.size()); }

    int getSortMethod() const { return order_; }
    void setPrevSortType();
    void setNextSortType();
    void setSortType(int order);
    const std::vector<GAME_USER_INFO*>& shownList() const { return list_; }

protected:
    // Ten a page from the top, in the stored order.
    void startPaging();
    // The shown records in the current order, then the rows again.
    void resort();
    // After the order changed; the shown records sorted again unless the table reads them anew.
    virtual void sortChanged() { resort(); }

    int order_ = 1;
    std::vector<GAME_USER_INFO*> list_; // owned by the friend and helper models
};
