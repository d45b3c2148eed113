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
// Keys: the fields of SaveFields, with its bounds (set refuses a value outside
// them; a file holding one is read as the game reads it, brought to the bound
// with a line naming the field). The file is read as the game reads it: only a
// regular file of bounded size. set and reset refuse while a game holds the
// file's directory (DirectoryLock), and hold it themselves while they write.
// Exit codes: 0 done; 1 the file cannot be read (the reason, and for a damaged
// save the byte offset, are printed) or cannot be written; 2 a bad command, key
// or value (nothing is written); 3 a game is playing on the file's directory.
class SaveTool {
 public:
  // args: the words after "save".
  static int Run(std::span<const std::string_view> args, const std::string& dataDirectory, std::ostream& out,
                 std::ostream& err);
  // The text `save help` prints.
  static std::string Usage();
};
