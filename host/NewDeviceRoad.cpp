/*
 * Plays a fresh account through the whole tutorial, from the first story to the home screen, by
 * touching the real screens and waiting for their states. play() chains the stages, and each one
 * starts on the screen the one before it left, checks that screen, acts, and returns false when an
 * expected state does not come. until() carries the waiting: it advances frames and can run a
 * watcher that logs changes or taps passing popups. Layers are fetched again after a scene change,
 * because pointers belong to the screen they came from. The log uses the "newdevice" tag up to the
 * first battle and "tutorial" from then on.
 */
#include "NewDeviceRoad.h"
#include "NodeSearch.h"

#include "BattlePlayer.h"
#include "HostActivity.h"
#include "HostInput.h"

#include "battle/kvFirstClearLayer.h"
#include "battle/kvLevelUpLayer.h"
#include "battle/kvResultLayer.h"
#include "battle/kvResultScene.h"
#include "cards/kvCardScreenView.h"
#include "cards/kvPremiumSummonLayer.h"
#include "cards/kvSummonMainLayer.h"
#include "cards/kvSummonResultBase.h"
#include "cards/kvTeamMenuLayer.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvGoddessSelectLayer.h"
#include "front/kvStoryStepper.h"
#include "front/kvTitleLayer.h"
#include "front/kvTutoMenuBarLayer.h"
#include "front/kvTutorialBattleLayer.h"
#include "front/kvTutorialCardView.h"
#include "front/kvTutorialSceneLayer.h"
#include "social/kvFriendSelectBtn.h"
#include "social/kvFriendSelectLayer.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvLargeAreaBtnLayer.h"
#include "world/kvLargeAreaLayer.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvSmallAreaBtn.h"
#include "world/kvSmallAreaLayer.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/input/Keyboard.h"
#include "eng/layout/AnimationManager.h"
#include "eng/layout/LayoutNames.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/MenuItemSprite.h"
#include "eng/node/Scene.h"
#include "eng/node/TextLabel.h"
#include "eng/sched/Scheduler.h"
#include "eng/storage/Settings.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr eng::Point kScreen{320, 700}; // away from every button

void say(const std::string& text) {
    eng::Log::emit("newdevice", text);
}

// From the first battle on, the tutorial's own lines.
void tell(const std::string& text) {
    eng::Log::emit("tutorial", text);
}

// The menu item a layout names, under node.
eng::MenuItem* named(eng::Node* node, const std::string& member) {
    if (!node)
        return nullptr;
    // Depth first, a node before its children. A node with the right name that is not a menu item
    // gives null for its own branch without a look at its children; its siblings are still
    // searched. Nodes without a layout name are passed through.
    const std::string* name = eng::LayoutNames::get(node);
    if (name && *name == member)
        return dynamic_cast<eng::MenuItem*>(node);
    for (eng::Node* child : node->getChildren())
        if (eng::MenuItem* found = named(child, member))
            return found;
    return nullptr;
}

// Searches the running scene at each call, so null means "not on screen now". The waits use it as
// a condition, and the pointer should not be kept past a change of scene.
template <class T> T* onScreen() {
    return findInTree<T>(eng::Director::instance()->getRunningScene());
}

int scene() {
    return kvSceneChangeMgr::instance()->getCurrentSceneType();
}

float timeScale() {
    return eng::Director::instance()->getScheduler()->getTimeScale();
}

std::string number(float value) {
    char text[16];
    // Four significant digits without trailing zeros: 1.0 prints as "1" and 0.33333 as "0.3333".
    // The longest form, such as "-1.234e-38", fits the 16 bytes.
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// Frames until done() holds; each frame first runs watch().
bool until(const std::function<bool()>& done, double seconds, const std::function<void()>& watch = {}) {
    // Seconds become frames at 60 a second: 3 gives 180 and 0.1 gives 6. The condition is tested
    // before each frame, so one that already holds costs no frame, and once more after the last. A
    // condition that is always false turns the call into a timed run of the watcher, and its
    // result is then ignored.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (done())
            return true;
        HostInput::frame();
        // Runs after the frame and before the next test, so a watcher sees the state that may end
        // the wait. Frames a watcher runs itself are not counted against the limit.
        if (watch)
            watch();
    }
    return done();
}

std::string popupText() {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    return popup && popup->getContentsLabel() ? popup->getContentsLabel()->getString() : "";
}

// Prints each step the story completes and each change of the animation speed.
struct StoryWatch {
    // The watcher remembers what it last printed, so it is handed to until() through std::ref.
    // std::function would otherwise keep a copy, and the next wait would print old steps again.
    kvStoryStepper* stepper;
    int step = -1;
    float scale = 1.0f;
    void operator()() {
        // Values of 0 and below count as "no step yet". A step is printed when it differs from the
        // last one seen, so one that comes and goes within a single frame leaves no line.
        if (stepper->currentStep() != step && stepper->currentStep() > 0) {
            step = stepper->currentStep();
            say("story step " + std::to_string(step) + " shown");
        }
        // An exact comparison of floats suits this test, as it looks for a change of the stored
        // value and not for a computed result.
        if (timeScale() != scale) {
            scale = timeScale();
            say("animation speed " + number(scale));
        }
    }
};

