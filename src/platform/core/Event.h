#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

// Typed multicast events. Listeners run in subscription order. A listener may
// subscribe or unsubscribe (itself or others) while the event is raised: one
// that joins during a raise is first called by the next raise, one that leaves
// is not called again, even later in the same raise.
namespace event_detail {

struct TableBase {
  virtual ~TableBase() = default;
  virtual void Remove(uint64_t id) = 0;
};

}  // namespace event_detail

// An owned subscription: when it is destroyed (or reset) the listener leaves.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<event_detail::TableBase> table, uint64_t id) : table_(std::move(table)), id_(id) {}
  Subscription(Subscription&& o) noexcept : table_(std::move(o.table_)), id_(o.id_) { o.id_ = 0; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      table_ = std::move(o.table_);
      id_ = o.id_;
      o.id_ = 0;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (id_ != 0)
      if (auto t = table_.lock()) t->Remove(id_);
    id_ = 0;
    table_.reset();
  }
  bool active() const { return id_ != 0 && !table_.expired(); }

 private:
  std::weak_ptr<event_detail::TableBase> table_;
  uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() : table_(std::make_shared<Table>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // The listener stays until the returned subscription ends. To tie it to a
  // behaviour's life, hand the subscription to Behaviour::Own.
  [[nodiscard]] Subscription Subscribe(Listener listener) {
    uint64_t id = ++table_->nextId;
    table_->entries.push_back({id, std::move(listener)});
    return Subscription(table_, id);
  }

  void Raise(Args... args) {
    Table& t = *table_;
    std::shared_ptr<Table> keep = table_;  // a listener may clear the event
    ++t.raising;
    size_t count = t.entries.size();
    for (size_t i = 0; i < count && i < t.entries.size(); ++i) {
      if (t.entries[i].id == 0) continue;
      // A deque keeps the element in place if a listener subscribes meanwhile.
      t.entries[i].call(args...);
    }
    --t.raising;
    t.Compact();
  }

  // Removes every listener (their subscriptions become inert).
  void Clear() {
    for (auto& e : table_->entries) e.id = 0;
    table_->Compact();
  }

  size_t listenerCount() const {
    size_t n = 0;
    for (auto& e : table_->entries) n += e.id != 0;
    return n;
  }

 private:
  struct Entry {
    uint64_t id;
    Listener call;
  };
  struct Table final : event_detail::TableBase {
    std::deque<Entry> entries;
    uint64_t nextId = 0;
    int raising = 0;
    bool pendingCompact = false;
    void Remove(uint64_t id) override {
      for (auto& e : entries)
        if (e.id == id) {
          e.id = 0;
          // The callable is kept until the raise is over: it may be the one running.
          pendingCompact = true;
        }
      Compact();
    }
    void Compact() {
      if (raising > 0 || !pendingCompact) return;
      std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
      pendingCompact = false;
    }
  };
  std::shared_ptr<Table> table_;
};
