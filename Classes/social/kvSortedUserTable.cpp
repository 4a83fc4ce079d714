/*
 * Keeps a user list in a chosen order, loaded when paging starts and saved on destruction.
 */
#include "social/kvSortedUserTable.h"

#include "social/SortUser.h"

kvSortedUserTable::~kvSortedUserTable() {
    saveFriendSort(order_);
}

void kvSortedUserTable::startPaging() {
    setBtnCountPerPage(10);
    order_ = loadFriendSort();
    enablePageing(true);
    setTopPointStarting(true);
}

// Sorts before reloading, so the rows are built in the new order.
void kvSortedUserTable::resort() {
    SortUser(list_, order_);
    kvTableView::reloadData();
}

void kvSortedUserTable::setPrevSortType() {
    setSortType(previousUserSort(order_));
}

void kvSortedUserTable::setNextSortType() {
    setSortType(nextUserSort(order_));
}

// Does not sort by itself; sortChanged reacts to the new order.
void kvSortedUserTable::setSortType(int order) {
    order_ = order;
    sortChanged();
}
