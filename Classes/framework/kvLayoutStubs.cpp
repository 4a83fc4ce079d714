#include "framework/kvLayoutStubs.h"

bool kvTableView::initWithViewSize(const eng::Size& size) {
    if (!init())
        return false;
    viewSize_ = size;
    setContentSize(size);
    return true;
}
