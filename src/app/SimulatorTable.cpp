/*
 * Boils samples down to one row of figures per policy and level, and prints such rows as padded
 * text or as CSV. Rows gathers each measure into a list of its own and lets Median and Percentile
 * reduce it; Text and Csv then walk kColumns, where each entry can write its cell in both forms. A
 * row without samples keeps zero figures, so the columns of measured figures check for samples
 * before they print a number.
 */
#include "app/SimulatorTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Policy.h"

namespace {

using Row = SimulatorTable::Row;

// The format must take exactly one double. Output longer than 63 characters is cut short to fit
// the buffer.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A column: its heading in the text, its name in the CSV, and its value in
// each (the text's rounded for reading, the CSV's kept finer). A value a row
// does not have is "-" in the text and empty in the CSV.
struct Column {
  const char* heading;
  const char* csvName;
  std::string (*text)(const Row& row);
  std::string (*csv)(const Row& row);
};

// Tells a real zero, such as no wins in 20 runs, from the zeros of a row that has no samples.
bool Played(const Row& r) { return r.runs > 0; }

// The order here is the printed order, and Text left aligns the first entry. Rates are stored as
// shares: 0.667 prints as 67% in the text and as 0.667 in the CSV. The lambdas capture nothing,
// which lets them convert to the plain function pointers of Column.
constexpr Column kColumns[] = {
    {"policy", "policy", [](const Row& r) { return r.policy; }, [](const Row& r) { return r.policy; }},
    {"level", "level", [](const Row& r) { return std::to_string(r.level); },
     [](const Row& r) { return std::to_string(r.level); }},
    {"runs", "runs", [](const Row& r) { return std::to_string(r.runs); },
     [](const Row& r) { return std::to_string(r.runs); }},
    {"win rate", "win_rate", [](const Row& r) { return Played(r) ? Format("%.0f%%", r.winRate * 100.0) : "-"; },
     [](const Row& r) { return Played(r) ? Format("%.3f", r.winRate) : ""; }},
    {"median s", "median_seconds", [](const Row& r) { return Played(r) ? Format("%.1f", r.medianSeconds) : "-"; },
     [](const Row& r) { return Played(r) ? Format("%.2f", r.medianSeconds) : ""; }},
    {"p90 s", "p90_seconds", [](const Row& r) { return Played(r) ? Format("%.1f", r.p90Seconds) : "-"; },
     [](const Row& r) { return Played(r) ? Format("%.2f", r.p90Seconds) : ""; }},
    {"coins earned", "median_coins_earned",
     [](const Row& r) { return Played(r) ? Format("%.0f", r.medianCoinsEarned) : "-"; },
     [](const Row& r) { return Played(r) ? Format("%.1f", r.medianCoinsEarned) : ""; }},
    {"coins at start", "median_coins_at_start",
     [](const Row& r) { return Played(r) ? Format("%.0f", r.medianCoinsAtStart) : "-"; },
     [](const Row& r) { return Played(r) ? Format("%.1f", r.medianCoinsAtStart) : ""; }},
    {"cars to buy", "median_cars_affordable",
     [](const Row& r) { return Played(r) ? Format("%.1f", r.medianCarsAffordable) : "-"; },
     [](const Row& r) { return Played(r) ? Format("%.1f", r.medianCarsAffordable) : ""; }},
    {"most to buy", "most_cars_affordable",
     [](const Row& r) { return Played(r) ? std::to_string(r.mostCarsAffordable) : "-"; },
     [](const Row& r) { return Played(r) ? std::to_string(r.mostCarsAffordable) : ""; }},
    {"cars lost", "median_cars_lost", [](const Row& r) { return Played(r) ? Format("%.1f", r.medianCarsLost) : "-"; },
     [](const Row& r) { return Played(r) ? Format("%.1f", r.medianCarsLost) : ""; }},
    {"boss reached", "boss_reached",
     [](const Row& r) { return Played(r) && r.hasBoss ? Format("%.0f%%", r.bossReached * 100.0) : "-"; },
     [](const Row& r) { return Played(r) && r.hasBoss ? Format("%.3f", r.bossReached) : ""; }},
};

}  // namespace