bool shown(const eng::Node* node) {
    // A node's own flag is not enough, since a hidden parent hides its children too. The walk goes
    // up to the root, and null counts as not shown.
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return node != nullptr;
}

// The test for "a player could press this now": present, enabled and visible with its parents.
// Null gives false, so a button that was not found behaves like one that is not offered.
bool enabled(const eng::MenuItem* item) {
    return item && item->isEnabled() && shown(item);
}

std::string text(const eng::Node* node) {
    // The cast accepts null, so a missing member and a member of another type both give an empty
    // text, and the log lines need no checks of their own.
    auto* label = dynamic_cast<const eng::TextLabel*>(node);
    return label ? label->getString() : std::string();
}

std::string running(const kvCCBLayer* layer) {
    const char* name = layer ? layer->getAnimationManager()->getRunningSequenceName() : nullptr;
    return name ? name : "none";
}

// Prints each timeline a layer starts, the guidance of the tutorial screens.
struct TimelineWatch {
    const kvCCBLayer* layer;
    const char* who;
    std::string last = "none";
    void operator()() {
        const std::string now = running(layer);
        // A timeline is printed when it differs from the previous frame's. Because "none" is
        // remembered as well, the same timeline is printed again after a pause: A, none, A gives
        // two lines, while A, A gives one.
        if (now != last && now != "none")
            tell(std::string(who) + " timeline " + now);
        last = now;
    }
};

int tutorialStep() {
    return eng::Settings::getInstance()->getIntegerForKey("TutorialStep", 0);
}

std::string progress() {
    const kvCharStatus* hero = kvCharStatus::Instance();
    return "tutorial number " + std::to_string(hero->getTutorialNum()) + ", TutorialStep " +
           std::to_string(tutorialStep());
}

} // namespace

// The chain stops at the first stage that fails, as the next one would not find its screen. The
// clean-up after it runs in either case, and the result is returned at the very end.
bool NewDeviceRoad::play() {
    // Each later stage: its battle from the quest map, then the card screen its guidance opens.
    const bool ok =
        story1() && title() && story2() && starter() && battleIntroduction() && firstBattle() && result() &&
        guidance() && organisation() && questStage(2) && guidance() &&
        cardPages(&kvTeamMenuLayer::goToCardReinforce, SCENE_TUTORIAL_CONS, SCENE_CONS) && questStage(3) &&
        guidance() &&
        cardPages(&kvTeamMenuLayer::goToCardEvolution, SCENE_TUTORIAL_EVOLUTION, SCENE_EVOLUTION) &&
        questStage(4) && summon();
    // The demos that follow start from the shipped fixture account with no battle to resume.
    clearSAreaInfoFromFile();
    clearHelpInfoFromFile();
    kvUserHelperMgr::Instance()->reset(); // the new account's helpers are not the fixture account's
    eng::Settings::getInstance()->setIntegerForKey("SaveBattleStage", 0);
    // Written out after the last setting is changed, so that the cleared stage number is stored
    // too.
    eng::Settings::getInstance()->flush();
    return ok;
}

bool NewDeviceRoad::story1() {
    auto* story = onScreen<kvTutorialSceneLayer>();
    // Both stories use the same layer class, so the mode tells them apart; story2() expects 2.
    if (!story || story->getMode() != 1) {
        say("story 1 is not shown");
        return false;
    }
    kvStoryStepper* stepper = story->getStepper();
    StoryWatch watch{stepper};
    say("story 1 shown: " + std::to_string(stepper->musicMap().size()) + " music change(s)");
    if (!until([&] { return story->getNextButton()->isEnabled(); }, 3, std::ref(watch)))
        return false;
    say("tap the screen");
    if (!finger_.tapAt(story, "the story screen", kScreen))
        return false;
    // Both conditions are needed. Right after the tap the button may still be enabled for the
    // first step, and the wait would end before the second step is there.
    if (!until([&] { return stepper->currentStep() == 2 && story->getNextButton()->isEnabled(); }, 3,
               std::ref(watch)))
        return false;
    say("hold the screen");
    // Returns the id of a touch that stays down while the following frames run; 0 means it could
    // not be made. The same id and point are used for the release once the end group is visible.
    const int id = finger_.hold(story, "the story screen", kScreen);
    if (!id || !until([&] { return story->getEndGroup()->isVisible(); }, 6, std::ref(watch)))
        return false;
    say("release: the end group is shown, SKIP " +
        std::string(story->getSkipButton()->isEnabled() ? "enabled" : "disabled"));
    finger_.release(id, kScreen);
    HostInput::frames(1.0);
    // The second of frames above runs without the watcher, so it is called once by hand to report
    // a step or speed that changed meanwhile.
    watch();
    say("tap the screen to go on");
    if (!finger_.tapAt(story, "the story screen", kScreen))
        return false;
    if (!until([] { return scene() == SCENE_TITLE; }, 3, std::ref(watch)))
        return false;
    HostInput::frames(0.5);
    return true;
}

