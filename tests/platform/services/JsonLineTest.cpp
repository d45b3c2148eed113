// The outbox lines are written by hand now, not through the JSON library: the
// library stays the judge of what each text must become.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/JsonLine.h"

namespace {

using Json = nlohmann::ordered_json;

std::string LibraryText(const std::string& text) {
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

TEST(JsonLine, TextsAreEscapedAsTheJsonLibraryEscapesThem) {
  const std::vector<std::string> texts = {
      "",
      "levelComplete_0012",
      "two\nlines \"quoted\"",
      "tab\tback\\slash/slash",
      std::string("\x01\x08\x0c\x0d\x1f\x7f", 6),
      std::string("nul \0 inside", 12),
      "\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x9a\x97",  // two, three and four bytes
      "\xff",                                                // never a UTF-8 byte
      "a\xc3",                                               // cut short at the end
      "\xe2\x82 x",                                          // cut short in the middle
      "\xed\xa0\x80",                                        // a surrogate
      "\xc0\xaf",                                            // an overlong slash
      "\xf4\x90\x80\x80",                                    // past U+10FFFF
      "ok\x80\x80ok",                                        // stray continuation bytes
  };
  std::string buffer;
  for (const std::string& text : texts) {
    JsonLine line(buffer);
    line.Text(text, text);
    EXPECT_EQ(line.End(), "{" + LibraryText(text) + ":" + LibraryText(text) + "}") << LibraryText(text);
  }
}

TEST(JsonLine, MembersKeepTheirOrderAfterThePrefix) {
  const std::vector<EventField> fields = {{"zeta", int64_t{-7}},
                                          {"min", std::numeric_limits<int64_t>::min()},
                                          {"max", std::numeric_limits<int64_t>::max()},
                                          {"alpha", std::string("win")}};
  std::string buffer = "an earlier, longer line that the next one replaces";
  JsonLine line(buffer, "social: ");
  line.Text("kind", "appEvent")
      .Number("n", 0)
      .Flag("yes", true)
      .Flag("no", false)
      .Object("parameters", fields)
      .Object("none", {});
  const std::string_view json = line.End();

  Json expected;
  expected["kind"] = "appEvent";
  expected["n"] = 0;
  expected["yes"] = true;
  expected["no"] = false;
  for (const EventField& f : fields) std::visit([&](const auto& v) { expected["parameters"][f.first] = v; }, f.second);
  expected["none"] = Json::object();
  EXPECT_EQ(json, expected.dump());
  EXPECT_EQ(buffer, "social: " + expected.dump());
}
