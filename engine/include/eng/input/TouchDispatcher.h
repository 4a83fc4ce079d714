#pragma once

#include <vector>

namespace eng {

class Ref;
class Touch;
class TouchSet;
class TargetedTouchDelegate;
class StandardTouchDelegate;

// Hands platform touches to handlers. One-by-one handlers are asked first, in ascending priority, then
// whole-set handlers with the touches left; among equal priorities the one registered last is asked
// first. Changes made during a dispatch take effect after it; handlers are retained while it runs.
class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    // Removes the delegate's registration of either kind (the object's both, if it has two).
    void removeDelegate(TargetedTouchDelegate* delegate);
    void removeDelegate(StandardTouchDelegate* delegate);
    void removeAllDelegates();
    // Re-inserts the handler as if it had just been registered.
    void setPriority(int priority, TargetedTouchDelegate* delegate);
    void setPriority(int priority, StandardTouchDelegate* delegate);
    bool isRegistered(const TargetedTouchDelegate* delegate) const;
    bool isRegistered(const StandardTouchDelegate* delegate) const;
    // The objects of the one-by-one handlers that hold the touch of this id (claimed when it began and
    // not yet ended), in the order they are asked; what a caller checks to learn who took a touch.
    std::vector<Ref*> holdersOf(int touchId) const;

    // Off: incoming events are dropped (an event being dispatched completes).
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    void touchesBegan(TouchSet* touches) { dispatch(touches, Phase::Began); }
    void touchesMoved(TouchSet* touches) { dispatch(touches, Phase::Moved); }
    void touchesEnded(TouchSet* touches) { dispatch(touches, Phase::Ended); }
    void touchesCancelled(TouchSet* touches) { dispatch(touches, Phase::Cancelled); }

    void reset();

private:
    struct Handler {
        Ref* object;
        TargetedTouchDelegate* targeted;
        StandardTouchDelegate* standard;
        int priority;
        bool swallows;
        std::vector<Touch*> claimed; // retained
        bool removed;
    };
    struct Change {
        bool add;
        Handler handler;
    };

    void dispatch(TouchSet* touches, Phase phase);
    // Adds h (its targeted or standard delegate is `delegate`) unless that delegate is there already.
    void add(Handler h, const void* delegate, bool targeted);
    void insert(Handler handler);
    void erase(const void* delegate, bool targeted);
    Handler* findHandler(const void* delegate, bool targeted);
    const Handler* findHandler(const void* delegate, bool targeted) const;
    bool pendingAdd(const void* delegate, bool targeted) const;
    static const void* delegateOf(const Handler& h, bool targeted) {
        return targeted ? static_cast<const void*>(h.targeted) : h.standard;
    }
    static void releaseClaims(Handler& handler);
    static void onRefDestroyed(Ref* ref);

    std::vector<Handler*> targeted_;
    std::vector<Handler*> standard_;
    std::vector<Change> pending_;
    bool dispatchEvents_ = true;
    int locked_ = 0;
};

} // namespace eng