bool NewDeviceRoad::title() {
    auto* title = onScreen<kvTitleLayer>();
    if (!title)
        return false;
    say("title shown: sign-in state " + std::to_string(title->getTitleState()));
    say("tap the start button");
    if (!finger_.tap(title->getStartButton(), "the start button"))
        return false;
    if (!until([] { return kvPopUpMgr::instance()->isPopup(); }, 2))
        return false;
    // The terms popup's second button agrees.
    eng::MenuItem* agree = nullptr;
    // Counts the menu items in tree order and keeps the second. The increment stands behind the
    // null test, so labels and groups do not count, and after the second item the counter cannot
    // match again.
    int seen = 0;
    std::function<void(eng::Node*)> walk = [&](eng::Node* node) {
        if (auto* item = dynamic_cast<eng::MenuItem*>(node); item && ++seen == 2)
            agree = item;
        for (eng::Node* child : node->getChildren())
            walk(child);
    };
    walk(kvPopUpMgr::instance()->getCurrentPopup());
    if (!agree)
        return false;
    say("terms popup: tap agree");
    if (!finger_.tap(agree, "the terms popup's agree button"))
        return false;
    HostInput::frames(0.3);
    // The first tap on this button opened the terms. It is tapped again now that they are agreed
    // to, and this time the sign-in is awaited.
    say("tap the start button");
    if (!finger_.tap(title->getStartButton(), "the start button"))
        return false;
    int state = -1;
    // Prints a state when it changes. The starting value of -1 lets the first state seen be
    // printed, and as the variable is captured by reference, the memory lasts over the several
    // waits below.
    const auto states = [&] {
        if (title->getTitleState() != state) {
            state = title->getTitleState();
            say("sign-in state " + std::to_string(state));
        }
    };
    // The name box tells this popup from the others, so an error popup does not end the wait, and
    // its text goes into the failure line instead.
    const auto nicknamePopup = [] {
        kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
        return popup && popup->getNicknameBox();
    };
    if (!until(nicknamePopup, 5, states)) {
        say("no nickname popup: " + popupText());
        return false;
    }
    // A name with a forbidden keyword first: the filter refuses it, its popup's OK signs in again
    // and brings the nickname popup back empty.
    const auto typeAndConfirm = [&](const std::string& name) {
        say(std::string("nickname popup, keyboard ") +
            (eng::Keyboard::instance().isOpen() ? "open" : "closed"));
        if (!finger_.keys(name))
            return false;
        HostInput::frames(0.3); // the popup's buttons wait for its opening
        say("typed \"" + name + "\"; tap OK");
        // The popup is used without a check, so this may be called just after a wait for
        // nicknamePopup has succeeded.
        return finger_.tap(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton(),
                           "the nickname popup's OK");
    };
    if (!typeAndConfirm("badwordsmith"))
        return false;
    // The nickname popup has a yes button too. Asking for one without a name box keeps the wait
    // from ending on the popup whose OK was just tapped.
    const auto refused = [] {
        kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
        return popup && !popup->getNicknameBox() && popup->getYesButton();
    };
    if (!until(refused, 5, states)) {
        say("the refused nickname brought no popup");
        return false;
    }
    HostInput::frames(0.3);
    kvCommonPopupLayer* blocked = kvPopUpMgr::instance()->getCurrentPopup();
    say("popup \"" + (blocked->getTitleLabel() ? blocked->getTitleLabel()->getString() : std::string()) +
        "\": \"" + popupText() + "\"; tap OK");
    if (!finger_.tap(blocked->getYesButton(), "the refusal popup's OK"))
        return false;
    if (!until(nicknamePopup, 5, states)) {
        say("no second nickname popup: " + popupText());
        return false;
    }
    say("nickname popup again, the refused name dropped: \"" + title->getNickname() + "\"");
    // The blanks around the name are deliberate input: the line about the registered nickname then
    // shows what became of them.
    if (!typeAndConfirm("  Aria "))
        return false;
    std::string timeline;
    const auto requests = [&] {
        states();
        const char* name = title->getAnimationManager()->getRunningSequenceName();
        // The string is compared by content, not by address, so a timeline is logged once when its
        // name changes, together with the sign-in states.
        if (name && timeline != name) {
            timeline = name;
            say("title timeline " + timeline);
        }
    };
    if (!until([] { return scene() == SCENE_TUTORIAL; }, 10, requests)) {
        say("the title did not go on: " + popupText());
        return false;
    }
    eng::Settings* settings = eng::Settings::getInstance();
    say("the nickname request registered \"" + title->getNickname() + "\" as game id " +
        settings->getStringForKey("UniqueID", "0") + "; the first login, then the timeline's end");
    HostInput::frames(0.3);
    return true;
}

