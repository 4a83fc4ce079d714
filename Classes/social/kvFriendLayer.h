#pragma once

#include "social/kvSortedUserTable.h"

// The friend table of the friend screen: the friend records in the chosen order, ten a page.
class kvFriendLayer : public kvSortedUserTable {
public:
    static kvFriendLayer* getCurrentLayer() { return s_current; }
    ~kvFriendLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::Node* tableCellAtIndex(unsigned int index) override;
    eng::Node* getPrevPageBtn() override;
    eng::Node* getNextPageBtn() override;
    // A new sorted copy of the friend records, then the rows again.
    void reloadData() override;

protected:
    void sortChanged() override { reloadData(); }

private:
    static kvFriendLayer* s_current;
};
