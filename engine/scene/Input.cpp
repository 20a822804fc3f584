// Input dispatch: touches to one-by-one listeners (claim and swallow, front to back by draw
// order) and then to all-at-once listeners; keys to keyboard listeners. Listener changes made
// from inside a call-back take effect after the current event.
#include "engine/scene/Input.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneServices.h"

namespace eng {

// --- Touch ---------------------------------------------------------------------------------

void Touch::setTouchInfo(int id, Vec2 location, bool start) {
    id_ = id;
    if (start) {
        start_ = location;
        previous_ = location;
    } else {
        // location_ still holds the previous event's position here, so it has to be copied before
        // it is overwritten below. A move from x 10 to x 14 leaves previous_ at 10, and getDelta()
        // gives 4.
        previous_ = location_;
    }
    location_ = location;
}

namespace {
float winHeight() {
    const SceneServices* s = SceneServices::current();
    return s ? s->director.getWinSize().height : 0.f;
}

// Draw order of every node under `n` (later = drawn on top), as visit() walks it.
void numberDrawOrder(Node* n, std::unordered_map<const Node*, uint32_t>& order, uint32_t& next) {
    // The split below relies on the children being in z order, with the negative ones at the
    // front.
    n->sortChildren();
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberDrawOrder(kids[i].get(), order, next);
    // Children with negative z are numbered before their parent and the rest after it. A node with
    // children at z -1, 0 and 2 gives them 0, 2 and 3 and takes 1 itself.
    order[n] = next++;
    for (; i < kids.size(); ++i) numberDrawOrder(kids[i].get(), order, next);
}
}  // namespace

Vec2 Touch::getLocationInView() const {
    // Flips the y axis: in a window 640 high, y 100 becomes 540. Without an engine the height
    // counts as 0, so y merely changes sign.
    return {location_.x, winHeight() - location_.y};
}
Vec2 Touch::getPreviousLocationInView() const {
    return {previous_.x, winHeight() - previous_.y};
}

// --- registration --------------------------------------------------------------------------

void EventDispatcher::addListenerWithSceneGraphPriority(Ref<EventListener> listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        log("EventDispatcher: listener registered twice; ignored");
        return;
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::addListenerWithFixedPriority(Ref<EventListener> listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        log("EventDispatcher: listener registered twice; ignored");
        return;
    }
    listener->registered_ = true;
    listener->node_ = nullptr;
    // Zero is stored as 1, so such a listener ties with those of priority 1 and is heard after the
    // node-bound ones.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    listener->node_ = nullptr;  // the node may be on its way out
    // Claims are dropped with the registration, so a listener that is added again later does not
    // receive the rest of a touch it claimed earlier.
    if (listener->type_ == EventListener::Type::TouchOneByOne)
        static_cast<TouchOneByOneListener*>(listener)->claimed_.clear();
    // During a dispatch the entry is only flagged, and the purge at the end of that dispatch takes
    // it out of the list.
    if (!dispatching_) purge();
}

void EventDispatcher::removeListenersForNode(Node* node) {
    bool any = false;
    for (auto& l : listeners_) {
        if (l->node_ != node || !l->registered_) continue;
        l->registered_ = false;
        l->node_ = nullptr;  // called from the node's destructor: never reach it again
        if (l->type_ == EventListener::Type::TouchOneByOne)
            static_cast<TouchOneByOneListener*>(l.get())->claimed_.clear();
        any = true;
    }
    if (any && !dispatching_) purge();
}

void EventDispatcher::purge() {
    std::vector<Ref<EventListener>> dead;
    std::erase_if(listeners_, [&](Ref<EventListener>& l) {
        if (l->registered_) return false;
        l->node_ = nullptr;
        dead.push_back(std::move(l));
        return true;
    });
    // `dead` releases here, after the list is consistent again.
}

void EventDispatcher::setEnabled(bool e) {
    enabled_ = e;
    // The node counter serves as a clock: it lets endSwitchOffMadeBefore() tell whether this
    // switch-off came before or after a given node was created.
    if (!e) switchedOffAt_ = Node::nodesCreated();
}

void EventDispatcher::endSwitchOffMadeBefore(uint64_t firstNode) {
    // With a switch-off stamped 120 and firstNode 150, input comes back on; stamped 150 or 160, it
    // stays off.
    if (!enabled_ && switchedOffAt_ < firstNode) enabled_ = true;
}

size_t EventDispatcher::listenerCount() const {
    // Removed listeners can stay in the list until the next purge, so the list's size would count
    // too many.
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const Ref<EventListener>& l) { return l->registered_; }));
}

void EventDispatcher::clear() {
    std::vector<Ref<EventListener>> old;
    // The members are emptied before any listener is released; the old ones die with the local
    // list when the function returns.
    old.swap(listeners_);
    for (auto& l : old) {
        l->registered_ = false;
        l->node_ = nullptr;
    }
    queue_.clear();
    touches_.clear();
}