bool NewDeviceRoad::story2() {
    auto* story = onScreen<kvTutorialSceneLayer>();
    if (!story || story->getMode() != 2)
        return false;
    kvStoryStepper* stepper = story->getStepper();
    StoryWatch watch{stepper};
    say("story 2 shown");
    if (!until([&] { return story->getNextButton()->isEnabled(); }, 3, std::ref(watch)))
        return false;
    // SKIP is tapped once the first step has finished, where story1() walks and holds its way
    // through. Both ways have to end at the visible end group before the screen leads on.
    say("tap SKIP");
    if (!finger_.tap(story->getSkipButton(), "SKIP"))
        return false;
    if (!until([&] { return story->getEndGroup()->isVisible(); }, 5, std::ref(watch)))
        return false;
    say("tap the screen to go on");
    if (!finger_.tapAt(story, "the story screen", kScreen))
        return false;
    if (!until([] { return scene() == SCENE_GODDESS_SELECT; }, 3, std::ref(watch)))
        return false;
    HostInput::frames(0.3);
    return true;
}

bool NewDeviceRoad::starter() {
    auto* choice = onScreen<kvGoddessSelectLayer>();
    if (!choice)
        return false;
    // Stands in for the free function of the same name within this method. It copies the name into
    // a string, so a later timeline cannot change text already taken.
    const auto running = [choice] {
        const char* name = choice->getAnimationManager()->getRunningSequenceName();
        return std::string(name ? name : "none");
    };
    say("starter choice shown: set " + std::to_string(choice->getCurrentIndex()) + " in front");
    // The right arrow lies under the fourth set's card: the player swipes the sets to the left
    // instead, once the screen takes touches, above the cards (a touch on a card is the card's).
    HostInput::frames(0.3);
    constexpr float kAbove = 900;
    // The swipe goes from x 560 over 360 to 160, that is 320 + 240, + 40 and - 160, at a constant
    // height of 900. The middle point makes it a movement in two parts of 200 each.
    if (!finger_.dragFrom(choice, "the starter choice", {kScreen.x + 240, kAbove},
                          {{kScreen.x + 40, kAbove}, {kScreen.x - 160, kAbove}}))
        return false;
    say("turn right: timeline " + running() + ", set " + std::to_string(choice->getCurrentIndex()) +
        " in front");
    HostInput::frames(0.4);
    // Built from the index after the swipe has settled: set 2 in front gives
    // "BTN_CD2_SELECT_SGOD". Built before the swipe, it would name the card that was in front
    // earlier.
    const std::string card = "BTN_CD" + std::to_string(choice->getCurrentIndex()) + "_SELECT_SGOD";
    say("tap the card in front");
    if (!finger_.tap(card))
        return false;
    say("selected: " + std::string(choice->isSelected() ? "yes" : "no") + ", timeline " + running());
    HostInput::frames(0.6);
    say("confirm");
    if (!finger_.tap("BTN_GODDESS_SELECT_SGOD"))
        return false;
    // rfind with position 0 can match just at the start, so this is a prefix test that accepts
    // whatever follows "ANI_OK_".
    if (!until([&] { return running().rfind("ANI_OK_", 0) == 0; }, 5)) {
        say("no farewell: " + popupText());
        return false;
    }
    eng::Settings* settings = eng::Settings::getInstance();
    say("the provide request, the full login, the hero record and the cards: request step " +
        std::to_string(choice->getRequestStep()));
    say("farewell timeline " + running() + ", godessType " +
        std::to_string(settings->getIntegerForKey("godessType", 0)) + ", first login " +
        (settings->getBoolForKey("FIRSTTIME_LOGIN", true) ? "true" : "false"));
    if (!until([] { return scene() == SCENE_TUTORIAL_BATTLE; }, 3))
        return false;
    HostInput::frames(0.3);
    return true;
}

bool NewDeviceRoad::battleIntroduction() {
    auto* pages = onScreen<kvTutorialBattleLayer>();
    if (!pages)
        return false;
    say("battle introduction, page set " + std::to_string(pages->getStep()));
    // Three pages are demanded here, and each tap waits for NEXT to be enabled. The introductions
    // of later stages are instead followed until their scene ends, whatever their number of pages.
    for (int page = 1; page <= 3; ++page) {
        if (!until([&] { return pages->getNextButton()->isEnabled(); }, 3))
            return false;
        say("page " + std::to_string(pages->getCurrentPage()) + " shown; tap NEXT");
        if (!finger_.tap(pages->getNextButton(), "NEXT"))
            return false;
    }
    if (!until([] { return scene() == SCENE_BATTLE; }, 5)) {
        say("the battle did not start: " + popupText());
        return false;
    }
    // Read as soon as the battle scene is there and before more frames run, while the sender still
    // holds the stage request.
    kvNetworkSender* sender = kvNetworkSender::Instance();
    say("stage request as sent: " + sender->getPath() + " " + sender->getBody());
    HostInput::frames(0.5);
    say("the first battle started");
    return true;
}

