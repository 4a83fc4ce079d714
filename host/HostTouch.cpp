/*
 * Turns a request to touch a node into touch events, frame by frame, and judges the outcome by who
 * holds the touch in the dispatcher. Taps, drags and holds all go through press, which repeats the
 * lookup and the reachable checks each frame until they pass or patience runs out, and then
 * through begin, which puts the finger down and confirms the holder. A successful press hands back
 * an id and a point, and that id must later go to release, directly or through moveAndRelease.
 * Refusals leave their reason in failure_, which reachable and keys clear at their start.
 */
#include "HostTouch.h"

#include "HostInput.h"

#include "framework/kvListBtnMenu.h"

#include "eng/base/Log.h"
#include "eng/base/TypeName.h"
#include "eng/director/Director.h"
#include "eng/input/Keyboard.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/layout/LayoutNames.h"
#include "eng/node/Menu.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Node.h"
#include "eng/node/Scene.h"
#include "eng/ui/EditBox.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Visits a parent before its children and hands both results back by reference. A shown match ends
// the walk, while a hidden one only fills its slot, so a hidden "ok" met first still loses to a
// shown "ok" later in the tree.
void firstNamed(eng::Node* node, const std::string& member, eng::Node*& shownOne, eng::Node*& hiddenOne) {
    if (!node || shownOne)
        return;
    const std::string* name = eng::LayoutNames::get(node);
    if (name && *name == member) {
        if (HostTouch::shown(node))
            shownOne = node;
        else if (!hiddenOne)
            hiddenOne = node;
    }
    for (eng::Node* child : node->getChildren())
        firstNamed(child, member, shownOne, hiddenOne);
}

// The holder is the node or one of the layers it lies on.
bool under(const eng::Node* node, const eng::Node* holder) {
    // Starts at the node itself, so a layer that holds its own touch counts, and so does the menu
    // an item sits in.
    for (const eng::Node* n = node; n; n = n->getParent())
        if (n == holder)
            return true;
    return false;
}

// The buttons a touch may start on: every shown, enabled item of a shown, enabled menu.
void pressable(eng::Node* node, std::vector<const eng::MenuItem*>& out) {
    // An invisible node cuts off its whole subtree, so the items below need no ancestor check of
    // their own.
    if (!node || !node->isVisible())
        return;
    if (auto* item = dynamic_cast<const eng::MenuItem*>(node)) {
        auto* menu = dynamic_cast<const eng::Menu*>(item->getParent());
        if (item->isEnabled() && menu && menu->isEnabled())
            out.push_back(item);
    }
    for (eng::Node* child : node->getChildren())
        pressable(child, out);
}

// The item's rectangle is in its parent's space, so the world point is converted there first. The
// parent must not be null, which pressable ensures by collecting only items inside a menu.
bool covers(const eng::MenuItem* item, const eng::Point& world) {
    return item->rect().containsPoint(item->getParent()->convertToNodeSpace(world));
}

// Where a finger touches a button: its centre, or, when another button lies over the centre or the
// centre is off the screen, the point of its rectangle nearest the centre that is on the screen and
// that no other button covers (the part a player sees).
eng::Point touchPoint(const eng::MenuItem* item) {
    std::vector<const eng::MenuItem*> others;
    pressable(eng::Director::instance()->getRunningScene(), others);
    const eng::Size screen = eng::Director::instance()->getVisibleSize();
    const auto free = [&](const eng::Point& p) {
        if (p.x < 0 || p.y < 0 || p.x > screen.width || p.y > screen.height)
            return false;
        for (const eng::MenuItem* other : others)
            if (other != item && covers(other, p))
                return false;
        return true;
    };
    const eng::Point centre = HostTouch::centre(item);
    if (free(centre))
        return centre;
    const eng::Size& size = item->getContentSize();
    // Tries the 49 inner points of a grid, leaving out the edges: on a button 80 wide the columns
    // stand at 10, 20 and so on up to 70. Distances stay squared because they are only compared,
    // and on a tie the earlier point is kept.
    constexpr int kSteps = 8;
    eng::Point best = centre;
    float bestDistance = -1;
    for (int i = 1; i < kSteps; ++i)
        for (int j = 1; j < kSteps; ++j) {
            const eng::Point p =
                item->convertToWorldSpace(eng::Point(size.width * i / kSteps, size.height * j / kSteps));
            const float d = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
            if (free(p) && (bestDistance < 0 || d < bestDistance)) {
                best = p;
                bestDistance = d;
            }
        }
    // When no point is free this is still the centre, which leaves the decision to the screen
    // check in reachable and the holder check in begin.
    return best;
}