bool EventDispatcher::hears(const EventListener& l) const {
    // A listener without a node depends on its two flags alone; a bound one also falls silent
    // while its node is not running.
    return l.registered_ && l.enabled_ && (!l.node_ || l.node_->isRunning());
}

std::vector<Ref<EventListener>> EventDispatcher::sortedListeners(EventListener::Type type) {
    std::vector<Ref<EventListener>> out;
    // The result holds its own references, so call-backs may add or remove listeners while a
    // caller walks it. One added meanwhile is not in the list being walked.
    for (auto& l : listeners_)
        if (l->type_ == type && l->registered_) out.push_back(l);
    // With fewer than two listeners there is nothing to order, which saves numbering the whole
    // scene tree.
    if (out.size() < 2) return out;
    std::unordered_map<const Node*, uint32_t> order;
    if (const SceneServices* s = SceneServices::current()) {
        uint32_t next = 0;
        for (Scene* scene : s->director.scenesInDrawOrder()) numberDrawOrder(scene, order, next);
    }
    auto rank = [&](const Ref<EventListener>& l) -> std::pair<int, int64_t> {
        // Lower ranks hear first: negative fixed priorities, then node-bound listeners, then
        // positive fixed priorities. Within the first and last group the smaller number leads, so
        // -5 comes before -1.
        if (!l->node_) return {l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_};
        auto it = order.find(l->node_);
        // The draw number is negated so that the topmost node comes first: number 7 gives -7,
        // ahead of number 3 with -3. A node outside the drawn scenes gets 1, behind every numbered
        // one.
        return {1, -(it == order.end() ? -1 : int64_t(it->second))};
    };
    // The sort is stable, so listeners of equal rank keep the order in which they were registered.
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    return out;
}

std::vector<Ref<EventListener>> EventDispatcher::sortedTouchListeners() {
    return sortedListeners(EventListener::Type::TouchOneByOne);
}

std::vector<int> EventDispatcher::activeTouchIds() const {
    std::vector<int> ids;
    for (const auto& t : touches_) ids.push_back(t.touch.getId());
    return ids;
}

// --- dispatch ------------------------------------------------------------------------------

void EventDispatcher::dispatchQueued() {
    if (queue_.empty()) return;
    std::vector<InputEvent> events;
    // The queue is swapped out first because call-backs may queue more events while this batch is
    // walked; those wait for the next call.
    events.swap(queue_);
    for (const InputEvent& e : events) dispatch(e);
}

void EventDispatcher::dispatch(const InputEvent& e) {
    // An event sent from inside a call-back is queued instead of nested, so the current event
    // reaches all its listeners first.
    if (dispatching_) {
        queue_.push_back(e);
        return;
    }
    const bool isKey = e.kind == InputEvent::Kind::KeyPressed || e.kind == InputEvent::Kind::KeyReleased;
    if (!isEnabled()) {
        // Input is off: nothing is heard, but a touch that was claimed before and ends now is
        // cancelled so that no widget stays pressed.
        if (e.kind == InputEvent::Kind::TouchEnded || e.kind == InputEvent::Kind::TouchCancelled) {
            InputEvent c = e;
            c.kind = InputEvent::Kind::TouchCancelled;
            dispatching_ = true;
            dispatchTouch(c);
            dispatching_ = false;
            purge();
        }
        return;
    }
    dispatching_ = true;
    if (isKey)
        dispatchKey(e);
    else
        dispatchTouch(e);
    dispatching_ = false;
    purge();
}

void EventDispatcher::dispatchKey(const InputEvent& e) {
    for (auto& l : sortedListeners(EventListener::Type::Keyboard)) {
        if (!hears(*l)) continue;
        auto* kl = static_cast<KeyboardListener*>(l.get());
        // Holds the node for the length of the call, since the call-back may remove it from the
        // scene. Keys have no claiming, so the loop goes on to the next listener.
        Ref<Node> keep(l->node_);
        if (e.kind == InputEvent::Kind::KeyPressed) {
            if (kl->onKeyPressed) kl->onKeyPressed(e.key);
        } else if (kl->onKeyReleased) {
            kl->onKeyReleased(e.key);
        }
    }
}