bool NewDeviceRoad::firstBattle() {
    return battle(1101, "first");
}

bool NewDeviceRoad::battle(long seed, const char* which) {
    // The battle must already be on screen: this method plays it but does not start it.
    if (scene() != SCENE_BATTLE)
        return false;
    BattlePlayer::seedBoard(seed, 11, 2);
    const BattlePlayer::Hands hands = input_.battleHands();
    BattlePlayer player(hands, [](const std::string& line) { tell("battle: " + line); });
    const BattlePlayer::Summary s = player.play(600);
    char line[160];
    // snprintf cuts the line at 159 characters if it gets too long, so a long name cannot write
    // past the buffer.
    std::snprintf(line, sizeof line, "the %s battle: %s, waves %d, turns %d, virtual seconds %.3f", which,
                  BattlePlayer::outcomeName(s.outcome), s.waves, s.turns, s.seconds);
    tell(line);
    // A cleared battle is not enough. It also has to end on the result screen, because result()
    // begins there.
    return s.outcome == BattlePlayer::Outcome::Cleared && s.sceneAfter == SCENE_RESULT;
}

bool NewDeviceRoad::result() {
    // Null until the running scene is the result scene. The wait below also asks for the layer to
    // be running, so its members are not read while the scene is still being entered.
    const auto screen = [] {
        auto* scene = dynamic_cast<kvResultScene*>(eng::Director::instance()->getRunningScene());
        return scene ? scene->getResultLayer() : nullptr;
    };
    if (!until([&] { return screen() && screen()->isRunning(); }, 1.0)) {
        tell("the result screen did not open");
        return false;
    }
    kvResultLayer* layer = screen();
    auto member = [layer](const char* name) { return layer->getMember(name); };
    tell("result screen: \"" + text(member("TXT_SAREA_NAME_SBR")) + "\", first clear " +
         (layer->isFirstClear() ? "yes" : "no") + ", rank " + text(member("TXT_CHA_RANK_SBR")));
    // The popups come and go as the screen's timelines run; each OK is tapped once it is shown.
    bool firstClearSeen = false, levelUpSeen = false;
    // May be null when the layout has no such button. enabled() then stays false, and the wait
    // ends with the failure line instead of a crash.
    eng::MenuItem* ok = dynamic_cast<eng::MenuItem*>(member("BTN_OK_SBR"));
    // This watcher acts as well as looks: it taps the popups away from inside the wait for the OK
    // button. Either popup may be missing, since a stage need not be a first clear or bring a new
    // level.
    const auto watch = [&] {
        kvFirstClearLayer* first = layer->getFirstClearPopup();
        if (!firstClearSeen && first && enabled(first->getOkButton())) {
            // Set before the frames and the tap, so a popup that is still enabled on a later frame
            // is not tapped a second time.
            firstClearSeen = true;
            HostInput::frames(0.5);
            tell("first-clear popup: \"" + text(first->getRewardLabel()) + "\"; tap OK");
            finger_.tap(first->getOkButton(), "the first-clear OK");
        }
        kvLevelUpLayer* levelUp = layer->getLevelUpPopup();
        if (!levelUpSeen && levelUp && enabled(levelUp->getOkButton())) {
            levelUpSeen = true;
            HostInput::frames(0.5);
            tell("level-up popup: \"" + text(levelUp->getRewardUpLabel()) + "\" \"" +
                 text(levelUp->getStaminaLabel()) + "\", rank " + text(member("TXT_CHA_RANK_SBR")) +
                 "; tap OK");
            finger_.tap(levelUp->getOkButton(), "the level-up OK");
        }
    };
    if (!until([&] { return enabled(ok); }, 30, watch)) {
        tell("the OK button did not come");
        return false;
    }
    tell("gold " + text(member("TXT_GETGOLD_SBR")) + ", experience " + text(member("TXT_GETEXP_SBR")) +
         ", OK shown by " + running(layer) + "; tap OK");
    if (!finger_.tap(ok, "BTN_OK_SBR"))
        return false;
    // A stage played with a helper shows its panel next; a stranger's offers a friend request,
    // which the tutorial player declines.
    eng::Node* panel = member("GROUP_HELPER");
    // The scene is tested first, so the panel is not touched once its screen has been left. The
    // wait can end in two ways, and the second test of the scene keeps the block for the case
    // where the panel appeared. When neither happens within 2 s, the method goes on to the wait
    // below.
    if (until([panel] { return scene() != SCENE_RESULT || shown(panel); }, 2) && scene() == SCENE_RESULT) {
        HostInput::frames(0.4); // the panel's timeline
        eng::Node* no = member("BTN_ADDFRIEND_NO_SBR");
        // Decides the button: with a friend request on offer the "no" button closes the panel,
        // otherwise the plain OK does.
        const bool offered = shown(member("BTN_ADDFRIEND_YES_SBR"));
        tell("helper panel: " + text(member("TXT_HELPER_NICKNAME")) + ", friend points +" +
             text(member("TXT_GET_FPOINT_SBR")) +
             (offered ? ", friend request offered; tap no" : "; tap OK"));
        if (!finger_.tap(offered ? no : member("BTN_FPOINT_OK_SBR"),
                         offered ? "BTN_ADDFRIEND_NO_SBR" : "BTN_FPOINT_OK_SBR"))
            return false;
    }
    // The scene to come is not named, so leaving the result screen is enough here; the next stage
    // checks where it arrived.
    if (!until([] { return scene() != SCENE_RESULT; }, 5)) {
        tell("the result screen stayed");
        return false;
    }
    tell("after the refresh: " + progress());
    HostInput::frames(0.5);
    return true;
}