std::string at(const eng::Point& p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}

} // namespace

eng::Node* HostTouch::find(const std::string& member, eng::Node* root) {
    if (!root)
        root = eng::Director::instance()->getRunningScene();
    eng::Node* shownOne = nullptr;
    eng::Node* hiddenOne = nullptr;
    firstNamed(root, member, shownOne, hiddenOne);
    return shownOne ? shownOne : hiddenOne;
}

eng::MenuItem* HostTouch::findWired(eng::Node* root, eng::SEL_MenuHandler selector) {
    eng::MenuItem* hiddenOne = nullptr;
    // Held in a std::function so that it can call itself. It returns only a shown match, which
    // ends the walk; a hidden one is remembered outside and used when the walk comes back empty.
    std::function<eng::MenuItem*(eng::Node*)> walk = [&](eng::Node* node) -> eng::MenuItem* {
        if (!node)
            return nullptr;
        if (auto* item = dynamic_cast<eng::MenuItem*>(node); item && item->getSelector() == selector) {
            if (shown(item))
                return item;
            if (!hiddenOne)
                hiddenOne = item;
        }
        for (eng::Node* child : node->getChildren())
            if (eng::MenuItem* found = walk(child))
                return found;
        return nullptr;
    };
    eng::MenuItem* found = walk(root ? root : eng::Director::instance()->getRunningScene());
    return found ? found : hiddenOne;
}

bool HostTouch::shown(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    // The loop also runs through without a refusal for a null node, which must not count as shown.
    return node != nullptr;
}

eng::Point HostTouch::centre(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2));
}

std::string HostTouch::nameOf(const eng::Node* node, const std::string& fallback) {
    const std::string* name = node ? eng::LayoutNames::get(node) : nullptr;
    return name ? *name : fallback;
}

bool HostTouch::fail(const std::string& name, const std::string& why) {
    failure_ = name + " " + why;
    eng::Log::emit("host", "cannot touch " + failure_);
    return false;
}

bool HostTouch::reachable(Target& target, const std::string& name, bool quiet) {
    failure_.clear();
    // The checks below run in order and the first that fails gives the reason. A quiet refusal
    // returns false and leaves the log and the cleared failure_ alone.
    const auto refuse = [&](const std::string& why) { return quiet ? false : fail(name, why); };
    eng::Node* node = target.node;
    if (!node)
        return refuse("is not on the screen");
    if (!node->isRunning())
        return refuse("is not on the running screen");
    if (!shown(node))
        return refuse("is hidden");
    if (auto* item = dynamic_cast<eng::MenuItem*>(node)) {
        if (!item->isEnabled())
            return refuse("is disabled");
        if (!item->getSelector())
            return refuse("has no selector");
        auto* menu = dynamic_cast<eng::Menu*>(item->getParent());
        if (!menu)
            return refuse("is in no menu");
        if (!menu->isEnabled())
            return refuse("is in a disabled menu");
    }
    // Worked out again on each check, so a node that is still moving is touched where it stands in
    // that frame. A point given by the caller is kept as it is.
    if (target.centred) {
        auto* item = dynamic_cast<eng::MenuItem*>(node);
        target.point = item ? touchPoint(item) : centre(node);
    }
    const eng::Size screen = eng::Director::instance()->getVisibleSize();
    const eng::Point& p = target.point;
    if (p.x < 0 || p.y < 0 || p.x > screen.width || p.y > screen.height)
        return refuse("is outside the screen at " + at(p));
    return true;
}

