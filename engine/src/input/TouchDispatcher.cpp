/*
 * Delivers touch sets to registered delegates in priority order, targeted ones first and standard
 * ones after. A targeted delegate is offered each new touch and, if it claims it, receives that
 * touch's later phases; a swallowing claim hides the touch from the handlers after it. While a
 * dispatch runs, additions and removals queue in pending_ and are applied when the outermost
 * dispatch ends. The lists own their Handler records, and a record retains its claimed touches but
 * not its delegate.
 */
#include "eng/input/TouchDispatcher.h"

#include "eng/base/Ref.h"
#include "eng/input/StandardTouchDelegate.h"
#include "eng/input/TargetedTouchDelegate.h"
#include "eng/input/Touch.h"
#include "eng/input/TouchSet.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<TouchDispatcher*>& liveDispatchers() {
    static std::vector<TouchDispatcher*> d;
    return d;
}
} // namespace

TouchDispatcher::TouchDispatcher() {
    // One destroy hook serves all dispatchers: the first to be created adds it and the last to go
    // removes it.
    if (liveDispatchers().empty())
        Ref::addDestroyHook(&TouchDispatcher::onRefDestroyed);
    liveDispatchers().push_back(this);
}

TouchDispatcher::~TouchDispatcher() {
    reset();
    auto& d = liveDispatchers();
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
    if (d.empty())
        Ref::removeDestroyHook(&TouchDispatcher::onRefDestroyed);
}