bool NewDeviceRoad::guidedTap(const char* button, const std::string& what, bool announce) {
    auto* bar = onScreen<kvTutoMenuBarLayer>();
    if (!bar) {
        tell("no tutorial menu bar");
        return false;
    }
    TimelineWatch barWatch{bar, "menu bar"};
    barWatch.last = "";
    // Called once before a frame runs, so a timeline already playing when the bar is found is
    // reported too.
    barWatch();
    if (announce)
        tell("tutorial menu bar shown, " + progress());
    until([] { return false; }, 1.0, std::ref(barWatch)); // "ANI_IN", then the current step's guidance
    tell("tap the guidance NEXT");
    if (!finger_.tap(HostTouch::findWired(bar, eng_menu_selector(kvTutoMenuBarLayer::pressedTutoAniButton)),
                     "the guidance NEXT"))
        return false;
    // The tap may have started a new timeline. It is read here, ahead of the progress line, so
    // that the log keeps the order of events.
    barWatch();
    tell(progress());
    until([] { return false; }, 0.5, std::ref(barWatch));
    eng::MenuItem* item = bar->getButton(button);
    // The guidance has to be tapped through first; the button is checked after that and half a
    // second of frames, and a button still locked ends the stage with a line of its own.
    if (!enabled(item)) {
        tell("the " + what + " button is not offered");
        return false;
    }
    tell("tap the " + what + " button");
    return finger_.tap(item, button);
}

bool NewDeviceRoad::guidance() {
    if (!guidedTap("BTN_CARD_GCB", "card", true))
        return false;
    if (!until([] { return onScreen<kvTeamMenuLayer>() != nullptr; }, 2)) {
        tell("the card menu did not open");
        return false;
    }
    auto* menu = onScreen<kvTeamMenuLayer>();
    if (!menu)
        return false;
    TimelineWatch menuWatch{menu, "card menu"};
    tell("card menu shown, " + progress());
    // A second of frames spent just on logging the menu's timelines; the wait is meant to run out.
    until([] { return false; }, 1.0, std::ref(menuWatch));
    return true;
}

bool NewDeviceRoad::organisation() {
    return cardPages(&kvTeamMenuLayer::goToOrganizing, SCENE_TUTORIAL_ORGANIZE, SCENE_ORGANIZE);
}

// The button is given as the handler it is wired to, which is also how it is found in the menu.
// pagesScene is the tutorial's explanation and realScene the card screen that has to follow it.
bool NewDeviceRoad::cardPages(void (kvTeamMenuLayer::*button)(eng::Ref*), int pagesScene, int realScene) {
    auto* menu = onScreen<kvTeamMenuLayer>();
    if (!menu)
        return false;
    // The word is for the log alone. Whatever scene is neither of the first two is called
    // "evolve", so a further card screen needs a branch of its own.
    const char* what = pagesScene == SCENE_TUTORIAL_ORGANIZE ? "organise"
                       : pagesScene == SCENE_TUTORIAL_CONS   ? "consolidate"
                                                             : "evolve";
    tell(std::string("tap ") + what);
    if (!finger_.tap(HostTouch::findWired(menu, static_cast<eng::SEL_MenuHandler>(button)),
                     std::string("the ") + what + " button"))
        return false;
    if (!until([pagesScene] { return scene() == pagesScene; }, 2)) {
        tell(std::string("the ") + what + " pages did not open: scene " + std::to_string(scene()));
        return false;
    }
    HostInput::frames(0.3);
    auto* pages = onScreen<kvTutorialCardView>();
    if (!pages || !pages->getNextButton())
        return false;
    tell(std::string(what) + " pages shown");
    // The number of pages is not fixed: NEXT is tapped until the scene changes. The wait inside
    // ends on either event, so a scene that moves on by itself is no failure.
    while (scene() == pagesScene) {
        if (!until([&] { return pages->getNextButton()->isEnabled() || scene() != pagesScene; }, 5))
            return false;
        if (scene() != pagesScene)
            break;
        tell("page " + std::to_string(pages->getCurrentPage()) + " shown; tap NEXT");
        if (!finger_.tap(pages->getNextButton(), "NEXT"))
            return false;
        // Gives the tap 6 frames to take effect, so the next round does not read the button as it
        // was before the tap. Both results lead back to the loop's own test.
        if (!until([pagesScene] { return scene() != pagesScene; }, 0.1))
            continue;
    }
    HostInput::frames(0.5);
    tell("scene " + std::to_string(scene()) + " shown, " + progress());
    // Leaving the pages is not success in itself; the card screen named by the caller has to be
    // the one that opened.
    return scene() == realScene;
}

