#pragma once

#include "framework/kvTableView.h"
#include "social/GAME_USER_INFO.h"

#include <vector>

// The helper picker of the quest map: the usable friends and three strangers, ten a page. One
// picker exists at a time.
class kvFriendSelectLayer : public kvTableView {
public:
    static kvFriendSelectLayer* getFriendSelectLayer() { return s_current; }
    ~kvFriendSelectLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    unsigned int numberOfCellsInTableView() override { return static_cast<unsigned int>(list_.size()); }
    eng::Node* tableCellAtIndex(unsigned int index) override;
    eng::Node* getPrevPageBtn() override;
    eng::Node* getNextPageBtn() override;
    // A new usable list (and stranger draw), sorted.
    void reloadData() override;

    int getSortMethod() const { return order_; }
    // The shown records in another order; no new draw.
    void setPrevSortType();
    void setNextSortType();
    void setSortType(int order);
    const std::vector<GAME_USER_INFO*>& shownList() const { return list_; }

private:
    void resort();

    static kvFriendSelectLayer* s_current;
    int order_ = 1;
    std::vector<GAME_USER_INFO*> list_; // owned by the friend and helper models
};
