#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// `ironroad save …`: reads and changes the save file from the command line.
//   save show [FILE]                 the record as JSON
//   save set [FILE] key=value …      changes fields and writes the file atomically
//   save reset [FILE]                writes a new player's record
//   save help                        the usage below
// FILE defaults to save.data in the data directory. It is the first word after
// the command unless that word is key=value (a key's letters, then '=') or a
// bare key, which is reported as missing its value; ./coins names a file.
// Keys: level, coins, levelStarts (0 to 2147483647), levelLost,
// privacyPolicyAccepted, cars (comma-separated car type names, or nothing for
// none). The file is read as the game reads it: only a regular file of bounded
// size. Exit codes: 0 done; 1 the file cannot be read (the reason, and for a
// damaged save the byte offset, are printed) or cannot be written; 2 a bad
// command, key or value (nothing is written).
class SaveTool {
 public:
  // args: the words after "save".
  static int Run(std::span<const std::string_view> args, const std::string& dataDirectory, std::ostream& out,
                 std::ostream& err);
  // The text `save help` prints.
  static std::string Usage();
};