bool NewDeviceRoad::questStage(long seed) {
    // Back from the real card screen to the card menu, whose tutorial bar points at the quest.
    auto* screen = onScreen<kvCardScreenView>();
    if (!screen)
        return false;
    tell("tap back");
    if (!finger_.tap(HostTouch::findWired(screen, eng_menu_selector(kvCardScreenView::pressedCloseBtn)),
                     "the card screen's back button"))
        return false;
    // Both are needed: the bar has to be in the running scene and the scene type has to be the
    // card menu's, since other screens carry this bar too.
    if (!until([] { return onScreen<kvTutoMenuBarLayer>() != nullptr && scene() == SCENE_TEAM_MENU; }, 3)) {
        tell("the card menu did not come back: scene " + std::to_string(scene()));
        return false;
    }
    auto* bar = onScreen<kvTutoMenuBarLayer>();
    TimelineWatch barWatch{bar, "menu bar"};
    tell("card menu shown, " + progress());
    until([] { return false; }, 1.0, std::ref(barWatch));
    eng::MenuItem* quest = bar->getButton("BTN_QUEST_GCB");
    if (!enabled(quest)) {
        tell("the quest button is not offered");
        return false;
    }
    tell("tap the quest button");
    if (!finger_.tap(quest, "BTN_QUEST_GCB"))
        return false;
    if (!until([] { return kvMoveAreaLayer::getLiveLayer() != nullptr && scene() == SCENE_MOVE_AREA; }, 3)) {
        tell("the quest map did not open: scene " + std::to_string(scene()));
        return false;
    }
    HostInput::frames(0.5);
    tell("quest map shown, " + progress());
    // The bar is optional on the map. When it is there, its guidance is logged for a second; when
    // it is missing, the stage simply goes on.
    if (auto* questBar = onScreen<kvTutoMenuBarLayer>()) {
        TimelineWatch questWatch{questBar, "menu bar"};
        until([] { return false; }, 1.0, std::ref(questWatch));
    }
    kvMoveAreaLayer* layer = kvMoveAreaLayer::getLiveLayer();
    kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer();
    if (!layer || !map || map->buttons().empty()) {
        tell("the quest map offers no area");
        return false;
    }
    // A button without a select item is listed with tag 0, so the log still shows how many areas
    // are offered.
    for (kvLargeAreaBtnLayer* button : map->buttons())
        tell("area " + std::to_string(button->getSelectButton() ? button->getSelectButton()->getTag() : 0) +
             " offered");
    tell("tap the area");
    if (!finger_.tap(map->buttons().front()->getSelectButton(), "the first area"))
        return false;
    HostInput::frames(0.5);
    kvSmallAreaBtn* row = nullptr;
    // Keeps the first row that is a stage. Rows of other kinds fail the cast, and once one is
    // found the rest of the loop changes nothing. The helper list below is searched the same way.
    if (layer->getStageList())
        for (eng::Node* node : layer->getStageList()->getRows())
            if (auto* stage = dynamic_cast<kvSmallAreaBtn*>(node); stage && !row)
                row = stage;
    if (!row) {
        tell("the area lists no stage");
        return false;
    }
    const int stage = row->getTag(); // the list goes with the quest map
    tell("stage " + std::to_string(row->getTag()) + " \"" + text(row->getNameLabel()) + "\", stamina " +
         text(row->getStaminaLabel()) + "; tap it");
    if (!finger_.tap(row->getMenuItem(), "stage " + std::to_string(stage)))
        return false;
    HostInput::frames(0.5);
    kvFriendSelectBtn* helper = nullptr;
    if (kvFriendSelectLayer* list = kvFriendSelectLayer::getFriendSelectLayer())
        for (eng::Node* node : list->getRows())
            if (auto* helperRow = dynamic_cast<kvFriendSelectBtn*>(node); helperRow && !helper)
                helper = helperRow;
    // A helper is required to go on, and an empty list is logged with the popup's text, which may
    // tell the reason.
    if (!helper) {
        tell("no helper is offered: " + popupText());
        return false;
    }
    tell("tap the first helper");
    if (!finger_.tap(helper->getMenuItem(), "the first helper"))
        return false;
    HostInput::frames(0.4);
    tell("tap start");
    if (!finger_.tap("BTN_BATTLE_START_GHI"))
        return false;
    if (!until([] { return scene() == SCENE_TUTORIAL_BATTLE; }, 3)) {
        tell("no battle introduction: scene " + std::to_string(scene()) + ", " + popupText());
        return false;
    }
    HostInput::frames(0.3);
    auto* pages = onScreen<kvTutorialBattleLayer>();
    if (!pages)
        return false;
    tell("battle introduction, page set " + std::to_string(pages->getStep()));
    // The same page loop as in cardPages(), with one difference: the battle is awaited after it,
    // so leaving the introduction for some other scene fails there.
    while (scene() == SCENE_TUTORIAL_BATTLE) {
        if (!until([&] { return pages->getNextButton()->isEnabled() || scene() != SCENE_TUTORIAL_BATTLE; },
                   5))
            return false;
        if (scene() != SCENE_TUTORIAL_BATTLE)
            break;
        tell("page " + std::to_string(pages->getCurrentPage()) + " shown; tap NEXT");
        if (!finger_.tap(pages->getNextButton(), "NEXT"))
            return false;
        // The result is dropped on purpose, since the loop tests the scene itself; the call gives
        // the page up to 6 frames to react.
        until([] { return scene() != SCENE_TUTORIAL_BATTLE; }, 0.1);
    }
    if (!until([] { return scene() == SCENE_BATTLE; }, 5)) {
        tell("the battle did not start: " + popupText());
        return false;
    }
    HostInput::frames(0.5);
    tell("the battle of stage " + std::to_string(stage) + " started");
    // The result screen is handled only after a cleared battle, and the stage succeeds when both
    // do.
    return battle(seed, "next") && result();
}

