/*
 * Runs the actions of all nodes, one entry per node, found through index_ and stepped in the order
 * of entries_. Both the node and its actions are retained while they are listed. Actions may add
 * or remove others while update steps them, so removal only marks and stops an action during a
 * pass. compact then drops marked actions and empty entries, after the pass or at once when none
 * is running.
 */
#include "eng/action/ActionManager.h"

#include "eng/action/Action.h"
#include "eng/node/Node.h"

#include <algorithm>

namespace eng {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    Entry* entry = find(target);
    if (!entry) {
        // The paused argument counts only for a new entry; a node that already has one keeps its
        // state.
        entry = new Entry{target, {}, paused};
        target->retain();
        entries_.push_back(entry);
        index_[target] = entry;
    }
    // An action marked as removed does not count, so one stopped earlier in this pass can be
    // started again and gets a second slot.
    for (const Running& r : entry->actions)
        if (r.action == action && !r.removed)
            return; // already running
    action->retain();
    // Outside a pass this is the number of the last pass, so the action takes its first step in
    // the next update.
    entry->actions.push_back(Running{action, pass_, false});
    action->startWithTarget(target);
}

void ActionManager::markRemoved(Entry& entry, size_t index) {
    Running& r = entry.actions[index];
    if (r.removed)
        return;
    // Marked before stop is called, so a removal that comes back here ends at the test above. The
    // slot stays in the list, which keeps the indices of a running pass valid, and the action
    // stays retained until compact.
    r.removed = true;
    needsCompact_ = true;
    r.action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    for (Entry* e : entries_)
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i].action == action && !e->actions[i].removed) {
                markRemoved(*e, i);
                if (!inPass_)
                    compact();
                // Leaving at once is necessary, as compact may have deleted the entry and
                // reordered the list being walked.
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e)
        return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (!e->actions[i].removed && e->actions[i].action->getTag() == tag) {
            // Only the first running action with the tag is removed.
            markRemoved(*e, i);
            break;
        }
    if (!inPass_)
        compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e)
        return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        markRemoved(*e, i);
    if (!inPass_)
        compact();
}

void ActionManager::removeAllActions() {
    for (Entry* e : entries_)
        for (size_t i = 0; i < e->actions.size(); ++i)
            markRemoved(*e, i);
    if (!inPass_)
        compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = find(target);
    if (!e)
        return nullptr;
    for (const Running& r : e->actions)
        if (!r.removed && r.action->getTag() == tag)
            return r.action;
    return nullptr;
}

unsigned int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    if (!e)
        return 0;
    unsigned int n = 0;
    for (const Running& r : e->actions)
        if (!r.removed)
            ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target))
        e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target))
        e->paused = false;
}

void ActionManager::update(std::int64_t dtNanos) {
    ++pass_;
    inPass_ = true;
    // Entries and actions added during the pass carry this pass's number and wait for the next frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Indices are used because a step may add entries or actions and make the vectors
        // reallocate; the entry itself stays alive until compact.
        Entry* e = entries_[i];
        if (e->paused)
            continue;
        for (size_t j = 0; j < e->actions.size(); ++j) {
            if (e->paused)
                break; // paused by an earlier action of this pass
            // Copied for the same reason: a reference would dangle if the step added an action to
            // this node. The removed flag is read afresh from the list after the step.
            Running r = e->actions[j];
            if (r.removed || r.pass == pass_)
                continue;
            r.action->step(dtNanos);
            if (!e->actions[j].removed && r.action->isDone())
                markRemoved(*e, j);
        }
    }
    inPass_ = false;
    compact();
}

void ActionManager::compact() {
    if (!needsCompact_)
        return;
    // Cleared before anything is released, so a removal made by a destructor can set it again and
    // compact on its own.
    needsCompact_ = false;
    std::vector<Ref*> toRelease;
    // The entries that keep actions move up in place.
    std::size_t kept = 0;
    for (Entry* e : entries_) {
        auto& list = e->actions;
        for (const Running& r : list)
            if (r.removed)
                toRelease.push_back(r.action);
        list.erase(std::remove_if(list.begin(), list.end(), [](const Running& r) { return r.removed; }),
                   list.end());
        // The index forgets the node before it is released, so a lookup from its destructor finds
        // nothing.
        if (list.empty()) {
            index_.erase(e->target);
            toRelease.push_back(e->target);
            delete e;
        } else {
            entries_[kept++] = e;
        }
    }
    entries_.resize(kept);
    // Releasing may destroy targets, whose destructors reach back into this manager.
    for (Ref* r : toRelease)
        r->release();
}

} // namespace eng
