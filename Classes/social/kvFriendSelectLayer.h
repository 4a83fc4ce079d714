#pragma once

#include "social/kvSortedUserTable.h"

// The helper picker of the quest map: the usable friends and three strangers, ten a page. One
// picker exists at a time; another order sorts the shown records again, with no new draw.
class kvFriendSelectLayer : public kvSortedUserTable {
public:
    static kvFriendSelectLayer* getFriendSelectLayer() { return s_current; }
    ~kvFriendSelectLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::Node* tableCellAtIndex(unsigned int index) override;
    eng::Node* getPrevPageBtn() override;
    eng::Node* getNextPageBtn() override;
    // A new usable list (and stranger draw), sorted.
    void reloadData() override;

private:
    static kvFriendSelectLayer* s_current;
};