int HostTouch::press(const std::function<Target()>& locate, const std::string& name, eng::Point& at) {
    // Counts 60 frames to the second: 2.0 seconds give 120, so the checks at frames 0 to 119 are
    // quiet and the one at 120 logs its reason and gives up.
    const int patience = static_cast<int>(kPatience * 60);
    Target target;
    eng::RefPtr<eng::Node> keep; // a node given by the road may leave the screen while the finger waits
    for (int frame = 0;; ++frame) {
        // Locating again each frame lets a lookup by name find a node that is created during the
        // wait.
        target = locate();
        keep = eng::RefPtr<eng::Node>(target.node);
        if (reachable(target, name, frame < patience))
            break;
        if (frame >= patience)
            return 0;
        HostInput::frame();
    }
    at = target.point;
    const int id = input_.newId();
    return begin(id, target.node, name, target.point) ? id : 0;
}

bool HostTouch::begin(int id, eng::Node* node, const std::string& name, const eng::Point& point) {
    input_.down(id, point);
    HostInput::frame();
    // Read after the frame has run. The list is a copy, so the message below can still name the
    // holder after the touch is cancelled.
    const std::vector<eng::Ref*> holders = eng::Director::instance()->getTouchDispatcher()->holdersOf(id);
    bool held = false;
    for (eng::Ref* holder : holders)
        if (auto* layer = dynamic_cast<eng::Node*>(holder); layer && under(node, layer))
            held = true;
    // A menu holds every touch on any of its items; the item under the finger is the selected one.
    // A layer may act on the touch's start without holding it: then no one else may hold it.
    auto* item = dynamic_cast<eng::MenuItem*>(node);
    // For an item, a menu holding the touch is not enough: if a neighbouring button was selected
    // instead, held is true but isSelected is false, and the touch is taken back. Another kind of
    // node passes when it or an ancestor holds the touch, or when there is no holder.
    if (item ? held && item->isSelected() : held || holders.empty())
        return true;
    // The touch is cancelled before failing, since the caller gets id 0 and could not lift the
    // finger itself.
    input_.cancel(id, point);
    HostInput::frame();
    if (holders.empty())
        return fail(name, "took no touch at " + at(point));
    return fail(name,
                "is covered: the touch at " + at(point) + " went to " + eng::typeName(*holders.front()));
}

bool HostTouch::tap(const std::string& member, eng::Node* root) {
    eng::Point point;
    const int id = press([&] { return Target{find(member, root), {}, true}; }, member, point);
    if (id)
        release(id, point);
    return id != 0;
}

bool HostTouch::tap(eng::Node* node, const std::string& name) {
    eng::Point point;
    const int id = press([node] { return Target{node, {}, true}; }, name, point);
    if (id)
        release(id, point);
    return id != 0;
}

bool HostTouch::tapAt(eng::Node* node, const std::string& name, const eng::Point& where) {
    eng::Point point;
    // With centred false, reachable checks this very point and does not look for a free spot on
    // the node.
    const int id = press([node, where] { return Target{node, where, false}; }, name, point);
    if (id)
        release(id, point);
    return id != 0;
}

bool HostTouch::drag(eng::Node* node, const std::string& name, std::initializer_list<eng::Point> steps) {
    eng::Point point;
    const int id = press([node] { return Target{node, {}, true}; }, name, point);
    return moveAndRelease(id, point, steps);
}

bool HostTouch::dragFrom(eng::Node* node, const std::string& name, const eng::Point& from,
                         std::initializer_list<eng::Point> steps) {
    eng::Point point;
    const int id = press([node, from] { return Target{node, from, false}; }, name, point);
    return moveAndRelease(id, point, steps);
}

