/*
 * Starts the first scene at construction, then signs in and changes scenes on request, giving each
 * change 0.5 s, past its 0.2 s fade.
 */
#include "CardMenuEnv.h"

#include "framework/kvSceneChangeMgr.h"

#include <gtest/gtest.h>

CardMenuEnv::CardMenuEnv() {
    startFirstScene();
}

void CardMenuEnv::login(const std::map<std::string, std::string>& answers, bool loadCards) {
    signIn(fixturesWith(answers), false, loadCards);
}

void CardMenuEnv::goTo(int scene) {
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, true, 0.2f, true);
    harness.advance(0.5);
}
