#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Steps running actions once a frame. Targets are stepped in the order they first received a running
// action, each target's actions in run order. An action is never stepped in the frame it was run.
// Targets and actions stay retained while they run, and removals wait for the end of the pass.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned int numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(std::int64_t dtNanos);

private:
    struct Running {
        Action* action;
        std::uint64_t pass; // the pass during which it was run
        bool removed;
    };
    struct Entry {
        Node* target;
        std::vector<Running> actions;
        bool paused;
    };

    Entry* find(const Node* target) const;
    void markRemoved(Entry& entry, std::size_t index);
    void compact();

    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, Entry*> index_;
    std::uint64_t pass_ = 0;
    bool inPass_ = false;
    bool needsCompact_ = false;
};

} // namespace eng
