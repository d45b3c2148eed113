/*
 * Runs the resource directory search against small folder trees built on disk and checks which
 * directory it picks, which places it reports having tried, and how it words a failure. The first
 * test is a table: each row sets up its folders, calls Find once and compares both the result and
 * the ordered list of places. The second test uses an empty temp dir, so both of its searches
 * fail, and reads the text that Describe makes from the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ResourceDirectory.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// One tree per case under a temp dir: an install prefix (bin/, share/), a
// checkout (src/resources) with its build directory (build/), and folders
// elsewhere. Paths in the cases are relative to the temp dir.
constexpr const char* kInstalled = "../share/ironroad/resources";

TEST(ResourceDirectory, LooksNextToTheProgramThenTheInstallThenItsOwnCheckout) {
  struct Case {
    const char* name;
    std::vector<const char*> withData;  // directories that get a SettingsData.json
    std::vector<const char*> empty;     // directories that exist without one
    const char* executable;
    const char* requested;              // --resources; "" searches
    const char* found;                  // "" when nothing is found
    // Expected places in search order, ending at the one that was found. A place after the hit
    // must not appear, so this also checks that the search stops there.
    std::vector<const char*> lookedIn;
  };
  const char* installed = "share/ironroad/resources";
  const Case cases[] = {
      {"next to the program wins", {"bin/resources", installed, "src/resources"}, {}, "bin/ironroad", "",
       "bin/resources", {"bin/resources"}},
      {"the install location", {installed, "src/resources"}, {}, "bin/ironroad", "", installed,
       {"bin/resources", installed}},
      {"a resources folder without the game's data is passed over", {installed}, {"bin/resources"}, "bin/ironroad",
       "", installed, {"bin/resources", installed}},
      {"neither, away from the build: the checkout is not used", {"src/resources"}, {}, "elsewhere/ironroad", "", "",
       {"elsewhere/resources", "share/ironroad/resources"}},
      {"the build's own executable falls back on its checkout", {"src/resources"}, {}, "build/ironroad", "",
       "src/resources", {"build/resources", "share/ironroad/resources", "src/resources"}},
      {"so does one in a folder of the build", {"src/resources"}, {}, "build/bench/ironroad", "", "src/resources",
       {"build/bench/resources", "build/share/ironroad/resources", "src/resources"}},
      {"a sibling of the build whose name starts the same is not in it", {"src/resources"}, {}, "build-copy/ironroad",
       "", "", {"build-copy/resources", "share/ironroad/resources"}},
      {"--resources replaces the search", {"bin/resources", "custom"}, {}, "bin/ironroad", "custom", "custom",
       {"custom"}},
      {"--resources without the game's data is an error, whatever else exists", {"bin/resources"}, {"custom"},
       "bin/ironroad", "custom", "", {"custom"}},
      {"--resources that does not exist", {"bin/resources"}, {}, "bin/ironroad", "missing", "", {"missing"}},
  };
  for (const Case& c : cases) {
    // A fresh directory for each row keeps folders made for one case from satisfying the search in
    // the next.
    TempDir dir;
    // Normalising works on the text alone, so it also serves paths that do not exist, such as
    // "missing". Results are compared as strings: for bin/ironroad the install place must read
    // share/ironroad/resources, not bin/../share/ironroad/resources.
    auto at = [&](const char* relative) { return (dir.path() / relative).lexically_normal().string(); };
    for (const char* d : c.withData) dir.Write(std::string(d) + "/SettingsData.json", "{}");
    for (const char* d : c.empty) fs::create_directories(dir.path() / d);
    const ResourceDirectory::Layout layout = {kInstalled, at("build"), at("src/resources")};
    // An empty request has to stay empty, since at("") would give the temp dir itself and turn the
    // search into an explicit request.
    const std::string requested = *c.requested != '\0' ? at(c.requested) : "";

    const ResourceDirectory::Result r = ResourceDirectory::Find(requested, at(c.executable), layout);
    EXPECT_EQ(r.directory, *c.found != '\0' ? at(c.found) : "") << c.name;
    std::vector<std::string> expected;
    for (const char* p : c.lookedIn) expected.push_back(at(p));
    // Vector equality covers order and count, so an extra, missing or swapped place fails the
    // case.
    EXPECT_EQ(r.lookedIn, expected) << c.name;
  }
}

TEST(ResourceDirectory, AFailedSearchNamesEveryPlaceAndTheWayOut) {
  TempDir dir;
  // With no build directory or checkout given, the places beside the program and in the install
  // are the ones the message has to name.
  const ResourceDirectory::Layout layout = {kInstalled, "", ""};
  const ResourceDirectory::Result r = ResourceDirectory::Find("", (dir.path() / "bin/ironroad").string(), layout);
  ASSERT_FALSE(r.found());
  const std::string message = r.Describe();
  EXPECT_NE(message.find("looked in " + (dir.path() / "bin/resources").string() + ", " +
                         (dir.path() / "share/ironroad/resources").string()),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("--resources DIR"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;

  // The requested directory exists but is empty, so this failure comes from the absent data file,
  // not from an absent folder.
  const ResourceDirectory::Result requested = ResourceDirectory::Find(dir.str(), "", layout);
  ASSERT_FALSE(requested.found());
  EXPECT_NE(requested.Describe().find("--resources " + dir.str() + " holds no SettingsData.json"), std::string::npos)
      << requested.Describe();
}

}  // namespace
