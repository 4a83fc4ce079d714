#include "cards/kvEvolutionView.h"

int kvEvolutionView::s_targetCard = 0;

kvEvolutionView* kvEvolutionView::create() {
    auto* view = new kvEvolutionView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}
