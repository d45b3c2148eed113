/*
 * Turns a Graph into the bytes of one message. Emitter writes the header and then drains a queue
 * that starts with the root: each object taken from it is written whole, nested objects go inside
 * their holder's record, and other objects are referred to by id and queued. Maps from object
 * addresses, string texts, library names and layouts to ids let repeats come out as references.
 * The map keys and the queue point into the graph, which must stay unchanged during a write.
 */
#include "platform/nrbf/NrbfWriter.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/nrbf/FlatMap.h"
#include "platform/nrbf/RecordType.h"

namespace nrbf {

namespace {

// The same cap the reader puts on rank; raising it here alone would produce arrays the reader
// refuses.
constexpr std::int32_t kMaxRank = 32;

// An enum field may hold a value outside its enumerators, so the shape is checked before it goes
// out as a byte.
bool isValidShape(ArrayObject::Shape shape) {
  return static_cast<std::uint8_t>(shape) <= static_cast<std::uint8_t>(ArrayObject::Shape::RectangularOffset);
}

// Where the library of a value's own type comes from: a class's layout, or the element type
// of an array of user classes.
std::string_view libraryOf(const Value& value) {
  if (const ClassObject* object = value.asClass()) {
    // An object without a layout gives no library here; writeClass refuses it when its turn comes.
    return object->layout ? std::string_view(object->layout->libraryName) : std::string_view();
  }
  if (const ArrayObject* array = value.asArray()) {
    // Only elements typed as Class carry a library. Other arrays give an empty name, which
    // ensureLibrary passes over.
    if (array->elementType.binaryType == BinaryType::Class) return array->elementType.libraryName;
  }
  return {};
}

// An object that has an id and still waits for its own record.
struct Pending {
  // Type-erased so that classes and arrays share one queue; isArray decides the cast back in
  // writeMessage.
  const void* object;
  bool isArray;
  std::int32_t id;
};

// A layout already written in full, the id of the object whose record carries it, and the
// previous one written under the same class name.
struct WrittenLayout {
  // Borrowed from the graph being written, so an entry means nothing for the next message.
  const ClassLayout* layout;
  std::int32_t objectId;
  // An index and not a pointer, because the list may move as it grows. kNone ends the chain.
  std::size_t next;
};

}  // namespace

// What one message's writing builds up, kept by a writer object for the next message.
struct NrbfWriter::Lists {
  std::vector<std::uint8_t> out;
  std::vector<Pending> pending;
  std::vector<WrittenLayout> written;
};

namespace {

class Emitter {
 public:
  // Writes into the lists, emptied first.
  explicit Emitter(NrbfWriter::Lists& lists)
      : out_(lists.out), pending_(lists.pending), written_(lists.written) {
    // Clearing leaves the vectors' capacity in place, so a reused writer need not allocate them
    // again for a message of similar size. The maps belong to the Emitter and start empty each
    // time.
    out_.clear();
    pending_.clear();
    written_.clear();
  }

