/*
 * Makes a node sized to the director's window; the size is read once, in init, and not followed
 * afterwards.
 */
#include "eng/node/Scene.h"

#include "eng/director/Director.h"

namespace eng {

Scene::Scene() {
    setAnchorPoint(Point(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
}

Scene* Scene::create() {
    auto* s = new Scene();
    s->init();
    s->autorelease();
    return s;
}

bool Scene::init() {
    setContentSize(Director::instance()->getWinSize());
    return true;
}

} // namespace eng
