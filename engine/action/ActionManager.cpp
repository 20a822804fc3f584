// The action manager: steps every running action once per frame. Actions run while it steps
// wait for the next frame; stops and removals made from inside call-backs only mark slots,
// which are swept once the step is over.
#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace eng {

struct ActionManager::Entry {
    struct Slot {
        Ref<Action> action;
        bool fresh = false;  // added during the current step: starts next frame
    };
    Node* target = nullptr;
    std::vector<Slot> slots;
    bool paused = false;
    bool removed = false;
};

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Ref<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        e = new Entry;
        e->target = target;
        e->paused = paused;
        entries_.push_back(e);
        byTarget_[target] = e;
    }
    // "By" actions take their start values now.
    action->start(target);
    e->slots.push_back({std::move(action), updating_});
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    byTarget_.erase(target);
    e->removed = true;
    std::vector<Entry::Slot> slots;
    slots.swap(e->slots);
    for (auto& s : slots)
        if (s.action) s.action->stop();
    if (updating_) {
        needsPurge_ = true;
        return;
    }
    entries_.erase(std::find(entries_.begin(), entries_.end(), e));
    delete e;
    // `slots` releases the actions here; their call-backs may own nodes that go with them.
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry* e : entries_) {
        if (e->removed) continue;
        for (auto& s : e->slots) {
            if (s.action.get() != action) continue;
            Ref<Action> keep = s.action;
            s.action.reset();
            needsPurge_ = true;
            keep->stop();
            if (!updating_) purge();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& s : e->slots) {
        if (!s.action || s.action->getTag() != tag) continue;
        removeAction(s.action.get());
        return;
    }
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    size_t n = 0;
    for (const auto& s : e->slots)
        if (s.action && !s.action->isDone()) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i];
        if (e->removed || e->paused) continue;
        // A call-back may remove the node from the tree: keep it alive until its step is over.
        Ref<Node> keepNode(e->target);
        for (size_t k = 0; k < e->slots.size() && !e->removed && !e->paused; ++k) {
            if (e->slots[k].fresh || !e->slots[k].action) continue;
            Ref<Action> a = e->slots[k].action;
            a->step(dt);
            if (e->removed) break;
            if (a->isDone()) {
                // The slot may have moved if actions were added; find it again.
                for (auto& s : e->slots)
                    if (s.action == a) s.action.reset();
                needsPurge_ = true;
                a->stop();
            }
        }
    }
    updating_ = false;
    for (Entry* e : entries_)
        for (auto& s : e->slots) s.fresh = false;
    if (needsPurge_) purge();
}

void ActionManager::purge() {
    needsPurge_ = false;
    std::vector<Entry*> dead;
    for (Entry* e : entries_) {
        std::erase_if(e->slots, [](const Entry::Slot& s) { return !s.action; });
        if (e->removed || e->slots.empty()) dead.push_back(e);
    }
    if (dead.empty()) return;
    std::erase_if(entries_, [](Entry* e) { return e->removed || e->slots.empty(); });
    for (Entry* e : dead) {
        if (!e->removed) byTarget_.erase(e->target);
        delete e;
    }
}

size_t ActionManager::totalActions() const {
    size_t n = 0;
    for (const Entry* e : entries_)
        for (const auto& s : e->slots)
            if (s.action && !s.action->isDone()) ++n;
    return n;
}

void ActionManager::clear() {
    std::vector<Entry*> old;
    old.swap(entries_);
    byTarget_.clear();
    for (Entry* e : old) {
        std::vector<Entry::Slot> slots;
        slots.swap(e->slots);
        delete e;
        for (auto& s : slots)
            if (s.action) s.action->stop();
    }
}

ActionManager::~ActionManager() {
    clear();
}

}  // namespace eng
