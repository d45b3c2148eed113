#pragma once

#include <deque>
#include <functional>

// A designer-wired list of callbacks without arguments; Invoke calls each in
// order. Callbacks added while it is invoked run from the next Invoke on.
class EventHook {
 public:
  void AddListener(std::function<void()> callback) { calls_.push_back(std::move(callback)); }
  void RemoveAllListeners() {
    if (invoking_ > 0) {
      cleared_ = true;
      return;
    }
    calls_.clear();
  }
  void Invoke() {
    ++invoking_;
    size_t count = calls_.size();
    for (size_t i = 0; i < count && !cleared_; ++i)
      if (calls_[i]) calls_[i]();
    if (--invoking_ == 0 && cleared_) {
      calls_.clear();
      cleared_ = false;
    }
  }
  size_t size() const { return calls_.size(); }

 private:
  std::deque<std::function<void()>> calls_;
  int invoking_ = 0;
  bool cleared_ = false;
};
