/*
 * Turns the words after `simulate` into a filled SimulatorOptions, or into one line saying what is
 * wrong. Parse splits a word into a name and a value, finds the name in kOptions and passes the
 * value to that row's setter, which stores it and answers with an error text, empty when the value
 * is accepted. The first error ends the walk. The required options and the default policy are
 * settled after it, once the words have been read.
 */
#include "app/SimulatorOptions.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "app/Policy.h"
#include "content/LevelCatalogue.h"

namespace {

constexpr int kMostRuns = 100000;
constexpr int kMostJobs = 256;

std::string SetLevels(std::string_view v, SimulatorOptions& o) {
  // "4" is the range 4-4.
  const size_t dash = std::min(v.find('-'), v.size());
  // Without a dash, `dash` is the length of v: for "4" both halves are "4", while "1-12" splits
  // into "1" and "12".
  const std::string_view last = dash < v.size() ? v.substr(dash + 1) : v;
  const bool parsed =
      CommandLine::ParseNumber(v.substr(0, dash), o.firstLevel) && CommandLine::ParseNumber(last, o.lastLevel);
  if (!parsed || o.firstLevel < 1 || o.lastLevel < o.firstLevel || o.lastLevel > LevelCatalogue::kMostLevels)
    return "--levels expects FIRST-LAST with 1 <= FIRST <= LAST <= " + std::to_string(LevelCatalogue::kMostLevels) +
           ", like 1-12, not " + CommandLine::Quoted(v);
  return {};
}
std::string SetRuns(std::string_view v, SimulatorOptions& o) {
  // Zero must stay refused: Parse takes runs == 0 as the sign that --runs was not given.
  if (!CommandLine::ParseNumber(v, o.runs) || o.runs < 1 || o.runs > kMostRuns)
    return "--runs expects a number of runs from 1 to " + std::to_string(kMostRuns) + ", not " + CommandLine::Quoted(v);
  return {};
}
std::string SetSeed(std::string_view v, SimulatorOptions& o) {
  if (!CommandLine::ParseNumber(v, o.seed)) return "--seed expects a whole number from 0 to 4294967295, not " + CommandLine::Quoted(v);
  return {};
}
std::string SetJobs(std::string_view v, SimulatorOptions& o) {
  // Zero is refused although it is the field's default, so one thread per core is asked for by
  // leaving --jobs out.
  if (!CommandLine::ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > kMostJobs)
    return "--jobs expects a number of jobs from 1 to " + std::to_string(kMostJobs) + ", not " + CommandLine::Quoted(v);
  return {};
}
std::string SetPolicies(std::string_view v, SimulatorOptions& o) {
  // A second --policy replaces the earlier list instead of adding to it.
  o.policies.clear();
  // The <= lets an empty last piece through to the lookup: in "casual," the comma is at 6, from
  // becomes 7, the length, and the empty name is looked up too. For "casual,idle" from ends at 12,
  // past the length of 11.
  for (size_t from = 0; from <= v.size();) {
    const size_t comma = std::min(v.find(',', from), v.size());
    const std::string_view name = v.substr(from, comma - from);
    const Policy* policy = Policy::Find(name);
    if (policy == nullptr) return "--policy expects " + Policy::Names() + " (or several, like casual,idle), not " + CommandLine::Quoted(name);
    // The chart picks a policy's rows by its name, so a policy listed twice would have both sets
    // of rows joined in each of its lines.
    for (const Policy* given : o.policies)
      if (given == policy) return "--policy names " + CommandLine::Quoted(name) + " twice";
    o.policies.push_back(policy);
    from = comma + 1;
  }
  return {};
}
std::string SetCampaign(std::string_view, SimulatorOptions& o) {
  o.campaign = true;
  return {};
}
std::string SetCsv(std::string_view v, SimulatorOptions& o) {
  o.csvPath = v;
  return v.empty() ? "--csv needs a file name" : "";
}
std::string SetChart(std::string_view v, SimulatorOptions& o) {
  o.chartPath = v;
  return v.empty() ? "--chart needs a PNG file name" : "";
}
std::string SetResources(std::string_view v, SimulatorOptions& o) {
  o.resourcesDirectory = v;
  return v.empty() ? "--resources needs a directory" : "";
}

struct OptionRow {
  const char* name;
  const char* needs;  // the error when the value is missing; nullptr for a flag
  std::string (*set)(std::string_view value, SimulatorOptions& o);
};

constexpr OptionRow kOptions[] = {
    {"--levels", "--levels needs FIRST-LAST, like 1-12", SetLevels},
    {"--runs", "--runs needs a number", SetRuns},
    {"--seed", "--seed needs a number", SetSeed},
    {"--policy", "--policy needs a policy's name", SetPolicies},
    {"--campaign", nullptr, SetCampaign},
    {"--jobs", "--jobs needs a number", SetJobs},
    {"--csv", "--csv needs a file name", SetCsv},
    {"--chart", "--chart needs a PNG file name", SetChart},
    {"--resources", "--resources needs a directory", SetResources},
};

}  // namespace

