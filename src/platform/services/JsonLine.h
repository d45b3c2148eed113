#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/EventFields.h"

// One JSON object on one line, written into a string the caller keeps: a line
// built again in the same string reuses its room, so a service that keeps its
// string writes its events without allocating once the string is long enough.
// Members keep the order they are written in. Texts are escaped as the outboxes
// have always had them: quote, backslash and control characters escaped, other
// characters as they are, and bytes that are not UTF-8 each replaced by U+FFFD.
//   JsonLine line(buffer, "analytics: ");
//   line.Text("kind", "progression").Number("level", 7);
//   std::string_view json = line.End();  // {"kind":"progression","level":7}
class JsonLine {
 public:
  // Empties `out` and starts the object after `prefix`, which is kept as it is.
  explicit JsonLine(std::string& out, std::string_view prefix = {});

  JsonLine& Text(std::string_view key, std::string_view value);
  JsonLine& Number(std::string_view key, int64_t value);
  JsonLine& Flag(std::string_view key, bool value);
  // A member holding an object of the fields, in their order.
  JsonLine& Object(std::string_view key, EventFields fields);

  // Closes the object; returns the JSON (the string after the prefix).
  std::string_view End();

 private:
  void Key(std::string_view key);
  void Quoted(std::string_view text);
  void Integer(int64_t value);
  void Value(const EventValue& value);

  std::string& out_;
  std::size_t start_;
  bool first_ = true;
};
