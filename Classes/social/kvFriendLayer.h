#pragma once

#include "framework/kvTableView.h"
#include "social/GAME_USER_INFO.h"

#include <vector>

// The friend table of the friend screen: the friend records in the chosen order, ten a page.
class kvFriendLayer : public kvTableView {
public:
    static kvFriendLayer* getCurrentLayer() { return s_current; }
    ~kvFriendLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    unsigned int numberOfCellsInTableView() override { return static_cast<unsigned int>(list_.size()); }
    eng::Node* tableCellAtIndex(unsigned int index) override;
    eng::Node* getPrevPageBtn() override;
    eng::Node* getNextPageBtn() override;
    // A new sorted copy of the friend records, then the rows again.
    void reloadData() override;

    int getSortMethod() const { return order_; }
    void setPrevSortType();
    void setNextSortType();
    void setSortType(int order);
    const std::vector<GAME_USER_INFO*>& shownList() const { return list_; }

private:
    static kvFriendLayer* s_current;
    int order_ = 1;
    std::vector<GAME_USER_INFO*> list_; // owned by the friend model
};
