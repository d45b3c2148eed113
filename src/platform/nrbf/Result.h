#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "platform/nrbf/Error.h"

namespace nrbf {

// A value or the Error that prevented it. Nothing in this layer throws; callers test ok().
template <typename T>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() {
    assert(ok() && "Result::value() needs a successful result; test ok() first");
    return *std::get_if<0>(&state_);
  }
  const T& value() const {
    assert(ok() && "Result::value() needs a successful result; test ok() first");
    return *std::get_if<0>(&state_);
  }
  const Error& error() const {
    assert(!ok() && "Result::error() needs a failed result; test ok() first");
    return *std::get_if<1>(&state_);
  }

 private:
  std::variant<T, Error> state_;
};

}  // namespace nrbf
