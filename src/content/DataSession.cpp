/*
 * Turns JSON text into checked values, records and tree plans, and gathers the faults it meets so
 * that one pass can report many of them. Read parses a file into a DataValue; ReadTree and Apply
 * then walk it through JsonSource, which field tables ask for typed values. Entity trees are read
 * in two passes, structure first and fields second, because a field may name a path anywhere in
 * the tree. Template names wait in pending_ until ResolveTemplates runs, after the files that may
 * define them are in. DataValue::Apply later writes the checked values into live objects without
 * reporting.
 */
#include "content/DataSession.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "content/ComponentRegistry.h"
#include "content/DataFiles.h"
#include "content/FieldTable.h"
#include "content/ResourceLoader.h"
#include "content/TreePlan.h"
#include "platform/core/Log.h"

using nlohmann::json;

namespace {

// Bounds of a tree, so that no file can make the loader recurse or allocate without end.
constexpr size_t kMaxDepth = 32;
// Counts components and recipes separately, so one entity may hold 32 of either.
constexpr size_t kMaxComponents = 32;
// Also the limit for a list of root entities in ListSize.
constexpr size_t kMaxChildren = 1000;
constexpr size_t kMaxPathLength = 500;
// Counts bytes for template and entity names, but characters where a component's type is read
// through Text.
constexpr size_t kMaxNameLength = 200;

// A number as a person would write it in a message: 0.01, 10, 1000000.
std::string Shown(double v) {
  // Below 1e15 a whole number has at most fifteen digits and fits the buffer with its sign. From
  // there on the short form takes over, and 1e15 shows as 1e+15.
  char buffer[32];
  if (std::fabs(v) < 1e15 && v == std::floor(v))
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
  else
    std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

std::string Range(double min, double max) { return "from " + Shown(min) + " to " + Shown(max); }

// Key("components[0]", "fields") gives "components[0].fields"; at the document root the key stands
// alone, without a leading dot.
std::string Key(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Entity paths of a tree ("" the root, "Turret/Muzzle") with the component types on each.
using Shape = std::map<std::string, std::vector<const std::type_info*>>;

// What the sources of one read have in common, passed down by reference. The pointers that are set
// decide the mode: with a session, faults are reported; with pending, template names wait; with
// shape, child paths are checked against the tree; with binds, work for the finished entity tree
// is collected.
struct Context {
  DataSession* session = nullptr;  // null: silent (the value was checked when read)
  const std::string* file = nullptr;
  bool applying = false;
  Binds* binds = nullptr;
  const Shape* shape = nullptr;
  const ComponentRegistry* registry = nullptr;
  std::vector<DataSession::PendingTemplate>* pending = nullptr;
};

// UTF-8 characters (not bytes) of a text.
size_t Characters(const std::string& text) {
  size_t n = 0;
  // Continuation bytes have the top bits 10 and are skipped, so "é", stored as C3 A9, counts as
  // one.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

bool ReadNumber(const json& v, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  return std::isfinite(out);
}

// A number for a float field: compared in float, as the bounds are written, so
// that 0.1 is not refused by a minimum of 0.1f (a hair above the double 0.1).
bool ReadFloat(const json& v, float& out, float min, float max) {
  double d = 0;
  // The size is checked before the cast, since converting a double beyond the range of float is
  // undefined.
  if (!ReadNumber(v, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  const float f = static_cast<float>(d);
  if (f < min || f > max) return false;
  out = f;
  return true;
}

// Where text first nests more than DataSession::kMaxNesting arrays and objects, or npos.
// Exact for any text the parser takes, so the parser, the copies of a value
// and its destruction never go deeper.
size_t TooDeep(const std::string& text) {
  // Brackets inside strings are text and do not count. The result is the offset of the first
  // bracket that goes too deep, which the caller turns into a line and column.
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > DataSession::kMaxNesting) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string::npos;
}

// One JSON value seen through the FieldSource interface, together with its path for messages. It
// refers to the value and the context without owning them, so it lives on the stack during a read.
// Children get sources of their own with a longer path and the same context.
class JsonSource final : public FieldSource {
 public:
  JsonSource(const json& value, std::string path, Context& context)
      : value_(value), path_(std::move(path)), context_(context) {}

  bool Number(float& out, float min, float max) override {
    if (!ReadFloat(value_, out, min, max)) return Expected("a number " + Range(min, max));
    return true;
  }
  // Accepts a whole number however it is written: 3 and 3.0 both give 3, while 3.5 is refused. The
  // candidate stays in 64 bits until it has passed the limits, so the final cast cannot lose
  // anything.
  bool Integer(int32_t& out, int32_t min, int32_t max) override {
    bool ok = false;
    int64_t i = 0;
    // Asked first because the library counts unsigned values as integers too; one above INT32_MAX
    // is refused here before it could wrap in a signed type.
    if (value_.is_number_unsigned()) {
      uint64_t u = value_.get<uint64_t>();
      ok = u <= static_cast<uint64_t>(INT32_MAX);
      i = ok ? static_cast<int64_t>(u) : 0;
    } else if (value_.is_number_integer()) {
      i = value_.get<int64_t>();
      ok = true;
    } else if (double d = 0; ReadNumber(value_, d) && d == std::floor(d) && std::fabs(d) <= 2147483647.0) {
      i = static_cast<int64_t>(d);
      ok = true;
    }
    if (!ok || i < min || i > max) return Expected("a whole number " + Range(min, max));
    out = static_cast<int32_t>(i);
    return true;
  }
  bool Bool(bool& out) override {
    if (!value_.is_boolean()) return Expected("true or false");
    out = value_.get<bool>();
    return true;
  }
  bool Text(std::string& out, size_t maxLength) override {
    if (!value_.is_string() || Characters(value_.get_ref<const std::string&>()) > maxLength)
      return Expected("a text of at most " + std::to_string(maxLength) + " characters");
    out = value_.get<std::string>();
    return true;
  }
  bool Vector2(Vec2& out, float min, float max) override {
    float c[2];
    if (!Numbers(c, 2, 2, min, max)) return Expected("[x, y] with numbers " + Range(min, max));
    out = Vec2(c[0], c[1]);
    return true;
  }
  bool Vector3(Vec3& out, float min, float max) override {
    float c[3];
    if (!Numbers(c, 3, 3, min, max)) return Expected("[x, y, z] with numbers " + Range(min, max));
    out = Vec3(c[0], c[1], c[2]);
    return true;
  }
  bool Colour(Rgba& out) override {
    // Alpha starts at 1, so [1, 0, 0] is an opaque red.
    float c[4] = {0, 0, 0, 1};
    if (!Numbers(c, 3, 4, 0.0f, 1.0f)) return Expected("[r, g, b] or [r, g, b, a] with channels in 0..1");
    out = Rgba(c[0], c[1], c[2], c[3]);
    return true;
  }
  // Gives the position in names, not the text, so the caller's list must keep that order when it
  // maps back to values. A value that is not a string gets the same message as an unknown name.
  bool Choice(size_t& out, const std::vector<std::string>& names) override {
    if (value_.is_string())
      for (size_t i = 0; i < names.size(); ++i)
        if (value_.get_ref<const std::string&>() == names[i]) {
          out = i;
          return true;
        }
    std::string expected = "one of";
    for (size_t i = 0; i < names.size(); ++i) expected += std::string(i ? ", \"" : " \"") + names[i] + "\"";
    return Expected(expected);
  }
  bool Curve(KeyCurve& out, float min, float max, size_t maxKeys) override {
    std::vector<KeyCurve::Key> keys;
    bool ok = value_.is_array() && value_.size() <= maxKeys;
    for (size_t i = 0; ok && i < value_.size(); ++i) {
      // A key of two numbers keeps both tangents at 0.
      float c[4] = {0, 0, 0, 0};
      const json& k = value_[i];
      // The size is tested before NumbersOf, which writes one float per array element into the
      // four places of c. The limits apply to times and tangents as well as values.
      ok = k.is_array() && (k.size() == 2 || k.size() == 4) && NumbersOf(k, c, min, max);
      keys.push_back({c[0], c[1], c[2], c[3]});
    }
    if (!ok)
      return Expected("at most " + std::to_string(maxKeys) +
                      " keys [time, value] or [time, value, inTangent, outTangent] with numbers " + Range(min, max));
    out = KeyCurve(std::move(keys));
    return true;
  }
  bool TemplateName(const Template*& out) override {
    if (!value_.is_string() || value_.get_ref<const std::string&>().empty() ||
        value_.get_ref<const std::string&>().size() > kMaxNameLength)
      return Expected("the name of a template");
    const std::string& name = value_.get_ref<const std::string&>();
    // The slot is the address of the caller's pointer, so a record being filled must stay where it
    // is until ResolveTemplates has run. A mere check passes no slot, and the name is then just
    // looked up.
    if (context_.pending != nullptr) {
      // Other files may still hold it: checked once every file is in.
      context_.pending->push_back({*context_.file, path_, name, context_.applying ? &out : nullptr});
      return true;
    }
    // Without a pending list the value is applied after loading, so the template is looked up at
    // once and out becomes null if there is none.
    out = ResourceLoader::FindTemplate(name);
    return out != nullptr;
  }
  // A wrong or unknown field is reported and the others are still read. The result is false just
  // when the value is no object, so true does not mean that the fields were right.
  bool Record(const FieldTableBase& table, void* object) override {
    if (!value_.is_object()) return Expected("an object");
    // The templates this record names are counted as many times as it makes them.
    const size_t named = context_.pending != nullptr ? context_.pending->size() : 0;
    std::shared_ptr<void> scratch;
    if (object == nullptr && context_.pending != nullptr && table.countsCopies()) {
      // A check has no object, but the number of copies depends on field values such as a row's
      // count. They are read into a temporary record, which lives until the count has been taken.
      scratch = table.Scratch();
      object = scratch.get();
    }
    for (auto it = value_.begin(); it != value_.end(); ++it) {
      const FieldTableBase::Field* field = table.Find(it.key());
      JsonSource child(it.value(), Key(path_, it.key()), context_);
      if (field == nullptr)
        child.Report("unknown field");
      else
        field->read(child, object);
    }
    if (context_.pending != nullptr && table.countsCopies()) {
      const uint64_t copies = table.Copies(object);
      // Names added since this record began are multiplied, including those of nested records: a
      // count of 4 inside a record that makes 10 copies becomes 40.
      for (size_t i = named; i < context_.pending->size(); ++i) {
        uint64_t& c = (*context_.pending)[i].copies;
        // Stays at UINT64_MAX instead of wrapping round to a small count. A record that makes 0
        // copies brings the count to 0.
        c = copies != 0 && c > UINT64_MAX / copies ? UINT64_MAX : c * copies;
      }
    }
    return true;
  }
  bool List(size_t maxCount, const std::function<void(size_t)>& resize,
            const std::function<void(FieldSource&, size_t)>& read) override {
    if (!value_.is_array() || value_.size() > maxCount)
      return Expected("a list of at most " + std::to_string(maxCount) + " entries");
    // The target gets its full size before the first element is read, so read can write to entry i
    // and the entries do not move meanwhile.
    resize(value_.size());
    for (size_t i = 0; i < value_.size(); ++i) {
      JsonSource element(value_[i], Index(path_, i), context_);
      read(element, i);
    }
    return true;
  }
  // Accepts a path as text and, while a shape is set, checks that the tree has such a child with
  // the wanted component. Finding the entity itself is left for later.
  bool Path(std::string& out, const std::type_info* component) override {
    if (!value_.is_string() || value_.get_ref<const std::string&>().size() > kMaxPathLength)
      return Expected("a child path such as \"Turret/Muzzle\"");
    const std::string& path = value_.get_ref<const std::string&>();
    // A scene path ("/Convoy") names what the scene holds when the tree is made:
    // it is looked up then, not against this file.
    if (context_.shape != nullptr && !path.starts_with('/')) {
      auto it = context_.shape->find(path);
      if (it == context_.shape->end()) {
        Report("no child \"" + path + "\" in this tree");
        return false;
      }
      if (component != nullptr) {
        bool found = false;
        // Compares the type_info objects, not their addresses, as one type may have several. The
        // match is exact: a component registered as a derived type does not answer for its base.
        for (const std::type_info* t : it->second) found = found || *t == *component;
        if (!found) {
          Report("\"" + path + "\" has no " + ComponentName(*component));
          return false;
        }
      }
    }
    out = path;
    return true;
  }
  bool applying() const override { return context_.applying; }
  void Bind(std::function<void(Entity& root)> bind) override {
    // Without a list, as during a check, the work is dropped: there is no entity tree to run it
    // on.
    if (context_.binds != nullptr) context_.binds->push_back(std::move(bind));
  }

  void Report(const std::string& what) {
    if (context_.session == nullptr) return;
    // At the document root the path is empty and the message stands without a prefix.
    context_.session->Fault(*context_.file, path_.empty() ? what : path_ + ": " + what);
  }
  // Returns false in every case, so that a reader can report and fail in one statement.
  bool Expected(const std::string& what) {
    Report("expected " + what);
    return false;
  }

 private:
  std::string ComponentName(const std::type_info& type) const {
    if (context_.registry != nullptr)
      for (const auto& e : context_.registry->entries())
        if (*e.type == type) return e.name;
    // Used when the type is not in the registry or the context has none, so that the message still
    // reads as a sentence.
    return "such component";
  }
  bool Numbers(float* out, size_t minCount, size_t maxCount, float min, float max) const {
    return value_.is_array() && value_.size() >= minCount && value_.size() <= maxCount &&
           NumbersOf(value_, out, min, max);
  }
  // Has no bound of its own: out needs room for as many floats as the array has elements, which
  // callers check beforehand. On failure the earlier elements are already written, so callers pass
  // a local array.
  static bool NumbersOf(const json& array, float* out, float min, float max) {
    for (size_t i = 0; i < array.size(); ++i)
      if (!ReadFloat(array[i], out[i], min, max)) return false;
    return true;
  }

  const json& value_;
  std::string path_;
  Context& context_;
};

// Line and column (from 1) of a byte offset into text.
std::pair<size_t, size_t> LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// The reason of a parser message without its exception tag and position.
std::string Reason(const std::string& what) {
  std::string s = what;
  if (size_t tag = s.find("] "); s.rfind("[json.exception", 0) == 0 && tag != std::string::npos) s = s.substr(tag + 2);
  if (size_t at = s.find("column "); at != std::string::npos)
    if (size_t colon = s.find(": ", at); colon != std::string::npos) s = s.substr(colon + 2);
  return s;
}

// Walks a tree's structure: node fields, components, recipes, children.
class TreeReader {
 public:
  // Node must finish the whole tree before CheckFields runs: the recursion fills shape_ and
  // checks_, and CheckFields then works through them.
  TreeReader(const ComponentRegistry& registry, Context& context,
             std::shared_ptr<const void> document, std::shared_ptr<const std::string> file)
        : registry_(registry), context_(context), document_(std::move(document)), file_(std::move(file)) {}

  // Reads one entity into plan; false when it is left out (not an object, too deep).
  bool Node(const json& j, const std::string& path, const std::string& entityPath, size_t depth, TreePlan& plan) {
    JsonSource self(j, path, context_);
    if (!j.is_object()) return self.Expected("an entity: an object with name, position, components, children …");
    // The root has depth 0, so an entity at depth 32 is still read and one at 33 is left out with
    // everything below it.
    if (depth > kMaxDepth) {
      self.Report("deeper than " + std::to_string(kMaxDepth) + " levels; left out");
      return false;
    }
    self.Record(TreePlan::Fields(), &plan);
    // Siblings with the same name share one entry, so their component types are gathered together
    // under that path.
    auto& types = shape_[entityPath];
    Parts(j, "components", path, plan.components, false);
    // Recipes add nothing to the shape: what they build does not exist yet, and a field cannot
    // name it by a child path.
    for (const TreePlan::Part& part : plan.components) types.push_back(part.entry->type);
    Parts(j, "recipes", path, plan.recipes, true);
    auto it = j.find("children");
    if (it == j.end()) return true;
    const std::string listPath = Key(path, "children");
    // A wrong list costs the children, not the entity, which is kept with its own components.
    if (!it->is_array() || it->size() > kMaxChildren) {
      JsonSource(*it, listPath, context_).Expected("a list of at most " + std::to_string(kMaxChildren) + " entities");
      return true;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      // The child's path is known before it is read, so that its shape lands there.
      TreePlan child;
      // A child without a usable name is found under "Entity" in paths.
      child.name = "Entity";
      if (c.is_object())
        if (auto n = c.find("name"); n != c.end() && n->is_string() && n->get_ref<const std::string&>().size() <= kMaxNameLength)
          child.name = n->get<std::string>();
      // The root's own name is not part of a path: its child "Turret" is "Turret", and the child
      // below that is "Turret/Muzzle".
      std::string childPath = entityPath.empty() ? child.name : entityPath + "/" + child.name;
      // A child that is refused drops out with its subtree, while its siblings are still read. It
      // leaves no entry in the shape, so a field naming it is reported.
      if (Node(c, Index(listPath, i), childPath, depth + 1, child)) plan.children.push_back(std::move(child));
    }
    return true;
  }

  // Checks every part's fields, now that the whole tree (and so every path) is known.
  void CheckFields() {
    context_.shape = &shape_;
    for (const auto& [fields, path, table] : checks_) {
      JsonSource source(*fields, path, context_);
      // The null record makes this a check without an object to write to. The values reach a real
      // component later, when DataValue::Apply reads the same fields again.
      source.Record(*table, nullptr);
    }
    context_.shape = nullptr;
  }

 private:
  // Reads the component or recipe list of one entity into out. A faulty part is left out and the
  // rest are kept, so the indexes in out may differ from those in the file; messages use the
  // file's.
  void Parts(const json& j, const char* key, const std::string& path, std::vector<TreePlan::Part>& out, bool recipes) {
    auto it = j.find(key);
    if (it == j.end()) return;
    std::string listPath = Key(path, key);
    if (!it->is_array() || it->size() > kMaxComponents) {
      JsonSource(*it, listPath, context_).Expected("a list of at most " + std::to_string(kMaxComponents) + " entries");
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      std::string at = Index(listPath, i);
      JsonSource self(c, at, context_);
      if (!c.is_object()) {
        self.Expected("an object with \"type\" and \"fields\"");
        continue;
      }
      const ComponentRegistry::Entry* entry = nullptr;
      const json* fields = nullptr;
      // The keys come sorted, "fields" before "type", so both are merely collected here and put
      // together after the loop.
      for (auto f = c.begin(); f != c.end(); ++f) {
        JsonSource field(f.value(), Key(at, f.key()), context_);
        if (f.key() == "type") {
          std::string name;
          if (!field.Text(name, kMaxNameLength)) continue;
          entry = registry_.Find(name);
          // Behaviours and recipes share one registry, and an entry has either add or build. A
          // recipe listed among the components therefore counts as unknown, and the other way
          // round.
          bool fits = entry != nullptr && (recipes ? static_cast<bool>(entry->build) : static_cast<bool>(entry->add));
          if (!fits) {
            field.Report(std::string(recipes ? "unknown recipe \"" : "unknown component \"") + name + "\"; left out");
            entry = nullptr;
          }
        } else if (f.key() == "fields") {
          if (f.value().is_object())
            fields = &f.value();
          else
            field.Expected("an object");
        } else {
          field.Report("unknown field");
        }
      }
      if (entry == nullptr) {
        // A type that is present but wrong has been reported above; this covers a missing one.
        if (c.find("type") == c.end()) self.Report("no \"type\"; left out");
        continue;
      }
      TreePlan::Part part;
      part.entry = entry;
      if (fields != nullptr) {
        part.fields = Value(*fields);
        // The check keeps plain pointers: the fields belong to the document held by this reader,
        // and the table to the registry entry.
        checks_.push_back({fields, Key(at, "fields"), entry->fields.get()});
      }
      out.push_back(std::move(part));
    }
  }

  // The value shares ownership of the document, so its pointer into the JSON stays valid for as
  // long as a plan holds it.
  DataValue Value(const json& j) { return DataValue(document_, file_, &j); }

  Shape shape_;
  struct Check {
    const json* fields;
    std::string path;
    const FieldTableBase* table;
  };
  const ComponentRegistry& registry_;
  Context& context_;
  std::shared_ptr<const void> document_;
  std::shared_ptr<const std::string> file_;
  std::vector<Check> checks_;
};

}  // namespace

void DataValue::Apply(const FieldTableBase& table, void* record, Binds& binds) const {
  // A part without "fields" has an empty value, and its record keeps its defaults.
  if (value_ == nullptr) return;
  Context context;
  context.file = file_.get();
  context.applying = true;
  context.binds = &binds;
  // Session and pending stay null here, so nothing is reported and template names are looked up
  // directly. This must therefore run once the templates are loaded. Work that needs the entity
  // tree goes into binds for the caller to run with the root.
  JsonSource(*static_cast<const json*>(value_), "", context).Record(table, record);
}

// Logs the fault and marks the file, and does not stop the read, so several mistakes in a file
// come to light together.
void DataSession::Fault(const std::string& file, const std::string& message) {
  Log::Error(file + ": " + message);
  faulty_.insert(file);
}

DataSession::ReadResult DataSession::Read(const DataFiles& files, const std::string& relative,
                                          const std::string& shownName, DataValue& out) {
  std::string text;
  std::string why;
  switch (files.Read(relative, kMaxFileBytes, text, why)) {
    case DataFiles::Found::missing:
      // Not a fault in itself: the caller knows whether the file is needed.
      return ReadResult::missing;
    case DataFiles::Found::unusable:
      Fault(shownName, "cannot be read (" + why + ")");
      return ReadResult::failed;
    case DataFiles::Found::text:
      break;
  }

  // Comes before the parse, because measuring the depth needs no recursion.
  if (size_t at = TooDeep(text); at != std::string::npos) {
    auto [line, column] = LineAndColumn(text, at);
    Fault(shownName, "line " + std::to_string(line) + ", column " + std::to_string(column) + ": nesting deeper than " +
                         std::to_string(kMaxNesting) + " levels");
    return ReadResult::failed;
  }
  auto doc = std::make_shared<json>();
  try {
    *doc = json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1 and uses 0 for no position, so byte 1 becomes offset 0 and 0
    // stays at the start of the text.
    auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
    Fault(shownName, "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + Reason(e.what()));
    return ReadResult::failed;
  } catch (const std::exception& e) {
    // Other exceptions carry no byte position. A number too large for a double, such as 1e999,
    // ends up here.
    Fault(shownName, Reason(e.what()));
    return ReadResult::failed;
  }
  // Keys are looked up directly in the root, so a list or a bare value cannot serve as a file.
  if (!doc->is_object()) {
    Fault(shownName, "expected a JSON object");
    return ReadResult::failed;
  }
  out.file_ = std::make_shared<const std::string>(shownName);
  // Taken before the move below, which leaves doc empty. out.document_ then keeps the JSON alive
  // for this pointer.
  out.value_ = doc.get();
  out.document_ = std::move(doc);
  return ReadResult::ok;
}

// Unlike DataValue::Apply, this reports faults and leaves template names pending. With a null
// record it just checks. A record that is given must not move before ResolveTemplates, since the
// pending slots point into it.
void DataSession::Apply(const DataValue& value, const FieldTableBase& table, void* record) {
  if (value.empty()) return;
  Context context;
  context.session = this;
  context.file = value.file_.get();
  context.applying = record != nullptr;
  context.pending = &pending_;
  JsonSource(*static_cast<const json*>(value.value_), "", context).Record(table, record);
}

std::shared_ptr<TreePlan> DataSession::ReadTreeAt(const DataValue& value, const std::string& key, size_t index,
                                                  const ComponentRegistry& registry) {
  if (value.empty()) return nullptr;
  const json& doc = *static_cast<const json*>(value.value_);
  const json* node = &doc;
  std::string path;
  if (!key.empty()) {
    auto it = doc.find(key);
    // Gives null without a fault: ListSize is the one that reports a list of the wrong form.
    if (it == doc.end() || !it->is_array() || index >= it->size()) return nullptr;
    node = &(*it)[index];
    path = Index(key, index);
  }
  Context context;
  context.session = this;
  context.file = value.file_.get();
  context.registry = &registry;
  context.pending = &pending_;
  auto plan = std::make_shared<TreePlan>();
  TreeReader reader(registry, context, value.document_, value.file_);
  // Null means that the entity itself could not be read. Faults in its fields, parts or children
  // still give a plan, and the file is marked as faulty.
  if (!reader.Node(*node, path, "", 0, *plan)) return nullptr;
  reader.CheckFields();
  return plan;
}

std::shared_ptr<TreePlan> DataSession::ReadTree(const DataValue& value, const ComponentRegistry& registry) {
  // The empty key stands for the document root, so the index is not used.
  return ReadTreeAt(value, "", 0, registry);
}

size_t DataSession::ListSize(const DataValue& value, const std::string& key) {
  if (value.empty()) return 0;
  const json& doc = *static_cast<const json*>(value.value_);
  auto it = doc.find(key);
  // A missing list counts as empty. A wrong one is reported and also gives 0, so a loop over the
  // size does nothing in either case.
  if (it == doc.end()) return 0;
  if (!it->is_array() || it->size() > kMaxChildren) {
    Fault(value.file(), key + ": expected a list of at most " + std::to_string(kMaxChildren) + " entities");
    return 0;
  }
  return it->size();
}

void DataSession::ForgetTemplates(const std::function<bool(const std::string& name)>& leftOut) {
  // Has to run before ResolveTemplates, which would report these names as missing. Their slots
  // keep the value they had.
  std::erase_if(pending_, [&](const PendingTemplate& p) { return leftOut(p.name); });
}

// Call it when the files that may define templates have been read. A name that is not found marks
// the file that used it, not the one that should define it, and its slot is left as it was.
void DataSession::ResolveTemplates(const std::function<const Template*(const std::string& name)>& find) {
  for (const PendingTemplate& p : pending_) {
    const Template* t = find(p.name);
    if (t == nullptr)
      Fault(p.file, p.path + ": no template named \"" + p.name + "\"");
    else if (p.slot != nullptr)
      *p.slot = t;
  }
  // The slots are plain pointers into records, so they are forgotten once filled and a later call
  // cannot write through them again.
  pending_.clear();
}