// Here from follows the finger, so the touch is lifted at the last step, or where it began when
// there are no steps. Two steps take two frames, and release adds a third.
bool HostTouch::moveAndRelease(int id, eng::Point from, std::initializer_list<eng::Point> steps) {
    if (!id)
        return false;
    for (const eng::Point& p : steps) {
        input_.move(id, p);
        HostInput::frame();
        from = p;
    }
    release(id, from);
    return true;
}

bool HostTouch::inView(const eng::Node* node) {
    if (!node)
        return false;
    const eng::Point c = centre(node);
    const eng::Size screen = eng::Director::instance()->getVisibleSize();
    if (c.x < 0 || c.y < 0 || c.x > screen.width || c.y > screen.height)
        return false;
    auto* menu = dynamic_cast<const kvListBtnMenu*>(node->getParent());
    if (!menu || !menu->hasAcceptableArea() || !menu->getParent())
        return true;
    // The area is compared with the world position of the row's menu, not with the centre of the
    // button in it.
    return menu->getAcceptableArea().containsPoint(
        menu->getParent()->convertToWorldSpace(menu->getPosition()));
}

bool HostTouch::scrollTo(eng::Node* list, const std::string& listName, eng::Node* target) {
    const eng::Size screen = eng::Director::instance()->getVisibleSize();
    const float x = screen.width / 2, low = screen.height * 0.3f, high = screen.height * 0.55f;
    // The direction is chosen anew before each of at most eight drags, so a row that went too far
    // can be brought back. A null target skips the loop and fails at the end.
    for (int drag = 0; drag < 8 && target && !inView(target); ++drag) {
        // A row below the middle comes up with a drag upwards, one above comes down.
        const bool up = centre(target).y < screen.height / 2;
        const float from = up ? low : high, to = up ? high : low;
        // The sign carries the direction: on a screen 1000 high an upward drag goes from 300 to
        // 550 in steps of 50, a downward one from 550 to 300 in steps of -50.
        const float step = (to - from) / 5;
        if (!dragFrom(list, listName, {x, from},
                      {{x, from + step},
                       {x, from + 2 * step},
                       {x, from + 3 * step},
                       {x, from + 4 * step},
                       {x, to},
                       {x, to}}))
            return false;
        HostInput::frames(0.5);
    }
    return inView(target) || fail(nameOf(target, "the row"), "does not come into " + listName);
}

// Leaves the finger down on success, so the caller must keep the id and pass it to release.
int HostTouch::hold(eng::Node* node, const std::string& name, const eng::Point& where) {
    eng::Point point;
    return press([node, where] { return Target{node, where, false}; }, name, point);
}

void HostTouch::release(int id, const eng::Point& point) {
    input_.up(id, point);
    // Runs a frame with the finger lifted before the caller goes on.
    HostInput::frame();
}

bool HostTouch::type(const std::string& member, const std::string& text, eng::Node* root) {
    if (!tap(member, root))
        return false;
    eng::Keyboard& keyboard = eng::Keyboard::instance();
    // An open keyboard is not enough, as it may belong to another box. The named box is looked up
    // again and compared by address.
    if (!keyboard.isOpen() || keyboard.getOpenBox() != find(member, root))
        return fail(member, "opened no keyboard");
    return keys(text);
}

bool HostTouch::keys(const std::string& text) {
    // Typing does not pass through reachable, so the reason left by an earlier failure is cleared
    // here.
    failure_.clear();
    if (!eng::Keyboard::instance().type(text))
        return fail("the keyboard", "is not open");
    HostInput::frame();
    return true;
}

// Being static, it has no failure_ to fill and reports a timeout through the log alone.
bool HostTouch::waitFor(const std::string& what, const std::function<bool()>& seen, double seconds) {
    if (HostInput::framesUntil(seen, seconds))
        return true;
    char line[64];
    std::snprintf(line, sizeof line, "waited %.1f s for ", seconds);
    eng::Log::emit("host", line + what + "; it did not come");
    return false;
}
