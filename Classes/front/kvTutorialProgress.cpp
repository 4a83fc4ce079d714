/*
 * Answers questions about the tutorial from the current hero, with fixed answers when there is
 * none, and keeps the step counter in the local settings.
 */
#include "front/kvTutorialProgress.h"

#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"

#include "eng/storage/Settings.h"

namespace {

// May be null, so each caller tests it before use.
kvCharStatus* hero() {
    return kvUserStatus::Instance()->GetCurrentChar();
}

} // namespace

bool kvTutorialProgress::isRunning() {
    return hero() && hero()->isTutorial();
}

int kvTutorialProgress::number() {
    return hero() ? hero()->getTutorialNum() : 2;
}

int kvTutorialProgress::animationNumber() {
    return hero() ? hero()->getTutoAnimNum() : 0;
}

bool kvTutorialProgress::isSkipped() {
    return hero() && hero()->isSkipTutorial();
}

int kvTutorialProgress::step() {
    return eng::Settings::getInstance()->getIntegerForKey("TutorialStep", 0);
}

void kvTutorialProgress::setStep(int value) {
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setIntegerForKey("TutorialStep", value);
    settings->flush();
}

int kvTutorialProgress::battleIntroductionPages() {
    if (!isRunning() || isSkipped())
        return 0;
    // The added 1 keeps 0 free to mean "no pages": animation number 0 gives set 1, and 2 gives set
    // 3.
    return animationNumber() + 1;
}
