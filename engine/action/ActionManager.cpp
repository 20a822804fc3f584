// The action manager: steps every running action once per frame. An action counts from the
// frame after the one it was run in; stops and removals made from inside call-backs only mark
// slots, which are swept once the step is over.
#include <algorithm>
#include <iterator>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace eng {

struct ActionManager::Entry {
    struct Slot {
        Ref<Action> action;
        uint64_t madeIn = 0;  // frame it was run in: it steps from the next one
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
        auto made = std::make_unique<Entry>();
        made->target = target;
        made->paused = paused;
        e = made.get();
        entries_.push_back(std::move(made));
        byTarget_[target] = e;
    }
    // "By" actions take their start values now.
    action->start(target);
    e->slots.push_back({std::move(action), frameNow()});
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
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [e](const std::unique_ptr<Entry>& owned) { return owned.get() == e; });
    std::unique_ptr<Entry> dead = std::move(*it);
    entries_.erase(it);
    // `dead`, then `slots`, go on return; the actions' call-backs may own nodes that go with them.
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : entries_) {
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
    if (!clock_) ++steps_;
    const uint64_t now = frameNow();
    // Entries are reached by index and raw pointer: call-backs may add entries (the vector may
    // grow) but none is freed before the step is over.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->removed || e->paused) continue;
        // A call-back may remove the node from the tree: keep it alive until its step is over.
        Ref<Node> keepNode(e->target);
        for (size_t k = 0; k < e->slots.size() && !e->removed && !e->paused; ++k) {
            if (e->slots[k].madeIn >= now || !e->slots[k].action) continue;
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
    if (needsPurge_) purge();
}

void ActionManager::purge() {
    needsPurge_ = false;
    auto gone = [](const std::unique_ptr<Entry>& e) { return e->removed || e->slots.empty(); };
    for (auto& e : entries_) std::erase_if(e->slots, [](const Entry::Slot& s) { return !s.action; });
    const auto live = std::stable_partition(entries_.begin(), entries_.end(),
                                            [&](const std::unique_ptr<Entry>& e) { return !gone(e); });
    if (live == entries_.end()) return;
    std::vector<std::unique_ptr<Entry>> dead(std::make_move_iterator(live),
                                             std::make_move_iterator(entries_.end()));
    entries_.erase(live, entries_.end());
    for (auto& e : dead)
        if (!e->removed) byTarget_.erase(e->target);
}

size_t ActionManager::totalActions() const {
    size_t n = 0;
    for (const auto& e : entries_)
        for (const auto& s : e->slots)
            if (s.action && !s.action->isDone()) ++n;
    return n;
}

void ActionManager::clear() {
    std::vector<std::unique_ptr<Entry>> old;
    old.swap(entries_);
    byTarget_.clear();
    for (auto& e : old) {
        std::vector<Entry::Slot> slots;
        slots.swap(e->slots);
        e.reset();
        for (auto& s : slots)
            if (s.action) s.action->stop();
    }
}

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    clear();
}

}  // namespace eng
