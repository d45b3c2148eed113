// The three save files from the standard writer: what they decode to, that they round trip
// byte for byte, and that the save record built by hand writes exactly them.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "platform/nrbf/NrbfTestSupport.h"

namespace nrbf {
namespace {

// One save file with its exact size and the values it must decode to. The size is compared first,
// so a changed or truncated file is reported as such before any decoding.
struct FixtureCase {
  const char* file;
  std::size_t bytes;
  test::SaveState state;
};

// The three states cover a list with no slots, a list with more slots than items, and no list at
// all.
std::vector<FixtureCase> fixtureCases() {
  test::SaveState fresh;  // the defaults, an empty list of capacity 0
  test::SaveState threeOfFour;
  threeOfFour.items = {0, 3, 4, 2};  // slot 3 is left over from a removal
  // Three items in four slots: the file stores the whole backing array, so four elements are
  // expected while _size reads 3.
  threeOfFour.size = 3;
  threeOfFour.version = 5;
  test::SaveState nullCars;
  nullCars.carsNull = true;
  return {{"default.data", 643, fresh}, {"three_of_four.data", 746, threeOfFour}, {"null_cars.data", 351, nullCars}};
}

// GoogleTest finds this overload through the namespace of FixtureCase and uses it in failure
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const FixtureCase& fixture, std::ostream* out) { *out << fixture.file; }

class NrbfFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(NrbfFixture, DecodesToTheSavedValues) {
  const FixtureCase& fixture = GetParam();
  const auto bytes = test::loadFixture(fixture.file);
  ASSERT_EQ(bytes.size(), fixture.bytes);
  auto read = NrbfReader::read(bytes);
  // The streamed part is evaluated only when the check fails, so error() is not asked of a
  // successful read.
  ASSERT_TRUE(read.ok()) << read.error().message << " at " << read.error().offset;
  const Graph& graph = read.value();

  const ClassObject* save = graph.root.asClass();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->className(), "StandardAssets.SaveData");
  EXPECT_EQ(save->layout->libraryName, test::kLibrary);
  ASSERT_EQ(save->layout->members.size(), 6u);
  // Compared by index, so the order of the members counts as well as their types.
  const std::vector<TypeInfo> declared = {
      TypeInfo::primitive(PrimitiveType::Boolean), TypeInfo::primitive(PrimitiveType::Int32),
      TypeInfo::primitive(PrimitiveType::Int32),   TypeInfo::primitive(PrimitiveType::Int32),
      TypeInfo::primitive(PrimitiveType::Boolean), TypeInfo::systemClass(test::kCarList)};
  for (std::size_t i = 0; i < declared.size(); ++i) EXPECT_EQ(save->layout->members[i].type, declared[i]) << i;

  const test::SaveState& state = fixture.state;
  EXPECT_EQ(save->member("privacyPolicyAccepted")->asBool(), state.privacyPolicyAccepted);
  EXPECT_EQ(save->member("levelStarts")->asInt32(), state.levelStarts);
  EXPECT_EQ(save->member("level")->asInt32(), state.level);
  EXPECT_EQ(save->member("coins")->asInt32(), state.coins);
  EXPECT_EQ(save->member("levelLost")->asBool(), state.levelLost);

  const Value* cars = save->member("cars");
  ASSERT_NE(cars, nullptr);
  // A null list still has its declared type, checked above, but there is no object to look into,
  // so the test ends here.
  if (state.carsNull) {
    EXPECT_TRUE(cars->isNull());
    return;
  }
  const ClassObject* list = cars->asClass();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->className(), test::kCarList);
  EXPECT_EQ(list->layout->libraryName, "");
  EXPECT_EQ(list->member("_size")->asInt32(), state.size);
  EXPECT_EQ(list->member("_version")->asInt32(), state.version);
  const ArrayObject* items = list->member("_items")->asArray();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->elementType, TypeInfo::ofClass(test::kCarTypes, test::kLibrary));
  // Counts slots, not items: for three_of_four.data this is 4, and the leftover value in the last
  // slot is checked too.
  ASSERT_EQ(items->elements.size(), state.items.size());
  for (std::size_t i = 0; i < state.items.size(); ++i) {
    const ClassObject* slot = items->elements[i].asClass();
    ASSERT_NE(slot, nullptr) << i;
    EXPECT_EQ(slot->className(), test::kCarTypes);
    EXPECT_TRUE(slot->isNested);
    // Each slot is an object that keeps its number in the value__ field, not a bare integer in the
    // array.
    EXPECT_EQ(slot->member("value__")->asInt32(), state.items[i]) << "slot " << i;
  }
}

// Needs no expected values: whatever the graph fails to keep from the file, or the writer puts in
// another order, shows up as a byte difference.
TEST_P(NrbfFixture, RoundTripsByteForByte) {
  const auto bytes = test::loadFixture(GetParam().file);
  auto read = NrbfReader::read(bytes);
  ASSERT_TRUE(read.ok()) << read.error().message;
  auto written = NrbfWriter::write(read.value());
  ASSERT_TRUE(written.ok()) << written.error().message;
  EXPECT_EQ(written.value(), bytes);
}

TEST_P(NrbfFixture, HandBuiltSaveRecordWritesTheFile) {
  const FixtureCase& fixture = GetParam();
  // Built from the expected values alone, without reading the file, so a match shows that a save
  // made from scratch comes out identical to the sample.
  const Graph graph = test::buildSaveGraph(fixture.state);
  auto written = NrbfWriter::write(graph);
  ASSERT_TRUE(written.ok()) << written.error().message;
  EXPECT_EQ(written.value(), test::loadFixture(fixture.file));

  // And the decoded file is the same graph as the hand-built one.
  auto read = NrbfReader::read(written.value());
  ASSERT_TRUE(read.ok());
  // An empty optional means that no difference was found.
  EXPECT_EQ(read.value().differenceFrom(graph), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(NrbfSaveFiles, NrbfFixture, ::testing::ValuesIn(fixtureCases()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // extension is cut off: "three_of_four.data" becomes "three_of_four".
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace nrbf

// A missing sample save fails the test that wanted it, naming the file, instead of handing
// it an empty buffer to index into.
TEST(NrbfFixtures, AMissingFixtureIsATestFailureThatNamesTheFile) {
  // Reaching FAIL means nothing was thrown. An exception of another type is not caught here and
  // fails the test through GoogleTest.
  try {
    nrbf::test::loadFixture("no_such_save.data");
    FAIL() << "a missing fixture was read as if it were there";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_save.data"), std::string::npos) << e.what();
  }
}
