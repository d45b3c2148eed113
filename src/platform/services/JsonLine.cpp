/*
 * Builds a JSON object by appending straight to the caller's string, which must outlive the
 * builder. Each member goes through Key, which places the commas, and then its value is written;
 * End adds the closing brace, so it comes last and only once. Repeated keys are not detected.
 */
#include "platform/services/JsonLine.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace {

// Well-formed UTF-8 as the standard defines it: no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool WellFormedUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int more = 0;
    // Only the second byte's range depends on the first: ED A0 80 would encode the surrogate
    // U+D800, so after ED the A0 is above the high of 9F and the text is refused.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // A sequence takes more + 1 bytes: for a text ending in E2 82, end - p is 2 and more is 2, so
    // it is refused before p[2] is read past the end.
    if (end - p <= more) return false;
    if (p[1] < low || p[1] > high) return false;
    for (int i = 2; i <= more; ++i)
      if (p[i] < 0x80 || p[i] > 0xBF) return false;
    p += more + 1;
  }
  return true;
}

}  // namespace

JsonLine::JsonLine(std::string& out, std::string_view prefix) : out_(out) {
  out_.assign(prefix);
  // An offset and not a pointer, because later appends may move the string's storage.
  start_ = out_.size();
  out_ += '{';
}

void JsonLine::Key(std::string_view key) {
  if (!first_) out_ += ',';
  first_ = false;
  Quoted(key);
  out_ += ':';
}

void JsonLine::Quoted(std::string_view text) {
  if (!WellFormedUtf8(text)) {
    // Rare enough to take the long way: the replacements as the JSON library makes them.
    using Json = nlohmann::ordered_json;
    // The library's default handler throws on malformed UTF-8; this one substitutes it. dump
    // supplies the surrounding quotes, so this path returns before adding any.
    out_ += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out_ += '"';
  for (const char ch : text) {
    switch (ch) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out_ += "\\u00";
          // A control byte fits in two hex digits: 0x1F gives 1 and f, ending the escape as 001f.
          out_ += kHex[(ch >> 4) & 0xF];
          out_ += kHex[ch & 0xF];
        } else {
          out_ += ch;
        }
    }
  }
  out_ += '"';
}

void JsonLine::Integer(int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room for every
  // int64_t.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, result.ptr);
}

void JsonLine::Value(const EventValue& value) {
  if (const int64_t* n = std::get_if<int64_t>(&value))
    Integer(*n);
  else
    Quoted(std::get<std::string>(value));
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view value) {
  Key(key);
  Quoted(value);
  return *this;
}

JsonLine& JsonLine::Number(std::string_view key, int64_t value) {
  Key(key);
  Integer(value);
  return *this;
}

JsonLine& JsonLine::Flag(std::string_view key, bool value) {
  Key(key);
  out_ += value ? "true" : "false";
  return *this;
}

JsonLine& JsonLine::Object(std::string_view key, EventFields fields) {
  Key(key);
  out_ += '{';
  // The nested object tracks its own commas: first_ belongs to the outer object and is already
  // false here, so Key would put a comma before the first field.
  bool first = true;
  for (const EventField& f : fields) {
    if (!first) out_ += ',';
    first = false;
    Quoted(f.first);
    out_ += ':';
    Value(f.second);
  }
  out_ += '}';
  return *this;
}

std::string_view JsonLine::End() {
  out_ += '}';
  // The view points into the caller's string and holds only until that string next changes.
  return std::string_view(out_).substr(start_);
}
