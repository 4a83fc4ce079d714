#pragma once

#include "eng/base/Geometry.h"
#include "eng/base/Selectors.h"
#include "eng/node/MenuItem.h"

#include <functional>
#include <initializer_list>
#include <string>

class HostInput;

// The player's finger: finds a node by its layout member name, takes its world rectangle and touches
// its centre through the view and the engine's touch dispatcher, as the phone delivers a touch. Like
// a player it waits a little for the node to come (a popup's opening), then a touch it could not make
// fails with a "host" line naming the node: the node is missing, hidden, disabled, without a
// selector, outside the screen, or the touch went to another layer (a popup above it). Waits run on
// the virtual clock with a bound and say what did not come.
class HostTouch {
public:
    // How long a touch waits for its node to be there, shown and enabled.
    static constexpr double kPatience = 2.0;

    explicit HostTouch(HostInput& input) : input_(input) {}

    // The node read under this member name below root (the running scene when null), depth first:
    // the first shown one, else the first hidden one; null when none.
    static eng::Node* find(const std::string& member, eng::Node* root = nullptr);
    // The first menu item below root wired to this selector, a shown one first: a button its layout
    // gives no member name.
    static eng::MenuItem* findWired(eng::Node* root, eng::SEL_MenuHandler selector);
    // The node and every ancestor are visible.
    static bool shown(const eng::Node* node);
    // The centre of the node's rectangle in world (design) points.
    static eng::Point centre(const eng::Node* node);
    // The node's layout member name, or the fallback when it has none.
    static std::string nameOf(const eng::Node* node, const std::string& fallback);

    // Down and up at the centre of the named node.
    bool tap(const std::string& member, eng::Node* root = nullptr);
    // The same for a node found another way (a list's row), named for the messages.
    bool tap(eng::Node* node, const std::string& name);
    // At a point of the node (world points) that takes touches over its area (a story screen).
    bool tapAt(eng::Node* node, const std::string& name, const eng::Point& point);
    // Down at the node's centre (or the given point), a frame per step, up at the last step.
    bool drag(eng::Node* node, const std::string& name, std::initializer_list<eng::Point> steps);
    bool dragFrom(eng::Node* node, const std::string& name, const eng::Point& from,
                  std::initializer_list<eng::Point> steps);
    // Drags the list (a drag a frame per step, a still frame, then half a second) until the target
    // lies in its shown part, at most a few times; false when it still does not.
    bool scrollTo(eng::Node* list, const std::string& listName, eng::Node* target);
    // The node's centre is on the screen and, in a list's row, inside the list's shown part.
    static bool inView(const eng::Node* node);
    // A touch held down on the node at the point; its id, or 0 when it could not be made.
    int hold(eng::Node* node, const std::string& name, const eng::Point& point);
    void release(int id, const eng::Point& point);
    // Types on the keyboard that is open (a popup opened it); false when none is.
    bool keys(const std::string& text);
    // Taps the named edit box, then types the text on the keyboard it opened.
    bool type(const std::string& member, const std::string& text, eng::Node* root = nullptr);

    // Frames until seen() holds, at most the seconds; false, with a line naming what, when it did not.
    static bool waitFor(const std::string& what, const std::function<bool()>& seen, double seconds);

    // Why the last touch failed; empty after one that went through.
    const std::string& failure() const { return failure_; }

private:
    // Where a touch goes: the node, and the point, or its centre.
    struct Target {
        eng::Node* node = nullptr;
        eng::Point point;
        bool centred = true;
    };
    // Waits for the target to be touchable, then begins a touch on it: its id, or 0 after failing.
    int press(const std::function<Target()>& locate, const std::string& name, eng::Point& at);
    // The checks a finger meets before it touches; quietly false while the wait goes on.
    bool reachable(Target& target, const std::string& name, bool quiet);
    // A touch begun at the point: true when the node (or the layer it belongs to) holds it; otherwise
    // the touch is taken back and the failure names who holds it.
    bool begin(int id, eng::Node* node, const std::string& name, const eng::Point& point);
    bool moveAndRelease(int id, eng::Point from, std::initializer_list<eng::Point> steps);
    bool fail(const std::string& name, const std::string& why);

    HostInput& input_;
    std::string failure_;
};
