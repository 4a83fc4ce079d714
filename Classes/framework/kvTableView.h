#pragma once

#include "framework/kvCCBLayer.h"

#include <vector>

namespace eng {
class Touch;
} // namespace eng
class kvTableView_ScrollBar;

// Base of every scrolling list: rows (layout layers) stacked from the top in a container that is
// clipped to the view, dragged vertically, snapped to the nearest row after a fling, optionally in
// pages of rows with "previous" and "next" rows, optionally with a scroll bar.
class kvTableView : public kvCCBLayer {
public:
    kvTableView();
    ~kvTableView() override;

    virtual bool initWithViewSize(const eng::Size& size);

    // Creates the row of a data index, adds it to the container and appends it to the rows.
    virtual eng::Node* tableCellAtIndex(unsigned int index) = 0;
    virtual unsigned int numberOfCellsInTableView() = 0;
    virtual void reloadData();
    virtual eng::Node* getPrevPageBtn();
    virtual eng::Node* getNextPageBtn();

    void enablePageing(bool on) { paging_ = on; }
    void setBtnCountPerPage(int count) { cellsPerPage_ = count; }
    void setTopPointStarting(bool on) { topStart_ = on; }
    void setCurrentPage(int page) { currentPage_ = page; }
    int getCurrentPage() const { return currentPage_; }
    void gotoNextPage(eng::Ref* sender);
    void gotoPrevPage(eng::Ref* sender);
    void Listposinit() { savedOffset_ = eng::Point(0, 0); }

    void setContentOffset(const eng::Point& offset, bool animated = false);
    eng::Point getContentOffset() const;
    void relocateContainer(bool animated);
    eng::Point maxContainerOffset() const { return eng::Point(0, 0); }
    eng::Point minContainerOffset() const;
    void replaceContainer();
    void deaccelerateScrolling(float dt);

    void addScrollBar();
    void refreshScrollBar();
    kvTableView_ScrollBar* getScrollBar() const { return scrollBar_; }
    void updateAcceptableTouchArea();
    void clearData();
    eng::Rect getViewRect() const;

    // The content size is the container's.
    void setContentSize(const eng::Size& size) override;
    const eng::Size& getContentSize() const override;
    void setVisible(bool visible) override;
    void visit() override;
    void onEnter() override;

    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    const eng::Size& getViewSize() const { return viewSize_; }
    eng::Node* getContainer() const { return container_; }
    const std::vector<eng::Node*>& getRows() const { return rows_; }
    const eng::Point& getSavedOffset() const { return savedOffset_; }
    const eng::Point& getScrollDistance() const { return scrollDistance_; }
    bool isTouching() const { return touching_; }
    bool isMoved() const { return moved_; }
    bool isDecelerating() const;

    static constexpr int kTouchPriority = -128;
    static constexpr float kDragThresholdPixels = 7.0f;
    static constexpr float kDeceleration = 0.95f;

protected:
    // A "previous" or "next" row read from a layout file, with a label text and this table's page
    // step as its callback; the saved offset is dropped so the new page starts at the top.
    eng::Node* addPageRow(const char* layoutFile, const char* rootName, const char* labelKey,
                          eng::SEL_MenuHandler step);

    // Rows made by page rows and subclasses go through here so that reloadData can place them.
    std::vector<eng::Node*> rows_;

private:
    eng::Point touchWorld(eng::Touch* touch) const;
    eng::Point worldPosition() const;
    void giveAcceptableArea(eng::Node* row);

    eng::Point savedOffset_;
    bool touching_ = false;
    bool moved_ = false;
    eng::Point scrollDistance_;
    eng::Point touchPoint_;
    eng::Node* container_ = nullptr; // a child
    eng::Size viewSize_;
    eng::Touch* trackedTouch_ = nullptr; // retained while tracked
    bool paging_ = false;
    int cellsPerPage_ = 10;
    int currentPage_ = 0;
    bool topStart_ = false;
    kvTableView_ScrollBar* scrollBar_ = nullptr; // retained
};
