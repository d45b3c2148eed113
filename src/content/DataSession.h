#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ComponentRegistry;
class DataFiles;
class Entity;
class FieldTableBase;
struct Template;
struct TreePlan;

using Binds = std::vector<std::function<void(Entity& root)>>;

// A value of a data file that has been read, kept alive with its file. Template
// fields stay in this form and are applied again (silently: they were checked
// when the file was read) each time the template is built.
class DataValue {
 public:
  DataValue() = default;
  // The reader's own: a value inside a parsed document it keeps alive.
  DataValue(std::shared_ptr<const void> document, std::shared_ptr<const std::string> file, const void* value)
      : document_(std::move(document)), file_(std::move(file)), value_(value) {}
  bool empty() const { return value_ == nullptr; }
  const std::string& file() const { return *file_; }
  // Fills record from the value; references to the tree are added to binds.
  void Apply(const FieldTableBase& table, void* record, Binds& binds) const;

 private:
  friend class DataSession;
  std::shared_ptr<const void> document_;
  std::shared_ptr<const std::string> file_;
  const void* value_ = nullptr;
};

// One pass over the game's data files. Every fault is logged as one error line
// that names the file, the field path and what was expected
// ("resources/SettingsData.json: otherSettings.fadeTime: expected a number from
// 0.01 to 10"); the field keeps its default and reading goes on. Nothing read
// here throws.
class DataSession {
 public:
  // Larger files are refused rather than read.
  static constexpr uintmax_t kMaxFileBytes = uintmax_t{4} << 20;

  struct PendingTemplate {
    std::string file;
    std::string path;
    std::string name;
    const Template** slot = nullptr;  // null when the value was only checked
    // Entities made from the template each time the tree that names it is built
    // (a row of 12 makes 12), as the field tables count them.
    uint64_t copies = 1;
  };

  enum class ReadResult { ok, missing, failed };
  // Arrays and objects nest at most this deep in a file.
  static constexpr size_t kMaxNesting = 64;

  // Reads the file at `relative` among `files`, holding one JSON object, into
  // out. A missing file is only reported as missing; anything else that keeps it
  // from being used (a directory, no permission, too large, a syntax error or
  // nesting deeper than kMaxNesting, with its line and column) is logged as a
  // fault of shownName.
  ReadResult Read(const DataFiles& files, const std::string& relative, const std::string& shownName, DataValue& out);
  // Applies a table to the top-level object of a file, reporting every fault.
  void Apply(const DataValue& value, const FieldTableBase& table, void* record);
  // The entity tree of a template or level file: its node fields, components
  // (checked against their tables, and references against the tree), recipes and
  // children. Unknown components are reported and left out; null when the value
  // is not an entity at all.
  std::shared_ptr<TreePlan> ReadTree(const DataValue& value, const ComponentRegistry& registry);
  // A tree held in one field of a file (a scene's entity list entry).
  std::shared_ptr<TreePlan> ReadTreeAt(const DataValue& value, const std::string& key, size_t index,
                                       const ComponentRegistry& registry);
  size_t ListSize(const DataValue& value, const std::string& key);

  // Template names met while reading are checked once every file is in: each
  // one missing is a fault; found ones are written where the field asked.
  void ResolveTemplates(const std::function<const Template*(const std::string& name)>& find);

  // Forgets the names met so far that were left out on purpose (and said so):
  // what names them gets nothing, without a fault of its own.
  void ForgetTemplates(const std::function<bool(const std::string& name)>& leftOut);

  // The template names met so far and not yet resolved.
  const std::vector<PendingTemplate>& pending() const { return pending_; }

  void Fault(const std::string& file, const std::string& message);
  bool IsFaulty(const std::string& file) const { return faulty_.count(file) != 0; }
  int faultyFiles() const { return static_cast<int>(faulty_.size()); }


 private:
  std::set<std::string> faulty_;
  std::vector<PendingTemplate> pending_;
};
