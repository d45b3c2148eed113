#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// `ironroad save …`: reads and changes the save file from the command line.
//   save show [FILE]                 the record as JSON
//   save set [FILE] key=value …      changes fields and writes the file atomically
//   save reset [FILE]                writes a new player's record
// FILE defaults to save.data in the data directory. Keys: level, coins,
// levelStarts, levelLost, privacyPolicyAccepted, cars (comma-separated car type
// names, or nothing for none). Exit codes: 0 done; 1 the file exists but cannot
// be read (its reason and byte offset are printed) or cannot be written;
// 2 a bad command, key or value (nothing is written).
class SaveTool {
 public:
  // args: the words after "save".
  static int Run(std::span<const std::string_view> args, const std::string& dataDirectory, std::ostream& out,
                 std::ostream& err);
};