void EventDispatcher::dispatchTouch(const InputEvent& e) {
    using K = InputEvent::Kind;
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const TouchState& t) { return t.touch.getId() == e.touchId; });
    if (e.kind == K::TouchBegan) {
        // A second start with an id that is already down reuses its entry, so each id has one
        // state at most.
        if (it == touches_.end()) {
            touches_.emplace_back();
            it = touches_.end() - 1;
        }
        it->touch.setTouchInfo(e.touchId, e.location, true);
        it->swallowed = false;
    } else {
        if (it == touches_.end()) return;  // its start was never heard
        it->touch.setTouchInfo(e.touchId, e.location, false);
    }
    // Work on a copy: the list of touches may change under the call-backs.
    TouchState state = *it;
    // Call-backs get a pointer into this local copy, so it must not be kept after they return.
    Touch* touch = &state.touch;
    const bool ending = e.kind == K::TouchEnded || e.kind == K::TouchCancelled;

    for (auto& l : sortedListeners(EventListener::Type::TouchOneByOne)) {
        // An earlier call-back may have freed this listener's node (a close button removing its
        // popup): a deregistered listener is skipped before its node is touched.
        if (!l->registered_) continue;
        auto* ol = static_cast<TouchOneByOneListener*>(l.get());
        Ref<Node> keep(l->node_);
        if (e.kind == K::TouchBegan) {
            if (!hears(*l) || !ol->onTouchBegan) continue;
            const bool claimed = ol->onTouchBegan(touch);
            // If the listener removed itself inside its own call-back, its claims were already
            // cleared; recording one now would leave a stale id behind, so the touch also passes
            // on unswallowed.
            if (claimed && ol->registered_) {
                ol->claimed_.push_back(e.touchId);
                if (ol->swallow_) {
                    state.swallowed = true;
                    // Listeners further down never see the start, so they hold no claim and get
                    // none of the later events of this touch either.
                    break;
                }
            }
            continue;
        }
        auto c = std::find(ol->claimed_.begin(), ol->claimed_.end(), e.touchId);
        if (c == ol->claimed_.end()) continue;
        // The claim goes before the call-back runs: the call-back may change claimed_ and
        // invalidate the iterator, and the claim must end even if the listener is skipped just
        // below.
        if (ending) ol->claimed_.erase(c);
        // A claimer that was disabled or whose node left the running scene misses moves and ends,
        // but still gets a cancel so that it can reset its pressed state.
        if (!hears(*l) && e.kind != K::TouchCancelled) continue;
        if (e.kind == K::TouchMoved && ol->onTouchMoved) ol->onTouchMoved(touch);
        if (e.kind == K::TouchEnded && ol->onTouchEnded) ol->onTouchEnded(touch);
        if (e.kind == K::TouchCancelled && ol->onTouchCancelled) ol->onTouchCancelled(touch);
    }

    // The switch is tested again because a one-by-one call-back may just have turned input off. A
    // cancel passes regardless.
    if (!state.swallowed && (isEnabled() || e.kind == K::TouchCancelled)) {
        const std::vector<Touch*> set{touch};
        for (auto& l : sortedListeners(EventListener::Type::TouchAllAtOnce)) {
            if (!hears(*l)) continue;
            auto* al = static_cast<TouchAllAtOnceListener*>(l.get());
            Ref<Node> keep(l->node_);
            switch (e.kind) {
                case K::TouchBegan:
                    if (al->onTouchesBegan) al->onTouchesBegan(set);
                    break;
                case K::TouchMoved:
                    if (al->onTouchesMoved) al->onTouchesMoved(set);
                    break;
                case K::TouchEnded:
                    if (al->onTouchesEnded) al->onTouchesEnded(set);
                    break;
                case K::TouchCancelled:
                    if (al->onTouchesCancelled) al->onTouchesCancelled(set);
                    break;
                default:
                    break;
            }
        }
    }

    // Looks the touch up again, since call-backs may have changed touches_, for example through
    // cancelAllTouches(), and the earlier iterator may be invalid.
    it = std::find_if(touches_.begin(), touches_.end(),
                      [&](const TouchState& t) { return t.touch.getId() == e.touchId; });
    if (it == touches_.end()) return;
    // While the touch stays down the copy is written back, which carries the swallowed flag from
    // the start over to later moves and the end.
    if (ending)
        touches_.erase(it);
    else
        *it = state;
}

void EventDispatcher::cancelAllTouches() {
    // Works from a copy of the ids because each cancel erases its entry from touches_.
    std::vector<int> ids = activeTouchIds();
    for (int id : ids) {
        InputEvent c;
        c.kind = InputEvent::Kind::TouchCancelled;
        c.touchId = id;
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const TouchState& t) { return t.touch.getId() == id; });
        if (it != touches_.end()) c.location = it->touch.getLocation();
        // dispatchTouch() is called directly, so cancels get through with input off or from inside
        // a call-back. Restoring the old flag keeps an outer dispatch marked as running, and its
        // purge then does the cleaning up.
        const bool was = dispatching_;
        dispatching_ = true;
        dispatchTouch(c);
        dispatching_ = was;
    }
    if (!dispatching_) purge();
}

}  // namespace eng
