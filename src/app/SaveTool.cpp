/*
 * Turns the words after "save" into one show, set or reset on a save file. Words are sorted into
 * command, optional file and assignments, and the assignments are tried on a scratch record before
 * the disk is touched. A set then locks the directory, loads the record, applies the words again
 * and writes the result; a reset skips the load, and a show skips the lock and the write. Parsing,
 * printing and the help text all walk the same field table, so they agree on names and bounds.
 * Faults go to err and results to out, and the returned number is the process's exit code.
 */
#include "app/SaveTool.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "convoy/CarTypeNames.h"
#include "framework/SaveData.h"
#include "framework/SaveFields.h"
#include "framework/SaveFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/DirectoryLock.h"

using StandardAssets::SaveData;
using StandardAssets::SaveFields;
using StandardAssets::SaveFile;

namespace {

// These numbers are spelled out in the text Usage returns, so the two have to change together.
constexpr int kDone = 0;
constexpr int kFileFault = 1;
constexpr int kUsage = 2;
constexpr int kInUse = 3;

// A name's position in this table is the number stored in the save, so reordering it would change
// which cars existing files mean.
constexpr const auto& kCarTypes = kCarTypeNames;

bool IsKey(std::string_view word) { return SaveFields::Find(word) != nullptr; }

// key=value is a key's letters, then '='. Anything else in the first place is FILE.
bool IsAssignment(std::string_view word) {
  // Only the part before the first '=' is examined: "a=b=c" is an assignment with the value "b=c",
  // while "=5" and "./a=b" are not assignments. The key may still be an unknown one, which Apply
  // reports.
  size_t eq = word.find('=');
  if (eq == std::string_view::npos || eq == 0) return false;
  return std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(eq),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

std::string CarName(int32_t value) { return CarTypeName(value); }  // a value outside the enumeration shows as stored

// Escapes quotes and backslashes only, which suits its input here: field names and car names.
std::string Quote(std::string_view s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

// Prints the fields in table order. A count or car list may add derived entries such as
// levelShown, which are for reading only: set accepts just the names in the field table.
void PrintJson(const SaveData& r, std::ostream& out) {
  out << "{\n";
  for (const SaveFields::Field& f : SaveFields::kFields) {
    out << "  " << Quote(f.name) << ": ";
    switch (f.kind) {
      case SaveFields::Kind::flag:
        out << (r.*f.flag ? "true" : "false");
        break;
      case SaveFields::Kind::count:
        // The sum for levelShown is made in 64 bits, so a level of 2147483647 prints 2147483648
        // instead of overflowing.
        out << r.*f.count;
        // The level's label counts from one: level is the levels completed.
        if (f.count == &SaveData::level) out << ",\n  \"levelShown\": " << static_cast<int64_t>(r.level) + 1;
        break;
      case SaveFields::Kind::cars:
        out << "[";
        // The loop ends at Count(), not at the size of items(), which is printed apart as the
        // capacity.
        for (int32_t i = 0; i < r.cars.Count(); ++i) out << (i ? ", " : "") << Quote(CarName(r.cars[i]));
        out << "],\n"
            << "  \"carsCapacity\": " << r.cars.items().size() << ",\n"
            << "  \"carsVersion\": " << r.cars.version();
        break;
    }
    // The last field is recognised by its address, so f has to stay a reference into the table; a
    // copy would never match and would leave a trailing comma.
    out << (&f == &SaveFields::kFields.back() ? "\n" : ",\n");
  }
  out << "}\n";
}

enum class Parsed { ok, notANumber, outOfRange };

// A count within its field's bounds.
Parsed ParseCount(std::string_view text, const SaveFields::Field& field, int32_t& out) {
  // Read in 64 bits so that a number too big for the field is told apart from a word that is no
  // number: 3000000000 parses and then fails the bounds. "12x" stops at the x and is not a number.
  // Digits beyond even 64 bits are consumed to the end, so they pass the first test and come out
  // as out of range.
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || end != text.data() + text.size()) return Parsed::notANumber;
  if (ec == std::errc::result_out_of_range) return Parsed::outOfRange;
  if (ec != std::errc()) return Parsed::notANumber;
  if (!SaveFields::OutOfBounds(field, v).empty()) return Parsed::outOfRange;
  // The narrowing loses nothing as long as every count field's bounds lie within int32_t.
  out = static_cast<int32_t>(v);
  return Parsed::ok;
}

// Exact, lower-case words only: "True" or "yes" gives nothing, and the caller reports it.
std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

// cars=Rocket,Plasma: the names of the car types, in convoy order.
std::optional<std::string> ApplyCars(std::string_view key, std::string_view value, SaveData& r) {
  // The names are collected first, so an unknown one returns before the record's list is touched.
  // "Rocket,Plasma" yields Rocket, leaves "Plasma", then leaves nothing. An empty value skips the
  // loop and clears the convoy, and one trailing comma is accepted because nothing remains after
  // it.
  std::vector<int32_t> cars;
  while (!value.empty()) {
    size_t comma = value.find(',');
    std::string_view name = value.substr(0, comma);
    size_t at = 0;
    while (at < kCarTypes.size() && kCarTypes[at] != name) ++at;
    // Reaching the table's size means no name matched; otherwise the index found is the value to
    // store.
    if (at == kCarTypes.size()) {
      std::string names;
      for (auto n : kCarTypes) names += (names.empty() ? "" : ", ") + std::string(n);
      return std::string(key) + ": unknown car type \"" + std::string(name) + "\" (one of " + names + ")";
    }
    cars.push_back(static_cast<int32_t>(at));
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  }
  // Changed as the game changes it: cleared, then one add a car.
  r.cars.Clear();
  for (int32_t c : cars) r.cars.Add(c);
  return std::nullopt;
}

// Applies one key=value; an error message when it is not acceptable.
std::optional<std::string> Apply(std::string_view assignment, SaveData& r) {
  // Tested before the general form, so a bare key is told that its value is missing instead of
  // getting the vaguer key=value message.
  if (IsKey(assignment)) return std::string(assignment) + ": missing value (" + std::string(assignment) + "=...)";
  size_t eq = assignment.find('=');
  if (!IsAssignment(assignment)) return "expected key=value, got \"" + std::string(assignment) + "\"";
  std::string_view key = assignment.substr(0, eq);
  std::string_view value = assignment.substr(eq + 1);
  auto badValue = [&](const char* expected) {
    return std::string(key) + ": expected " + expected + ", got \"" + std::string(value) + "\"";
  };
  const SaveFields::Field* field = SaveFields::Find(key);
  if (field == nullptr) {
    std::string keys;
    for (const SaveFields::Field& f : SaveFields::kFields) keys += (keys.empty() ? "" : ", ") + std::string(f.name);
    return "unknown key \"" + std::string(key) + "\" (" + keys + ")";
  }
  switch (field->kind) {
    case SaveFields::Kind::count: {
      // Parsed into a local, so a refused value leaves the record's field as it was.
      int32_t v = 0;
      Parsed parsed = ParseCount(value, *field, v);
      if (parsed == Parsed::notANumber) return badValue("a whole number");
      if (parsed == Parsed::outOfRange)
        return std::string(key) + ": " + std::string(value) + " is out of range (" + std::to_string(field->least) +
               " to " + std::to_string(field->most) + ")";
      r.*field->count = v;
      return std::nullopt;
    }
    case SaveFields::Kind::flag: {
      auto v = ParseBool(value);
      if (!v) return badValue("true or false");
      r.*field->flag = *v;
      return std::nullopt;
    }
    case SaveFields::Kind::cars:
      break;
  }
  return ApplyCars(key, value, r);
}

// Reads the record at path: the defaults when there is nothing there. False
// (with the reason printed) when what is there cannot be read, the same way
// the game's boot reads it.
bool Load(const std::string& path, SaveData& record, bool& exists, std::ostream& err) {
  AtomicFile::ReadResult file = AtomicFile::ReadFile(path);
  // Set before any failure can return. A missing file is a success that leaves the record as the
  // caller made it; one that is there but cannot be read is a failure.
  exists = file.status != AtomicFile::ReadStatus::missing;
  if (!exists) return true;
  if (file.status == AtomicFile::ReadStatus::unreadable) {
    err << "ironroad: " << path << ": " << file.error << "\n";
    return false;
  }
  if (auto problem = SaveFile::Decode(file.bytes, record)) {
    err << "ironroad: " << path << " is not a readable save file: " << problem->message << " at byte "
        << problem->offset << "\n";
    return false;
  }
  // Bounded as the boot bounds it: what is shown and kept is what the game plays.
  for (const std::string& line : SaveFields::Clamp(record)) err << "ironroad: " << path << ": " << line << "\n";
  return true;
}

// A file in a directory a running game holds would be written over by that
// game's next save: refused, with code kInUse. Returns the lock to hold while
// writing, or nothing after saying why.
std::optional<DirectoryLock> HoldDirectoryOf(const std::string& path, std::string_view command, std::ostream& err) {
  // A bare name such as "save.data" has no parent part, so the current directory is the one to
  // lock.
  std::string directory = std::filesystem::path(path).parent_path().string();
  if (directory.empty()) directory.assign(1, '.');
  DirectoryLock lock = DirectoryLock::TakeIfPresent(directory);
  if (lock.status() == DirectoryLock::Status::busy) {
    err << "ironroad: " << lock.message() << "; save " << command
        << " would be undone by its next save: close that game first (nothing was written)\n";
    return std::nullopt;
  }
  // A lock that cannot be taken for another reason guards nothing: the write
  // itself says whether the file can be changed.
  return lock;
}

int Write(const std::string& path, const SaveData& record, std::ostream& err) {
  // Any failure to replace the file becomes kFileFault, with the storage layer's reason in the
  // message.
  std::string error;
  if (!AtomicFile::Replace(path, SaveFile::Encode(record), &error)) {
    err << "ironroad: cannot write " << path << ": " << error << "\n";
    return kFileFault;
  }
  return kDone;
}

}  // namespace

int SaveTool::Run(std::span<const std::string_view> args, const std::string& dataDirectory, std::ostream& out,
                  std::ostream& err) {
  if (args.empty()) {
    err << "ironroad: save needs a command: show, set or reset (ironroad save help)\n";
    return kUsage;
  }
  std::string_view command = args[0];
  if (command == "help" || command == "--help" || command == "-h") {
    out << Usage();
    return kDone;
  }
  if (command != "show" && command != "set" && command != "reset") {
    err << "ironroad: unknown save command \"" << command << "\" (show, set or reset)\n";
    return kUsage;
  }
  args = args.subspan(1);
  // Without this test, a key after show or reset would reach the later check and be called a
  // second file.
  if (command != "set" && !args.empty() && IsKey(args[0])) {
    err << "ironroad: save " << command << " takes no key=value: \"" << args[0]
        << "\" is a key (for a file of that name, write ./" << args[0] << ")\n";
    return kUsage;
  }
  std::string path;
  // Only the first word can be the file. Once it is taken off, set treats everything left as
  // assignments.
  if (!args.empty() && !IsAssignment(args[0]) && !IsKey(args[0])) {
    path = std::string(args[0]);
    args = args.subspan(1);
  }
  if (command != "set" && !args.empty()) {
    err << "ironroad: save " << command << " takes no " << (IsAssignment(args[0]) ? "key=value" : "second file")
        << ": \"" << args[0] << "\"\n";
    return kUsage;
  }
  if (command == "set" && args.empty()) {
    err << "ironroad: save set needs at least one key=value\n";
    return kUsage;
  }
  // Every word is checked before the file is looked at: a bad word is a usage
  // fault whatever the file holds.
  SaveData trial;
  // The trial record is thrown away. Apply's verdict rests on the word and the tables, never on
  // what the record holds, so a word that passes here also passes on the loaded record.
  for (std::string_view assignment : args)
    if (auto fault = Apply(assignment, trial)) {
      err << "ironroad: " << *fault << "; nothing was written\n";
      return kUsage;
    }
  // The data directory is opened only when no file was named, so a command with its own FILE works
  // without one.
  if (path.empty()) {
    DataDirectory dir = DataDirectory::Open(dataDirectory);
    if (!dir.ok()) {
      err << "ironroad: " << dir.error() << "\n";
      return kFileFault;
    }
    path = dir.path() + "/save.data";
  }

  // Starts out as a new player's record. Reset writes it as it is, without loading, so a file too
  // damaged to read can still be reset.
  SaveData record;
  // Declared at this level so that the lock lasts until Run returns, covering the load as well as
  // the write.
  std::optional<DirectoryLock> hold;
  if (command != "show")
    if (hold = HoldDirectoryOf(path, command, err); !hold) return kInUse;
  if (command == "reset") return Write(path, record, err);

  bool exists = false;
  if (!Load(path, record, exists, err)) return kFileFault;
  if (command == "show") {
    // Said on err, so that out carries nothing but the JSON.
    if (!exists) err << "ironroad: no save file at " << path << "; these are a new player's values\n";
    PrintJson(record, out);
    return kDone;
  }
  // Words apply from left to right, so with the same key given twice the later value stands.
  for (std::string_view assignment : args) Apply(assignment, record);  // each one checked above
  int code = Write(path, record, err);
  // The new record is printed only once it has been written.
  if (code == kDone) PrintJson(record, out);
  return code;
}

// Keys, bounds and car names come from the tables, so a new field shows up here by itself; the
// prose and exit codes are fixed text.
std::string SaveTool::Usage() {
  std::string text =
      "usage: ironroad save show [FILE]\n"
      "       ironroad save set [FILE] key=value ...\n"
      "       ironroad save reset [FILE]\n"
      "       ironroad save help\n"
      "\n"
      "show prints the save as JSON, set changes fields and writes the file atomically, reset\n"
      "writes a new player's record. FILE defaults to save.data in the data directory. set and\n"
      "reset refuse while a game plays on that directory (it would write over the change).\n"
      "\n"
      "FILE is the first word after the command, unless that word is key=value (a key's\n"
      "letters, then '=') or a key alone, which is then missing its value. A file whose name\n"
      "looks like either is given as a path: ./coins, ./a=b.\n"
      "\n"
      "Keys:\n";
  std::string cars;
  for (auto n : kCarTypes) cars += (cars.empty() ? "" : ", ") + std::string(n);
  for (const SaveFields::Field& f : SaveFields::kFields) {
    std::string values;
    switch (f.kind) {
      case SaveFields::Kind::count:
        values = "a whole number from " + std::to_string(f.least) + " to " + std::to_string(f.most);
        break;
      case SaveFields::Kind::flag:
        values = "true or false (or 1 or 0)";
        break;
      case SaveFields::Kind::cars:
        values = "car types separated by commas, or nothing for none:\n      " + cars;
        break;
    }
    text += "  " + std::string(f.name) + ": " + values + "\n";
    std::string meaning(f.meaning);
    // A meaning may span several lines, and each gets the same indent. For "a\nb" the first pass
    // takes "a" and moves to 2, the second finds no newline, takes "b" up to size 3 and moves to
    // 4, which ends the loop.
    for (size_t line = 0; line < meaning.size();) {
      const size_t end = std::min(meaning.find('\n', line), meaning.size());
      text += "      " + meaning.substr(line, end - line) + "\n";
      line = end + 1;
    }
  }
  text +=
      "\n"
      "A value outside its bounds in the file is read as the game reads it: brought to the\n"
      "nearest bound, with a line that names the field.\n"
      "\n"
      "Exit codes: 0 done; 1 the file cannot be read (not a regular file, too large or not a\n"
      "save: the reason is printed) or cannot be written; 2 a bad command, key or value\n"
      "(nothing is written); 3 a game is playing on the file's directory (nothing is written).\n";
  return text;
}