  // False when the graph cannot be written; error() says why.
  bool run(const Graph& graph) { return writeMessage(graph); }
  // Meaningful only after run() has returned false; callers move from it.
  Error& error() { return error_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  bool fail(std::string message) {
    // The offset counts the bytes written before the failure, so it is a place in the output and
    // not in the graph.
    error_ = Error{std::move(message), out_.size()};
    return false;
  }

  // ---- bytes -------------------------------------------------------------------------------

  void put8(std::uint8_t value) { out_.push_back(value); }
  void putRecord(RecordType type) { put8(static_cast<std::uint8_t>(type)); }

  void putLittleEndian(std::uint64_t value, std::size_t count) {
    // Room for the widest value, so count may not exceed 8. A value of 300 with a count of 4 gives
    // 2C 01 00 00.
    std::uint8_t bytes[8];
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    out_.insert(out_.end(), bytes, bytes + count);
  }

  void put32(std::int32_t value) { putLittleEndian(static_cast<std::uint32_t>(value), 4); }

  bool putString(std::string_view text) {
    // The limit matches the 31 bits the reader accepts in a length prefix, and it makes the
    // narrowing below exact.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      return fail("a string of " + std::to_string(text.size()) + " bytes is too long to write");
    }
    auto length = static_cast<std::uint32_t>(text.size());
    // Low seven bits first, with the top bit set while more follow. For 300, 300 | 0x80 cut to a
    // byte is AC, and 300 >> 7 = 2 is the last byte. A length of 0 is the single byte 00.
    while (length >= 0x80) {
      put8(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    put8(static_cast<std::uint8_t>(length));
    out_.insert(out_.end(), text.begin(), text.end());
    return true;
  }

  bool putPrimitiveType(PrimitiveType type) {
    if (!isPrimitiveTypeCode(static_cast<std::uint8_t>(type))) return fail("bad primitive type");
    put8(static_cast<std::uint8_t>(type));
    return true;
  }

  // A primitive without a record around it.
  bool putPrimitive(const Value& value) {
    // The value must be a primitive, as the result is dereferenced unchecked. Callers have tested
    // its kind or compared its type first.
    const PrimitiveType type = *value.primitiveType();
    switch (type) {
      case PrimitiveType::Boolean:
        // Any non-zero bits are written as 1, so true has one form in the output.
        put8(value.bits() != 0 ? 1 : 0);
        return true;
      case PrimitiveType::Decimal:
        return putString(value.asDecimal() ? std::string_view(*value.asDecimal()) : std::string_view());
      case PrimitiveType::Char: {
        const auto code = static_cast<std::uint32_t>(value.bits());
        // A lone surrogate has no UTF-8 form, and a code above 0xFFFF does not fit one .NET char.
        // The reader refuses both.
        if (code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) {
          return fail("a Char value is not a character on its own");
        }
        if (code < 0x80) {
          put8(static_cast<std::uint8_t>(code));
        } else if (code < 0x800) {
          put8(static_cast<std::uint8_t>(0xC0 | (code >> 6)));
          put8(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
        } else {
          // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
          put8(static_cast<std::uint8_t>(0xE0 | (code >> 12)));
          put8(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
          put8(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
        }
        return true;
      }
      default: {
        const std::size_t size = fixedSize(type);
        // A size of zero means the type has no fixed width and no case of its own above.
        if (size == 0) return fail("bad primitive type");
        putLittleEndian(value.bits(), size);
        return true;
      }
    }
  }

  // ---- ids and libraries ---------------------------------------------------------------------

  bool takeId(std::int32_t& out) {
    // Stopping at the maximum keeps the increment from overflowing. Objects, strings and libraries
    // draw from this one counter, so no two share a number, and a negated id is unique as well.
    if (nextId_ == std::numeric_limits<std::int32_t>::max()) return fail("too many objects for 31-bit ids");
    out = nextId_++;
    return true;
  }

  bool ensureLibrary(std::string_view name) {
    // Most calls ask for the library asked for last; skip hashing its long name again.
    if (name.empty() || name == lastLibrary_) return true;
    // A new name enters the map with 0 and receives its id through slot.
    auto [slot, isNew] = libraryIds_.emplace(name, 0);
    if (isNew && !takeId(*slot)) return false;
    lastLibrary_ = name;
    lastLibraryId_ = *slot;
    if (!isNew) return true;
    // This is a whole record, so it may not land among another record's fields. Callers declare
    // libraries before the first byte of the record that needs them; inside a class or array that
    // point is where a value is due, and the reader accepts a library there.
    putRecord(RecordType::BinaryLibrary);
    put32(*slot);
    return putString(name);
  }

  // The id of a library ensured before.
  std::optional<std::int32_t> libraryId(std::string_view name) {
    // Callers pass non-empty names: system classes skip the call, and checkTypeInfo has refused a
    // Class type without a library.
    if (name == lastLibrary_) return lastLibraryId_;
    const std::int32_t* id = libraryIds_.find(name);
    if (!id) return std::nullopt;
    return *id;
  }

  // `owner` and `member` name the type in a message; they are only joined on failure.
  bool checkTypeInfo(const TypeInfo& info, std::string_view owner, std::string_view member = {}) {
    auto where = [&] {
      return member.empty() ? std::string(owner) : "member " + std::string(member) + " of " + std::string(owner);
    };
    switch (info.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (!isPrimitiveTypeCode(static_cast<std::uint8_t>(info.primitiveType))) {
          return fail(where() + " has a bad primitive type");
        }
        return true;
      case BinaryType::Class:
        // putTypeDetail needs a library id for this kind and ensureLibrary passes over empty
        // names, so the gap has to be caught here.
        if (info.libraryName.empty()) return fail(where() + " is a Class type without a library");
        return true;
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::SystemClass:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
        return true;
    }
    return fail(where() + " has a bad member type");
  }

  // The extra data of a type; its library was declared by the caller.
  bool putTypeDetail(const TypeInfo& info) {
    switch (info.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return putPrimitiveType(info.primitiveType);
      case BinaryType::SystemClass:
        return putString(info.className);
      case BinaryType::Class: {
        if (!putString(info.className)) return false;
        // The id is looked up and not created, because declaring a library now would put its
        // record in the middle of this one.
        const std::optional<std::int32_t> library = libraryId(info.libraryName);
        if (!library) return fail("library " + info.libraryName + " was not declared");
        put32(*library);
        return true;
      }
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
        return true;
    }
    return true;
  }

  // ---- values --------------------------------------------------------------------------------

  // The record for a value in a slot that is not typed as a primitive. `depth` is that of the
  // record holding the slot.
  bool writeValue(const Value& value, std::size_t depth) {
    switch (value.kind()) {
      case Value::Kind::Null:
        putRecord(RecordType::ObjectNull);
        return true;
      case Value::Kind::Primitive:
        putRecord(RecordType::MemberPrimitiveTyped);
        return putPrimitiveType(*value.primitiveType()) && putPrimitive(value);
      case Value::Kind::String: {
        const std::string& text = *value.asString();
        // Strings are matched by text and not by object, so two equal strings in the graph come
        // out as one record and one reference.
        if (const std::int32_t* known = stringIds_.find(text)) {
          putRecord(RecordType::MemberReference);
          put32(*known);
          return true;
        }
        std::int32_t id = 0;
        if (!takeId(id)) return false;
        stringIds_.emplace(text, id);
        putRecord(RecordType::BinaryObjectString);
        put32(id);
        return putString(text);
      }
      case Value::Kind::Class:
      case Value::Kind::Array:
        break;
    }
    const ClassObject* object = value.asClass();
    const ArrayObject* array = value.asArray();
    // An object's address is its identity: two equal but separate objects stay separate, while one
    // reached twice is written once.
    const void* target = object ? static_cast<const void*>(object) : static_cast<const void*>(array);
    if (const std::int32_t* known = objectIds_.find(target)) {
      putRecord(RecordType::MemberReference);
      put32(*known);
      return true;
    }
    std::int32_t id = 0;
    if (!takeId(id)) return false;
    const bool nested = object ? object->isNested : array->isNested;
    // A nested object goes inside the current record under a negated id, say 7 becoming -7. At the
    // depth limit it is queued like any other object, which bounds the recursion and still keeps
    // it in the message.
    if (nested && depth < NrbfWriter::kMaxNesting) {
      id = -id;
      // Entered before the contents are written, so a reference from inside back to this object is
      // found and the recursion ends.
      objectIds_.emplace(target, id);
      return object ? writeClass(*object, id, depth + 1) : writeArray(*array, id, depth + 1);
    }
    objectIds_.emplace(target, id);
    // The reference goes out now and the record later, which the reader handles with a fixup. As
    // the id is in the map already, further references do not queue the object again.
    pending_.push_back(Pending{target, array != nullptr, id});
    putRecord(RecordType::MemberReference);
    put32(id);
    return true;
  }

  bool writeClass(const ClassObject& object, std::int32_t id, std::size_t depth) {
    if (!object.layout) return fail("a class object has no layout");
    const ClassLayout& layout = *object.layout;
    // The reader takes the number of values from the layout, so a mismatch would shift everything
    // after it.
    if (object.values.size() != layout.members.size()) {
      return fail("class " + layout.name + " has " + std::to_string(object.values.size()) +
                  " values for " + std::to_string(layout.members.size()) + " members");
    }
    // Libraries first: the class's own, then what each member needs, member by member. A
    // layout written before has had its member types checked and their libraries declared.
    std::size_t* newest = nullptr;
    // newest points into layoutsByName_. It has to be used up by rememberLayout() before any
    // member value is written, as nested objects look up layouts of their own.
    const std::optional<std::int32_t> metadataId = writtenLayout(layout, newest);
    if (!ensureLibrary(layout.libraryName)) return false;
    for (std::size_t i = 0; i < layout.members.size(); ++i) {
      if (!ensureLibrary(libraryOf(object.values[i]))) return false;
      if (layout.hasMemberTypes && !metadataId) {
        const TypeInfo& type = layout.members[i].type;
        if (!checkTypeInfo(type, layout.name, layout.members[i].name)) return false;
        if (type.binaryType == BinaryType::Class && !ensureLibrary(type.libraryName)) return false;
      }
    }

    // A repeated layout shrinks to two ids; names, types and library come from the record that
    // metadataId refers to.
    if (metadataId) {
      putRecord(RecordType::ClassWithId);
      put32(id);
      put32(*metadataId);
    } else {
      // No library means a system class, whose record kinds have no library id.
      const bool system = layout.libraryName.empty();
      if (layout.hasMemberTypes) {
        putRecord(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
      } else {
        putRecord(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
      }
      put32(id);
      if (!putString(layout.name)) return false;
      if (layout.members.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return fail("class " + layout.name + " has too many members");
      }
      put32(static_cast<std::int32_t>(layout.members.size()));
      for (const auto& member : layout.members) {
        if (!putString(member.name)) return false;
      }
      if (layout.hasMemberTypes) {
        // All the type bytes come first and the details after them, which is the order the
        // reader's two loops expect.
        for (const auto& member : layout.members) put8(static_cast<std::uint8_t>(member.type.binaryType));
        for (const auto& member : layout.members) {
          if (!putTypeDetail(member.type)) return false;
        }
      }
      // The lookup succeeds because ensureLibrary() above has accepted this same non-empty name.
      if (!system) put32(*libraryId(layout.libraryName));
      // Done before the member values, so that an object of the same class among them can already
      // use ClassWithId.
      rememberLayout(layout, id, newest);
    }

    for (std::size_t i = 0; i < layout.members.size(); ++i) {
      const Value& value = object.values[i];
      const TypeInfo& type = layout.members[i].type;
      if (layout.hasMemberTypes && type.binaryType == BinaryType::Primitive) {
        // A primitive member is written bare, with no type byte, so a value of another type would
        // be read back wrongly. A value with no primitive type at all also compares unequal.
        if (value.primitiveType() != type.primitiveType) {
          return fail("member " + layout.members[i].name + " of " + layout.name + " is declared " +
                      primitiveTypeName(type.primitiveType) + " but holds " + value.describe());
        }
        if (!putPrimitive(value)) return false;
      } else if (!writeValue(value, depth)) {
        return false;
      }
    }
    return true;
  }

  // The id of an earlier record carrying an equal layout, for ClassWithId. When there is
  // none, `newest` is left at the by-name entry that rememberLayout() updates; it stays good
  // as long as no other layout is looked up in between.
  std::optional<std::int32_t> writtenLayout(const ClassLayout& layout, std::size_t*& newest) {
    newest = nullptr;
    // The cheap test comes first: the same layout address. Only then are the layouts written under
    // the same name compared in full.
    if (const std::int32_t* same = layoutIds_.find(&layout)) return *same;
    // Adds the name with an empty chain if it is new, and yields the existing head otherwise.
    std::size_t* head = layoutsByName_.emplace(layout.name, kNone).first;
    for (std::size_t i = *head; i != kNone; i = written_[i].next) {
      if (*written_[i].layout == layout) {
        // Remembers this address too, so the next object sharing the layout skips the comparison.
        layoutIds_.emplace(&layout, written_[i].objectId);
        return written_[i].objectId;
      }
    }
    newest = head;
    return std::nullopt;
  }

  // Call only after writtenLayout() found nothing, since newest is dereferenced. The new entry
  // links to the old head and becomes the head: with entry 0 under a name and entry 3 added,
  // written_[3].next is 0 and the map holds 3.
  void rememberLayout(const ClassLayout& layout, std::int32_t objectId, std::size_t* newest) {
    layoutIds_.emplace(&layout, objectId);
    written_.push_back(WrittenLayout{&layout, objectId, *newest});
    *newest = written_.size() - 1;
  }

  // Writes the waiting run in the shortest record for its length and zeroes the caller's counter.
  // One null takes one byte, 2 to 255 take two, and 256 or more take five.
  void putNulls(std::size_t& count) {
    if (count == 0) return;
    if (count == 1) {
      putRecord(RecordType::ObjectNull);
    } else if (count < 256) {
      putRecord(RecordType::ObjectNullMultiple256);
      put8(static_cast<std::uint8_t>(count));
    } else {
      putRecord(RecordType::ObjectNullMultiple);
      put32(static_cast<std::int32_t>(count));
    }
    count = 0;
  }

  bool writeArray(const ArrayObject& array, std::int32_t id, std::size_t depth) {
    if (!isValidShape(array.shape)) return fail("an array has a bad shape");
    const std::size_t rank = array.lengths.size();
    const bool rectangular = array.shape == ArrayObject::Shape::Rectangular ||
                             array.shape == ArrayObject::Shape::RectangularOffset;
    if (rank < 1 || rank > static_cast<std::size_t>(kMaxRank) || (!rectangular && rank != 1)) {
      return fail("an array has " + std::to_string(rank) + " dimensions, which its shape does not allow");
    }
    const std::size_t bounds = ArrayObject::hasLowerBounds(array.shape) ? rank : 0;
    // A shape without lower bounds must have an empty list, because the loop further down writes
    // whatever the list holds.
    if (array.lowerBounds.size() != bounds) {
      return fail("an array has " + std::to_string(array.lowerBounds.size()) + " lower bounds for " +
                  std::to_string(bounds));
    }
    // Multiply the lengths, stopping as soon as the product passes the element count.
    std::size_t count = 1;
    // One zero length empties the whole array, whatever the other lengths are. Settling that first
    // also keeps zero out of the division below.
    bool empty = false;
    for (std::int32_t length : array.lengths) {
      if (length < 0) return fail("an array has a negative length");
      empty = empty || length == 0;
    }
    for (std::int32_t length : array.lengths) {
      if (empty) {
        count = 0;
        break;
      }
      const auto factor = static_cast<std::size_t>(length);
      // Dividing avoids overflow. Lengths 3 and 4 with 12 elements pass, as 3 is no more than 12 /
      // 4. With 11 elements, 3 > 11 / 4 = 2, and count becomes 12, a value sure to differ from the
      // size.
      if (count > array.elements.size() / factor) {
        count = array.elements.size() + 1;
        break;
      }
      count *= factor;
    }
    if (count != array.elements.size()) {
      return fail("an array's lengths call for " + std::to_string(count) + " elements but it has " +
                  std::to_string(array.elements.size()));
    }
    const TypeInfo& element = array.elementType;
    if (!checkTypeInfo(element, "an array's element type")) return false;
    if (element.binaryType == BinaryType::Class && !ensureLibrary(element.libraryName)) return false;

    // Three element kinds have a short record with an id and a length, to which the primitive one
    // adds its type. Any other kind or shape needs BinaryArray, which spells out shape, rank,
    // lengths, bounds and type.
    const bool single = array.shape == ArrayObject::Shape::Single;
    if (single && element.binaryType == BinaryType::Primitive) {
      putRecord(RecordType::ArraySinglePrimitive);
      put32(id);
      put32(array.lengths[0]);
      if (!putPrimitiveType(element.primitiveType)) return false;
    } else if (single && element.binaryType == BinaryType::String) {
      putRecord(RecordType::ArraySingleString);
      put32(id);
      put32(array.lengths[0]);
    } else if (single && element.binaryType == BinaryType::Object) {
      putRecord(RecordType::ArraySingleObject);
      put32(id);
      put32(array.lengths[0]);
    } else {
      putRecord(RecordType::BinaryArray);
      put32(id);
      put8(static_cast<std::uint8_t>(array.shape));
      put32(static_cast<std::int32_t>(rank));
      for (std::int32_t length : array.lengths) put32(length);
      for (std::int32_t bound : array.lowerBounds) put32(bound);
      put8(static_cast<std::uint8_t>(element.binaryType));
      if (!putTypeDetail(element)) return false;
    }

    if (element.binaryType == BinaryType::Primitive) {
      for (const Value& value : array.elements) {
        // Elements carry no type of their own, so each must match the declared one. The check runs
        // as they are written, so a failure can come after part of the array is already in out_.
        if (value.primitiveType() != element.primitiveType) {
          return fail(std::string("an array of ") + primitiveTypeName(element.primitiveType) + " holds " +
                      value.describe());
        }
        if (!putPrimitive(value)) return false;
      }
      return true;
    }
    std::size_t nulls = 0;
    for (const Value& value : array.elements) {
      // Nulls are only counted here, and written when another value or the end of the array stops
      // the run.
      if (value.isNull()) {
        ++nulls;
        continue;
      }
      // Flushed first to keep the elements in order; with no nulls waiting it writes nothing.
      putNulls(nulls);
      if (!writeValue(value, depth)) return false;
    }
    // A run that reaches the end has no value after it to flush it.
    putNulls(nulls);
    return true;
  }

  // ---- the message -----------------------------------------------------------------------

  bool writeMessage(const Graph& graph) {
    const Value& root = graph.root;
    // The header names the root by id, and a null or a bare primitive has none.
    if (root.kind() != Value::Kind::Class && root.kind() != Value::Kind::Array &&
        root.kind() != Value::Kind::String) {
      return fail("the root must be a class instance, an array or a string, not " + root.describe());
    }
    std::int32_t rootId = 0;
    // First use of the counter, so the root gets id 1.
    if (!takeId(rootId)) return false;
    pending_.reserve(16);
    written_.reserve(8);
    putRecord(RecordType::SerializationHeader);
    put32(rootId);
    put32(-1);  // no remoting headers
    put32(1);
    put32(0);

    // A string root is written at once, as it refers to nothing else. pending_ stays empty and the
    // loop below does not run.
    if (const std::string* text = root.asString()) {
      stringIds_.emplace(*text, rootId);
      putRecord(RecordType::BinaryObjectString);
      put32(rootId);
      if (!putString(*text)) return false;
    } else {
      const ArrayObject* array = root.asArray();
      const void* target = array ? static_cast<const void*>(array) : static_cast<const void*>(root.asClass());
      // Entered before any object is written, so one that points back at the root gets a reference
      // instead of a second record.
      objectIds_.emplace(target, rootId);
      pending_.push_back(Pending{target, array != nullptr, rootId});
    }

    // Objects with records of their own, in the order they were first referred to.
    for (std::size_t next = 0; next < pending_.size(); ++next) {
      // Copied, because writing the object may add to pending_ and move its storage. Such
      // additions also extend the loop, which ends when no written object has led to a new one.
      const Pending pending = pending_[next];
      // Depth restarts at 0 for each queued object, so those set aside at the depth limit can hold
      // nested records again.
      const bool ok = pending.isArray
                          ? writeArray(*static_cast<const ArrayObject*>(pending.object), pending.id, 0)
                          : writeClass(*static_cast<const ClassObject*>(pending.object), pending.id, 0);
      if (!ok) return false;
    }
    putRecord(RecordType::MessageEnd);
    return true;
  }

  std::vector<std::uint8_t>& out_;
  std::vector<Pending>& pending_;
  std::vector<WrittenLayout>& written_;
  Error error_;
  // Starts at 1 because the reader refuses object id 0.
  std::int32_t nextId_ = 1;
  FlatMap<const void*, std::int32_t> objectIds_;
  FlatMap<std::string_view, std::int32_t> stringIds_;
  FlatMap<std::string_view, std::int32_t, 4> libraryIds_;
  std::string_view lastLibrary_;
  std::int32_t lastLibraryId_ = 0;
  FlatMap<const ClassLayout*, std::int32_t> layoutIds_;
  FlatMap<std::string_view, std::size_t> layoutsByName_;  // newest entry of written_ per name, or kNone
};

}  // namespace

Result<std::vector<std::uint8_t>> NrbfWriter::write(const Graph& graph) {
  Lists lists;
  lists.out.reserve(1024);
  Emitter emitter(lists);
  if (!emitter.run(graph)) return std::move(emitter.error());
  // lists is local to this call, so its bytes are moved out instead of copied.
  return std::move(lists.out);
}

NrbfWriter::NrbfWriter() : lists_(std::make_unique<Lists>()) { lists_->out.reserve(1024); }
// Defined here, where Lists is a complete type, as unique_ptr needs that to delete it.
NrbfWriter::~NrbfWriter() = default;

// The span points into lists_->out and is not a copy, so the next encode() on this writer, even
// one that fails, or the writer's destruction makes it stale.
Result<std::span<const std::uint8_t>> NrbfWriter::encode(const Graph& graph) {
  Emitter emitter(*lists_);
  if (!emitter.run(graph)) return std::move(emitter.error());
  return std::span<const std::uint8_t>(lists_->out);
}

}  // namespace nrbf