bool NewDeviceRoad::summon() {
    // No announcement here: result() has just logged the progress at the end of the fourth stage,
    // and the line would repeat it.
    if (!guidedTap("BTN_SUMMON_GCB", "summon", false))
        return false;
    if (!until([] { return onScreen<kvSummonMainLayer>() != nullptr; }, 2)) {
        tell("the summon menu did not open: scene " + std::to_string(scene()));
        return false;
    }
    HostInput::frames(0.5);
    tell("summon menu shown, " + progress());
    tell("tap the premium summon");
    if (!finger_.tap(HostTouch::findWired(onScreen<kvSummonMainLayer>(),
                                          eng_menu_selector(kvSummonMainLayer::pressedVozSummonBtn)),
                     "the premium summon button"))
        return false;
    if (!until([] { return onScreen<kvPremiumSummonLayer>() != nullptr; }, 2)) {
        tell("the premium summon did not open: " + popupText());
        return false;
    }
    HostInput::frames(0.5);
    kvPremiumSummonLayer* premium = onScreen<kvPremiumSummonLayer>();
    tell("premium summon: price " + premium->getPriceLabel()->getString() + ", held " +
         premium->getVozLabel()->getString() + "; tap summon");
    // Found by its layout name. A missing button gives null, which enabled() turns into "not
    // offered".
    eng::MenuItem* summonButton = named(premium, "BTN_PSUMMON_SSP");
    if (!enabled(summonButton)) {
        tell("the summon button is not offered");
        return false;
    }
    // The summon's video plays for a second of frames, as a phone's player would.
    host::HostActivity& activity = host::HostActivity::instance();
    // The activity is shared with other code, so its setting is kept here and put back once the
    // summon's video has had its time.
    const int videoFrames = activity.videoEndsAfterFrames;
    activity.videoEndsAfterFrames = 60;
    if (!finger_.tap(summonButton, "BTN_PSUMMON_SSP"))
        return false;
    if (!until([] { return onScreen<kvSummonResultBase>() != nullptr; }, 5)) {
        tell("the summon result did not open: " + popupText());
        return false;
    }
    // The button is looked up once and then waited for. If it does not exist, the wait runs its
    // full 10 s and ends in the failure line.
    eng::MenuItem* ok = named(onScreen<kvSummonResultBase>(), "BTN_OK_SSRE");
    if (!until([ok] { return enabled(ok); }, 10)) {
        tell("the summon result's OK did not come");
        return false;
    }
    // Half a second longer than the video's 60 frames, so the line below can tell whether it came
    // to its end.
    HostInput::frames(1.5);
    activity.videoEndsAfterFrames = videoFrames;
    tell(std::string("summon result shown, its video ") + (activity.videoPlaying ? "playing" : "ended") +
         "; tap OK");
    if (!finger_.tap(ok, "BTN_OK_SSRE"))
        return false;
    if (!until([] { return scene() == SCENE_HOME; }, 3)) {
        tell("the summon did not lead home: scene " + std::to_string(scene()) + ", " + popupText());
        return false;
    }
    HostInput::frames(0.5);
    const kvCharStatus* hero = kvCharStatus::Instance();
    tell(std::string("home shown, the tutorial ") + (hero->isTutorial() ? "still runs" : "is over") + ", " +
         progress() + ", achievement achievement_tutorial_complete " +
         (activity.achievements.count("achievement_tutorial_complete") ? "unlocked" : "locked"));
    // The account's own state decides, not the scene: reaching the home screen with the tutorial
    // still running counts as a failure.
    return !hero->isTutorial();
}
