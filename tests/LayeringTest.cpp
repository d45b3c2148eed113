// Dependencies point one way: app -> content -> game -> platform. Third-party
// headers stay inside platform .cpp files (and JSON inside content and app .cpp files, which read
// the game's data and its recordings). Inside the game, each folder includes only the folders its
// part builds on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kGame = {"framework", "gameflow", "geometry", "garage", "convoy", "combat", "presentation", "ui"};

// Which game folders each game folder may include, besides platform/ and itself.
// Some edges run both ways on purpose:
// - framework <-> ui: the run state opens and closes panels (PanelManager), and
//   the panels' buttons start runs and reload scenes through SA.
// - framework <-> gameflow: SA.PlayHaptic honours the game manager's haptic gate
//   (GameManager::canPlayHaptic), and the game manager runs the run through SA.
// - garage, convoy, combat and gameflow form one knot: the grid restores and
//   hands cars to the convoy, the convoy's cars carry the weapons, combat pays
//   coins into the garage and ends the run through the game manager, which
//   starts the convoy and the stage director.
// geometry and presentation are leaves: they build on the platform only.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"framework", {"ui", "gameflow"}},
    {"ui", {"framework", "garage"}},  // a button ignores clicks while a token is dragged
    {"gameflow", {"framework", "ui", "garage", "convoy", "combat", "presentation"}},
    {"geometry", {}},
    {"garage", {"framework", "gameflow", "geometry", "convoy", "combat", "presentation"}},
    {"convoy", {"framework", "gameflow", "geometry", "garage", "combat", "presentation"}},
    {"combat", {"framework", "gameflow", "geometry", "garage", "convoy", "presentation"}},
    {"presentation", {}},
};

std::string Listed(const std::set<std::string>& folders) {
  if (folders.empty()) return "platform only";
  std::string text;
  for (const auto& f : folders) text += (text.empty() ? "" : ", ") + f;
  return text;
}

// The layer a file under src/ belongs to, by its first folder.
std::string LayerOf(const std::string& top) {
  if (top == "platform" || top == "content" || top == "app") return top;
  if (kGame.count(top)) return "game";
  return "main";
}

int Rank(const std::string& layer) {
  if (layer == "platform") return 0;
  if (layer == "game") return 1;
  if (layer == "content") return 2;
  if (layer == "app") return 3;
  return 4;
}

bool IsThirdParty(const std::string& header) {
  static const std::regex thirdParty(
      R"(^(SDL2?/|SDL|epoxy/|GL/|EGL/|GLES|btBullet|bt[A-Z]|BulletCollision/|BulletDynamics/|LinearMath/|nlohmann/|png\.h|stb_|stb/))");
  return std::regex_search(header, thirdParty);
}

}  // namespace

TEST(Layering, IncludesPointDownFollowTheGameFolderTableAndKeepThirdPartyHeadersInside) {
  const fs::path src = fs::path(IRONROAD_SOURCE_DIR) / "src";
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<std::string> faults;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& path = entry.path();
    std::string ext = path.extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    ++files;
    fs::path rel = fs::relative(path, src);
    std::string from = LayerOf(rel.begin()->string());
    std::ifstream in(path);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      std::string header = m[1];
      std::string where = rel.string() + ":" + std::to_string(lineNo) + " includes " + header;
      if (IsThirdParty(header)) {
        bool json = header.rfind("nlohmann/", 0) == 0;
        bool allowed = ext == ".cpp" && (from == "platform" || (json && (from == "content" || from == "app")));
        if (!allowed) faults.push_back(where + " (third-party header outside platform/*.cpp)");
        continue;
      }
      size_t slash = header.find('/');
      if (slash == std::string::npos) continue;  // the standard library
      const std::string toFolder = header.substr(0, slash);
      std::string to = LayerOf(toFolder);
      if (to == "main") continue;
      if (Rank(to) > Rank(from)) faults.push_back(where + " (points up from " + from + " to " + to + ")");
      const std::string fromFolder = rel.begin()->string();
      if (from == "game" && to == "game" && fromFolder != toFolder && !kMayInclude.at(fromFolder).count(toFolder))
        faults.push_back(where + " (" + fromFolder + " may not include " + toFolder + "; it may include " +
                         Listed(kMayInclude.at(fromFolder)) + ")");
    }
  }
  EXPECT_GT(files, 10u);
  for (const auto& f : faults) ADD_FAILURE() << f;
}