// Sorts its own copy, so the caller's list keeps its order. For 1, 2, 3, 10 the result is (2 + 3)
// / 2 = 2.5.
double SimulatorTable::Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double SimulatorTable::Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // Ranks count from 1. With share 0.9, five values give 4.5, rounded up to rank 5, the largest
  // value.
  const double rank = std::ceil(share * static_cast<double>(values.size()));
  // A share of 0 gives rank 0; without the clamp, taking 1 from it as a size_t would wrap far past
  // the end.
  const size_t at = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
  return values[at];
}

std::vector<Row> SimulatorTable::Rows(const SimulatorOptions& o, const std::vector<Simulator::Sample>& samples) {
  std::vector<Row> rows;
  // The chart joins a policy's rows in list order, so levels have to ascend within a policy.
  for (size_t p = 0; p < o.policies.size(); ++p)
    for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
      Row row;
      row.policy = o.policies[p]->name;
      row.level = level;
      std::vector<double> seconds, earned, atStart, lost, affordable;
      int wins = 0, bosses = 0;
      for (const Simulator::Sample& s : samples) {
        if (s.policy != static_cast<int>(p) || s.level != level) continue;
        ++row.runs;
        wins += s.won ? 1 : 0;
        bosses += s.bossReached ? 1 : 0;
        row.hasBoss = row.hasBoss || s.hasBoss;
        seconds.push_back(s.gameSeconds);
        earned.push_back(s.coinsEarned);
        atStart.push_back(s.coinsAtStart);
        lost.push_back(s.carsLost);
        affordable.push_back(s.carsAffordable);
        row.mostCarsAffordable = std::max(row.mostCarsAffordable, s.carsAffordable);
      }
      if (row.runs > 0) {
        // A double, so that 3 wins in 4 runs give 0.75; integer division would give 0.
        const double n = row.runs;
        row.winRate = wins / n;
        row.bossReached = bosses / n;
        row.medianSeconds = Median(seconds);
        row.p90Seconds = Percentile(seconds, 0.9);
        row.medianCoinsEarned = Median(earned);
        row.medianCoinsAtStart = Median(atStart);
        row.medianCarsLost = Median(lost);
        row.medianCarsAffordable = Median(affordable);
      }
      // Added even without samples: the chart needs the row with runs 0 to break its line at that
      // level.
      rows.push_back(row);
    }
  return rows;
}

std::string SimulatorTable::Text(const std::vector<Row>& rows) {
  std::vector<size_t> widths;
  for (const Column& c : kColumns) {
    size_t width = std::string(c.heading).size();
    for (const Row& r : rows) width = std::max(width, c.text(r).size());
    widths.push_back(width);
  }
  // The first column (the policy's name) reads left aligned, the figures right aligned.
  auto line = [&](auto cell) {
    std::string text;
    for (size_t i = 0; i < std::size(kColumns); ++i) {
      const std::string value = cell(kColumns[i]);
      // widths[i] is the longest of the heading and the column's cells, so this unsigned
      // subtraction cannot wrap. In a column 8 wide, "67%" gets five blanks.
      const std::string pad(widths[i] - value.size(), ' ');
      if (i > 0) text += "  ";
      text += i == 0 ? value + pad : pad + value;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "\n";
  };
  std::string text = line([](const Column& c) { return std::string(c.heading); });
  for (const Row& r : rows) text += line([&r](const Column& c) { return c.text(r); });
  return text;
}

std::string SimulatorTable::Csv(const std::vector<Row>& rows) {
  std::string text;
  for (const Column& c : kColumns) text.append(text.empty() ? "" : ",").append(c.csvName);
  text += "\n";
  for (const Row& r : rows) {
    std::string line;
    // The comma goes in by position, so an empty cell still holds its place and later values stay
    // under their own names.
    for (size_t i = 0; i < std::size(kColumns); ++i) line.append(i > 0 ? "," : "").append(kColumns[i].csv(r));
    text += line + "\n";
  }
  return text;
}
