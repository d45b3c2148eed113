// The generic reader applying a field table: bounds of each kind of value, the
// field paths in its messages, and the default a bad field keeps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/DataFiles.h"
#include "content/DataSession.h"
#include "content/FieldTable.h"
#include "platform/core/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

struct Item {
  // Both a refused weight and a misspelt field name must leave this 0.5 in place.
  float weight = 0.5f;
};
struct Probe {
  // No case writes 7, so finding it afterwards shows that the count was left alone.
  int count = 7;
  Vec3 offset{1, 1, 1};
  KeyCurve curve;
  std::vector<std::string> tags{"default"};
  std::vector<Item> items;
  bool flag = false;
};

const FieldTable<Probe>& ProbeFields() {
  // The item table comes first because the probe's table is built from it. Both are static, so the
  // reference returned stays valid after the call.
  static const FieldTable<Item> item = FieldTable<Item>().Add("weight", &Item::weight, Read::Number(0, 1));
  static const FieldTable<Probe> probe = FieldTable<Probe>()
                                             .Add("count", &Probe::count, Read::Integer(0, INT32_MAX))
                                             .Add("offset", &Probe::offset, Read::Vector3(-100, 100))
                                             .Add("curve", &Probe::curve, Read::Curve(-10, 10, 4))
                                             .Add("tags", &Probe::tags, Read::ListOf(Read::Text(8), 4))
                                             .Add("items", &Probe::items, Read::ListOf(Read::RecordOf(item), 8))
                                             .Add("flag", &Probe::flag, Read::Bool());
  return probe;
}

}  // namespace