SimulatorOptions::Parsed SimulatorOptions::Parse(std::span<const std::string_view> words) {
  Parsed result;
  SimulatorOptions& o = result.options;
  for (size_t i = 0; i < words.size() && result.ok(); ++i) {
    const std::string_view word = words[i];
    const size_t eq = word.find('=');
    const std::string_view name = word.starts_with("--") && eq != std::string_view::npos ? word.substr(0, eq) : word;
    const OptionRow* row = nullptr;
    for (const OptionRow& r : kOptions)
      if (name == r.name) row = &r;
    if (row == nullptr) {
      result.error = (word.starts_with("-") ? "simulate: unknown option " : "simulate: unexpected argument ") + CommandLine::Quoted(name);
      break;
    }
    // Also true for "--csv=", whose empty value then reaches the setter and is refused there.
    const bool inlineValue = name.size() < word.size();
    if (row->needs == nullptr) {
      result.error = inlineValue ? std::string(name) + " takes no value" : row->set({}, o);
      continue;
    }
    if (!inlineValue && i + 1 >= words.size()) {
      result.error = row->needs;
      break;
    }
    // The next word is taken as the value whatever it looks like, so "--runs --seed" hands
    // "--seed" to SetRuns. The ++i keeps the loop from reading that word again as an option.
    result.error = row->set(inlineValue ? word.substr(name.size() + 1) : words[++i], o);
  }
  // Zero is a default that the setters refuse, hence it means not given. Testing ok() first keeps
  // an earlier error from being overwritten.
  if (result.ok() && o.firstLevel == 0) result.error = "simulate needs --levels FIRST-LAST, like 1-12";
  if (result.ok() && o.runs == 0) result.error = "simulate needs --runs N";
  if (result.ok() && !o.chartPath.empty() && !o.chartPath.ends_with(".png"))
    result.error = "--chart writes a PNG: give a file name ending in .png, not " + CommandLine::Quoted(o.chartPath);
  // Runs after an error as well, so the list holds at least one policy whenever Parse returns.
  if (o.policies.empty()) o.policies.push_back(&Policy::Careful());
  return result;
}

std::string SimulatorOptions::Usage() {
  return "  simulate --levels A-B --runs N [--seed S] [--policy NAME[,NAME...]] [--campaign]\n"
         "          [--jobs J] [--csv FILE] [--chart FILE.png]\n"
         "          a policy is " + Policy::Names() + ";\n"
         "          plays levels A to B N times with each policy, headless and through the pointer,\n"
         "          and prints a table per policy and level: win rate, game seconds (median, 90th\n"
         "          percentile), coins earned and at the start, the cars those coins buy in a row\n"
         "          (median, most), cars lost, boss reached. Each level\n"
         "          starts from the save its policy had on reaching it; --campaign plays them in one\n"
         "          sequence from a new player's save instead, a lost level played again.\n"
         "          Runs spread over --jobs threads (one per core); the table does not depend on it.\n";
}