// A delegate that dies while registered (it did not unregister) is dropped instead of left dangling.
void TouchDispatcher::onRefDestroyed(Ref* ref) {
    for (TouchDispatcher* d : liveDispatchers()) {
        for (auto* list : {&d->targeted_, &d->standard_}) {
            for (auto it = list->begin(); it != list->end();) {
                if ((*it)->object == ref) {
                    releaseClaims(**it);
                    delete *it;
                    it = list->erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Queued removals carry no object, so only queued additions of the dying delegate are
        // dropped.
        d->pending_.erase(std::remove_if(d->pending_.begin(), d->pending_.end(),
                                         [ref](const Change& c) { return c.handler.object == ref; }),
                          d->pending_.end());
    }
}

void TouchDispatcher::releaseClaims(Handler& handler) {
    for (Touch* t : handler.claimed)
        t->release();
    handler.claimed.clear();
}

// Handlers marked removed are skipped, so a delegate removed during a dispatch already counts as
// unregistered although its record is still in the list.
TouchDispatcher::Handler* TouchDispatcher::findHandler(const void* delegate, bool targeted) {
    for (Handler* h : targeted ? targeted_ : standard_)
        if (!h->removed && delegateOf(*h, targeted) == delegate)
            return h;
    return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::findHandler(const void* delegate, bool targeted) const {
    return const_cast<TouchDispatcher*>(this)->findHandler(delegate, targeted);
}

// The last queued change for a delegate decides: add then remove gives false, remove then add
// gives true.
bool TouchDispatcher::pendingAdd(const void* delegate, bool targeted) const {
    bool added = false;
    for (const Change& c : pending_) {
        if (delegateOf(c.handler, targeted) == delegate)
            added = c.add;
    }
    return added;
}

// Lists run from the lowest priority number to the highest. Inserting priority 0 into -1, 0, 0, 5
// puts the new handler at index 1, ahead of the older zeros.
void TouchDispatcher::insert(Handler handler) {
    auto& list = handler.targeted ? targeted_ : standard_;
    // Before the first handler of the same or a higher priority: the newest of a priority comes first.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Handler* h) { return h->priority >= handler.priority; });
    list.insert(it, new Handler(std::move(handler)));
}

void TouchDispatcher::erase(const void* delegate, bool targeted) {
    auto& list = targeted ? targeted_ : standard_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (delegateOf(**it, targeted) == delegate) {
            // The claimed touches were retained by this record, so they are released before it is
            // deleted.
            releaseClaims(**it);
            delete *it;
            list.erase(it);
            return;
        }
    }
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate)
        return;
    // The cast gives null for a delegate that is not a Ref; such a delegate is neither kept alive
    // during dispatch nor dropped by the destroy hook.
    add(Handler{dynamic_cast<Ref*>(delegate), delegate, nullptr, priority, swallowsTouches, {}, false},
        delegate, true);
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate)
        return;
    add(Handler{dynamic_cast<Ref*>(delegate), nullptr, delegate, priority, false, {}, false}, delegate,
        false);
}

void TouchDispatcher::add(Handler h, const void* delegate, bool targeted) {
    if (locked_) {
        // Already there with no change pending, or already to be added: nothing to do.
        if ((findHandler(delegate, targeted) &&
             !std::any_of(pending_.begin(), pending_.end(),
                          [&](const Change& c) { return delegateOf(c.handler, targeted) == delegate; })) ||
            pendingAdd(delegate, targeted))
            return;
        pending_.push_back(Change{true, std::move(h)});
        return;
    }
    if (findHandler(delegate, targeted))
        return;
    insert(std::move(h));
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    if (!delegate)
        return;
    if (locked_) {
        if (Handler* h = findHandler(delegate, true))
            h->removed = true; // no further events from this dispatch
        // The record cannot be deleted while dispatch walks it, so a removal carrying just the
        // delegate pointer is queued.
        pending_.push_back(Change{false, Handler{nullptr, delegate, nullptr, 0, false, {}, false}});
        return;
    }
    erase(delegate, true);
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
    if (!delegate)
        return;
    if (locked_) {
        if (Handler* h = findHandler(delegate, false))
            h->removed = true;
        pending_.push_back(Change{false, Handler{nullptr, nullptr, delegate, 0, false, {}, false}});
        return;
    }
    erase(delegate, false);
}

void TouchDispatcher::removeAllDelegates() {
    if (locked_) {
        for (auto* list : {&targeted_, &standard_})
            for (Handler* h : *list) {
                h->removed = true;
                pending_.push_back(
                    Change{false, Handler{nullptr, h->targeted, h->standard, 0, false, {}, false}});
            }
        // Additions queued earlier are cancelled too, otherwise they would come back when the
        // queue is applied.
        pending_.erase(
            std::remove_if(pending_.begin(), pending_.end(), [](const Change& c) { return c.add; }),
            pending_.end());
        return;
    }
    for (auto* list : {&targeted_, &standard_}) {
        for (Handler* h : *list) {
            releaseClaims(*h);
            delete h;
        }
        list->clear();
    }
}

void TouchDispatcher::setPriority(int priority, TargetedTouchDelegate* delegate) {
    Handler* h = findHandler(delegate, true);
    if (!h)
        return;
    // Read before the removal, which deletes the record when no dispatch is running. The new
    // record starts with no claimed touches.
    const bool swallows = h->swallows;
    removeDelegate(delegate);
    addTargetedDelegate(delegate, priority, swallows);
}

void TouchDispatcher::setPriority(int priority, StandardTouchDelegate* delegate) {
    if (!findHandler(delegate, false))
        return;
    removeDelegate(delegate);
    addStandardDelegate(delegate, priority);
}

// During a dispatch a queued addition counts as registered too, though it gets no events until the
// outermost dispatch has ended.
bool TouchDispatcher::isRegistered(const TargetedTouchDelegate* delegate) const {
    return findHandler(delegate, true) != nullptr || pendingAdd(delegate, true);
}

bool TouchDispatcher::isRegistered(const StandardTouchDelegate* delegate) const {
    return findHandler(delegate, false) != nullptr || pendingAdd(delegate, false);
}

// A holder that is not a Ref appears in the result as a null entry.
std::vector<Ref*> TouchDispatcher::holdersOf(int touchId) const {
    std::vector<Ref*> out;
    for (const Handler* h : targeted_)
        if (!h->removed && std::any_of(h->claimed.begin(), h->claimed.end(),
                                       [touchId](const Touch* t) { return t->getID() == touchId; }))
            out.push_back(h->object);
    return out;
}

void TouchDispatcher::dispatch(TouchSet* touches, Phase phase) {
    if (!dispatchEvents_ || !touches || touches->count() == 0)
        return;
    RefPtr<TouchSet> all(touches);
    // Swallowed touches are taken out of this copy; the caller's set stays whole.
    RefPtr<TouchSet> remaining(touches->copy());
    ++locked_;

    // Keep every handler object alive while its callbacks run (a button may remove its own popup).
    std::vector<RefPtr<Ref>> keep;
    for (auto* list : {&targeted_, &standard_})
        for (Handler* h : *list)
            if (h->object)
                keep.emplace_back(h->object);

    // A snapshot of the list; handlers removed by a callback are recognised by their flag.
    const std::vector<Handler*> targeted = targeted_;
    for (Touch* touch : *all) {
        RefPtr<Touch> holdTouch(touch);
        for (Handler* h : targeted) {
            if (h->removed)
                continue;
            bool claimed = false;
            if (phase == Phase::Began) {
                claimed = h->targeted->touchBegan(touch);
                // A handler that removed itself while claiming does not keep the touch, but its
                // claim still swallows it below.
                if (claimed && !h->removed) {
                    touch->retain();
                    h->claimed.push_back(touch);
                }
            } else {
                // Later phases reach only the handlers that claimed this Touch object, matched by
                // pointer.
                auto it = std::find(h->claimed.begin(), h->claimed.end(), touch);
                claimed = it != h->claimed.end();
                if (claimed) {
                    if (phase == Phase::Moved) {
                        h->targeted->touchMoved(touch);
                    } else {
                        // Unclaim first: the handler may re-register or go away in its callback.
                        h->claimed.erase(it);
                        if (phase == Phase::Ended)
                            h->targeted->touchEnded(touch);
                        else
                            h->targeted->touchCancelled(touch);
                        // Drops the reference taken when the touch was claimed.
                        touch->release();
                    }
                }
            }
            if (claimed && h->swallows) {
                remaining->removeObject(touch);
                break;
            }
        }
    }

    // Standard handlers get the remaining touches as one set, after the targeted pass is over.
    if (remaining->count() > 0) {
        const std::vector<Handler*> standard = standard_;
        for (Handler* h : standard) {
            if (h->removed)
                continue;
            switch (phase) {
            case Phase::Began:
                h->standard->touchesBegan(remaining.get());
                break;
            case Phase::Moved:
                h->standard->touchesMoved(remaining.get());
                break;
            case Phase::Ended:
                h->standard->touchesEnded(remaining.get());
                break;
            case Phase::Cancelled:
                h->standard->touchesCancelled(remaining.get());
                break;
            }
        }
    }

    // Only the outermost dispatch applies changes. They run in order, so the remove and add queued
    // by setPriority replace the record. The queue is swapped out first, so the loop walks a list
    // of its own.
    if (--locked_ == 0) {
        std::vector<Change> changes;
        changes.swap(pending_);
        for (Change& c : changes) {
            const bool isTargeted = c.handler.targeted != nullptr;
            const void* d = delegateOf(c.handler, isTargeted);
            if (c.add) {
                if (!findHandler(d, isTargeted))
                    insert(std::move(c.handler));
            } else {
                erase(d, isTargeted);
            }
        }
    }
}

void TouchDispatcher::reset() {
    pending_.clear();
    const int locked = locked_;
    // With the lock count at zero, removeAllDelegates deletes the records at once instead of
    // queueing removals.
    locked_ = 0;
    removeAllDelegates();
    locked_ = locked;
    dispatchEvents_ = true;
}

} // namespace eng
