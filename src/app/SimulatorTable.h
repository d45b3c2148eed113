#pragma once

#include <string>
#include <vector>

#include "app/Simulator.h"

// The simulator's samples as a table: a row per policy and level, with the
// figures a balance pass reads. Printed as aligned text and as CSV from one
// list of columns, so both always hold the same figures under the same names.
class SimulatorTable {
 public:
  struct Row {
    std::string policy;
    int level = 0;
    int runs = 0;  // samples of the level: runs that reached it (--campaign: attempts)
    double winRate = 0.0;
    double medianSeconds = 0.0;
    double p90Seconds = 0.0;
    double medianCoinsEarned = 0.0;
    double medianCoinsAtStart = 0.0;
    double medianCarsLost = 0.0;
    double medianCarsAffordable = 0.0;  // cars the coins at the start buy in a row
    int mostCarsAffordable = 0;
    bool hasBoss = false;      // some sample's level had a boss
    double bossReached = 0.0;  // the share of samples that saw it
  };

  // A row for every policy and every level asked for, in that order; a level
  // no run reached has runs 0.
  static std::vector<Row> Rows(const SimulatorOptions& options, const std::vector<Simulator::Sample>& samples);
  static std::string Text(const std::vector<Row>& rows);
  static std::string Csv(const std::vector<Row>& rows);

  // The middle value (the mean of the two middle ones for an even count).
  static double Median(std::vector<double> values);
  // The nearest-rank percentile: the smallest value at or above `share` of them.
  static double Percentile(std::vector<double> values, double share);
};