TEST(DataSession, BadValuesAreNamedByPathAndKeepTheirDefaults) {
  struct Case {
    const char* json;
    const char* error;  // nullptr: read without a fault
    std::function<void(const Probe&)> check;
  };
  // The first count is too large even for an unsigned 64-bit integer and the second is one past
  // the largest int32; both must be refused, not wrapped. 3.0 is whole however it is written, 3.5
  // is not. A curve or list with five entries where four are allowed is refused as a whole: the
  // field keeps its default rather than the first four.
  const Case cases[] = {
      {R"({"count": 99999999999999999999})", "count: expected a whole number from 0 to 2147483647",
       [](const Probe& p) { EXPECT_EQ(p.count, 7); }},
      {R"({"count": 2147483648})", "count: expected a whole number from 0 to 2147483647",
       [](const Probe& p) { EXPECT_EQ(p.count, 7); }},
      {R"({"count": -1})", "count: expected a whole number", [](const Probe& p) { EXPECT_EQ(p.count, 7); }},
      {R"({"count": 3.5})", "count: expected a whole number", [](const Probe& p) { EXPECT_EQ(p.count, 7); }},
      {R"({"count": 3.0})", nullptr, [](const Probe& p) { EXPECT_EQ(p.count, 3); }},
      {R"({"count": 2147483647})", nullptr, [](const Probe& p) { EXPECT_EQ(p.count, 2147483647); }},
      {R"({"offset": [1, 2]})", "offset: expected [x, y, z] with numbers from -100 to 100",
       [](const Probe& p) { EXPECT_EQ(p.offset.x, 1.0f); }},
      {R"({"offset": [1, 2, 1000]})", "offset: expected [x, y, z]", [](const Probe& p) { EXPECT_EQ(p.offset.z, 1.0f); }},
      {R"({"curve": [[0, 1], [1]]})", "curve: expected at most 4 keys [time, value] or [time, value, inTangent, outTangent]",
       [](const Probe& p) { EXPECT_TRUE(p.curve.keys().empty()); }},
      {R"({"curve": [[0, 0], [1, 1], [2, 2], [3, 3], [4, 4]]})", "curve: expected at most 4 keys",
       [](const Probe& p) { EXPECT_TRUE(p.curve.keys().empty()); }},
      {R"({"curve": [[1, 2, 0, 0], [0, 1]]})", nullptr,
       [](const Probe& p) { EXPECT_FLOAT_EQ(p.curve.length(), 1.0f); }},  // keys sorted by time
      {R"({"tags": ["a", "b", "c", "d", "e"]})", "tags: expected a list of at most 4 entries",
       [](const Probe& p) { EXPECT_EQ(p.tags, std::vector<std::string>{"default"}); }},
      // A bad element keeps the element's default; the list itself is taken.
      {R"({"tags": ["short", "far too long"]})", "tags[1]: expected a text of at most 8 characters",
       [](const Probe& p) { EXPECT_EQ(p.tags, (std::vector<std::string>{"short", ""})); }},
      {R"({"items": [{"weight": 0.25}, {"weight": 2}]})", "items[1].weight: expected a number from 0 to 1",
       [](const Probe& p) {
         // The refused element still takes its place in the list, with its default weight. The
         // size is asserted first because the lines below index into the list; a failure leaves
         // only this lambda.
         ASSERT_EQ(p.items.size(), 2u);
         EXPECT_FLOAT_EQ(p.items[0].weight, 0.25f);
         EXPECT_FLOAT_EQ(p.items[1].weight, 0.5f);
       }},
      {R"({"items": [{"wieght": 1}]})", "items[0].wieght: unknown field", [](const Probe& p) {
         ASSERT_EQ(p.items.size(), 1u);
         EXPECT_FLOAT_EQ(p.items[0].weight, 0.5f);
       }},
      {R"({"flag": 1, "count": 4})", "flag: expected true or false", [](const Probe& p) {
         EXPECT_FALSE(p.flag);
         EXPECT_EQ(p.count, 4);  // reading goes on past the bad field
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    TempDir dir;
    dir.Write("probe.json", c.json);
    // A new session for each case, so its count of faulty files starts from zero.
    DataSession session;
    DataValue doc;
    LogCapture log;
    // Reading succeeds even for the cases with bad values: the JSON itself is well formed, and
    // bounds and field names are judged only when the table is applied. The last name given here
    // is the one the messages start with, not the path on disk.
    ASSERT_EQ(session.Read(*DataFiles::Directory(dir.path()), "probe.json", "resources/probe.json", doc),
              DataSession::ReadResult::ok);
    Probe probe;
    session.Apply(doc, ProbeFields(), &probe);
    EXPECT_EQ(session.faultyFiles(), c.error != nullptr ? 1 : 0) << log.Text(Log::Level::Error);
    if (c.error != nullptr) {
      // The expected text is matched as part of the log, so a case may give just the beginning of
      // a message.
      EXPECT_TRUE(log.Contains(std::string("resources/probe.json: ") + c.error)) << log.Text(Log::Level::Error);
    }
    c.check(probe);
  }
}

TEST(DataSession, AMissingFileIsNotAFault) {
  TempDir dir;
  DataSession session;
  DataValue doc;
  EXPECT_EQ(session.Read(*DataFiles::Directory(dir.path()), "absent.json", "resources/absent.json", doc),
            DataSession::ReadResult::missing);
  EXPECT_EQ(session.faultyFiles(), 0);
  // The document is left empty, so a caller that goes on after a missing file finds no fields in
  // it.
  EXPECT_TRUE(doc.empty());
}

// Bounds are written as floats and a float field takes a number as a float, so
// a value at exactly a stated bound is taken ("0.1" for a minimum of 0.1f, which
// as a double is a hair above 0.1) and one just past it is still refused.
TEST(DataSession, NumbersAtExactlyTheirBoundsAreTaken) {
  struct Values {
    // None of the texts tried below is -7, so it can only be there afterwards if the field was not
    // written.
    float number = -7;
    Vec2 pair;
    Vec3 triple;
    KeyCurve curve;
  };
  struct Case {
    float min, max;
    const char* atMin;
    const char* atMax;
    const char* belowMin;
    const char* aboveMax;
  };
  // The upper bound has the same trouble as the lower: 0.7f is slightly less than 0.7, so "0.7"
  // compared as a double would be refused. The values just outside must also stay outside once
  // rounded to float. Near 1e5 neighbouring floats are 1/128 apart, so 100000.01 becomes
  // 100000.0078125, still above the bound.
  const Case cases[] = {
      {0.1f, 3600, "0.1", "3600", "0.0999", "3600.01"},
      {0.001f, 1e5f, "0.001", "1e5", "0.00099", "100000.01"},
      {0.01f, 10, "0.01", "10.0", "0.0099", "10.001"},
      {-1e5f, 1e5f, "-100000", "100000", "-100000.01", "100000.01"},
      {0.3f, 0.7f, "0.3", "0.7", "0.2999", "0.7001"},
      {-0.1f, 1.1f, "-0.1", "1.1", "-0.1001", "1.1001"},
  };
  for (const Case& c : cases) {
    // All four kinds of reader get the same bounds, so one text can be tried on each of them in a
    // single file.
    const FieldTable<Values> table = FieldTable<Values>()
                                         .Add("number", &Values::number, Read::Number(c.min, c.max))
                                         .Add("pair", &Values::pair, Read::Vector2(c.min, c.max))
                                         .Add("triple", &Values::triple, Read::Vector3(c.min, c.max))
                                         .Add("curve", &Values::curve, Read::Curve(c.min, c.max, 2));
    // The value of a refused text is never compared, so its 0 stands for nothing.
    const struct {
      const char* text;
      bool taken;
      float value;
    } values[] = {{c.atMin, true, c.min}, {c.atMax, true, c.max}, {c.belowMin, false, 0}, {c.aboveMax, false, 0}};
    for (const auto& v : values) {
      const std::string t = v.text;
      SCOPED_TRACE(t);
      TempDir dir;
      // For the text 0.1 this writes {"number": 0.1, "pair": [0.1, 0.1], "triple": [0.1, 0.1,
      // 0.1], "curve": [[0.1, 0.1]]}. The text goes in as it stands, so the reader sees the
      // decimal and not a float printed back.
      dir.Write("bounds.json", R"({"number": )" + t + R"(, "pair": [)" + t + ", " + t + R"(], "triple": [)" + t + ", " +
                                   t + ", " + t + R"(], "curve": [[)" + t + ", " + t + "]]}");
      DataSession session;
      DataValue doc;
      LogCapture log;
      ASSERT_EQ(session.Read(*DataFiles::Directory(dir.path()), "bounds.json", "resources/bounds.json", doc),
                DataSession::ReadResult::ok);
      Values read;
      session.Apply(doc, table, &read);
      // A refused text is at fault in four fields, yet the count is 1, because it counts files and
      // not fields.
      EXPECT_EQ(session.faultyFiles(), v.taken ? 0 : 1) << log.Text(Log::Level::Error);
      if (!v.taken) {
        // Each field must have its own message, which also shows that applying the table goes on
        // after the first fault.
        for (const char* key : {"number", "pair", "triple", "curve"})
          EXPECT_TRUE(log.Contains(std::string("resources/bounds.json: ") + key + ": expected")) << key;
        EXPECT_EQ(read.number, -7.0f);
        continue;
      }
      // Compared exactly, with no tolerance: the decimal text must round to the very float that
      // was given as the bound.
      EXPECT_EQ(read.number, v.value);
      EXPECT_EQ(read.pair, Vec2(v.value, v.value));
      EXPECT_EQ(read.triple, Vec3(v.value, v.value, v.value));
      // Asserted before the key is indexed, as an empty curve has no first key.
      ASSERT_EQ(read.curve.keys().size(), 1u);
      EXPECT_EQ(read.curve.keys()[0].value, v.value);
    }
  }
}
