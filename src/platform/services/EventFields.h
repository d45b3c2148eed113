#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>

// The parameter map an analytics or social event carries: text keys to whole
// numbers or texts, kept in the order they were added. The services take a
// view, so a caller can hand over its own vector of pairs as it is.
using EventValue = std::variant<int64_t, std::string>;
using EventField = std::pair<std::string, EventValue>;
using EventFields = std::span<const EventField>;
