/*
 * Turns the bytes of one message into a Graph in a single forward pass. After the header, a loop
 * in readMessage dispatches the top-level records; readClass and readArray call readValue for
 * slots that need a record, and it may recurse into them again. All reads advance one shared
 * cursor, pos_. A class or array is entered in objects_ under its id before its values are read,
 * so that later or inner references can find it. References to ids not seen yet wait in fixups_
 * and are patched after the end record, and only then is the root looked up.
 */
#include "platform/nrbf/NrbfReader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nrbf/FlatMap.h"
#include "platform/nrbf/RecordType.h"

namespace nrbf {

namespace {

// The reader recurses once per nested container record, so the depth it accepts is capped
// whatever the caller asks for.
constexpr std::size_t kNestingCeiling = 256;
// The runtime's own limit on array rank.
constexpr std::int32_t kMaxRank = 32;

std::string number(std::int64_t value) { return std::to_string(value); }

// The class record codes form one unbroken range, so two comparisons cover ClassWithId and the
// four kinds that declare a layout.
bool isClassRecord(std::uint8_t code) {
  return code >= static_cast<std::uint8_t>(RecordType::ClassWithId) &&
         code <= static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes);
}

// Array codes are not one range, so each is named. Together with isClassRecord this picks the
// records that may contain others, which are the ones the nesting check in readValue counts.
bool isArrayRecord(std::uint8_t code) {
  return code == static_cast<std::uint8_t>(RecordType::BinaryArray) ||
         code == static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive) ||
         code == static_cast<std::uint8_t>(RecordType::ArraySingleObject) ||
         code == static_cast<std::uint8_t>(RecordType::ArraySingleString);
}

// The layouts one read declares, kept together: the first few inside, the rest one by one.
// Every object's layout pointer shares ownership of the whole pool, so a read costs one
// allocation for its layouts however many it declares, and a layout kept after its graph is
// gone stays valid.
class LayoutPool {
 public:
  // Provided, so making a pool does not zero its inline room first.
  LayoutPool() {}  // NOLINT(modernize-use-equals-default)

  // The returned reference must survive later calls, because entries and objects keep its address.
  // Inline slots never move, and growing rest_ moves only the unique_ptrs, not the layouts they
  // own. With an inline room of 4, the fifth call is the first to allocate a layout by itself.
  ClassLayout& add() {
    if (size_ < kInline) return first_[size_++].emplace();
    ++size_;
    return *rest_.emplace_back(std::make_unique<ClassLayout>());
  }

 private:
  static constexpr std::size_t kInline = 4;
  // The optional leaves a slot's layout unbuilt until add() reaches it.
  std::array<std::optional<ClassLayout>, kInline> first_;
  std::vector<std::unique_ptr<ClassLayout>> rest_;
  std::size_t size_ = 0;
};

// One pass over the input. Every method returns false after recording the first error; the
// callers only pass that on.
class Parser {
 public:
  // The nesting limit is clamped here, so a caller asking for 1000 gets 256, while a smaller
  // request stands. A zero byte budget is taken literally at this level; NrbfReader::read replaces
  // it before making a Parser.
  Parser(std::span<const std::uint8_t> bytes, const NrbfReader::Limits& limits)
      : bytes_(bytes),
        maxNesting_(std::min(limits.maxNesting, kNestingCeiling)),
        budget_(limits.maxGraphBytes) {}

  // Moves the graph or the error out, so a Parser serves one call.
  Result<Graph> run() {
    if (!readMessage()) return std::move(error_);
    return std::move(graph_);
  }

 private:
  // What an object id stands for, and for class records that declare one, their layout.
  struct Entry {
    Value value;
    // Set only for the record that declared the layout. Objects read from a ClassWithId record,
    // arrays and strings leave it null, so their ids cannot serve as a metadata id.
    const ClassLayout* layout = nullptr;  // in layouts_
  };

  // A MemberReference whose target had not been read yet; patched after the end record.
  struct Fixup {
    // Points into the values of an object already in graph_, so neither that object nor its value
    // storage may move before the patching loop in readMessage has run.
    Value* slot;
    std::int32_t id;
    // Where the reference's id stands in the input, for the error if the target never turns up.
    std::size_t offset;
  };

  // ---- failures and the allocation budget ------------------------------------------------

  [[gnu::noinline]] bool fail(std::size_t offset, std::string message) {
    // Returning false lets a caller report and leave in one statement. The offset is passed in
    // because pos_ has often moved past the faulty field by then.
    error_ = Error{std::move(message), offset};
    return false;
  }

  // Every allocation the graph makes is charged here first, so a small input cannot claim a
  // huge array or repeat a long name into gigabytes.
  bool charge(std::size_t bytes, std::size_t offset) {
    // used_ never exceeds budget_, so the subtraction cannot wrap, whereas used_ + bytes could.
    // With a budget of 100 and 90 used, a charge of 10 passes and one of 11 fails with used_
    // unchanged.
    if (bytes > budget_ - used_) return overBudget(offset);
    used_ += bytes;
    return true;
  }

  [[gnu::noinline]] bool overBudget(std::size_t offset) {
    return fail(offset, "the input expands past the graph size limit of " + number(budget_) + " bytes");
  }

  // ---- primitive reads ---------------------------------------------------------------------

  std::size_t remaining() const { return bytes_.size() - pos_; }

  // pos_ never passes the end of bytes_, so the comparison needs no sum that could overflow. On
  // failure nothing has been consumed, and the error points at where the missing data should
  // begin.
  bool need(std::size_t count, const char* what) {
    if (remaining() < count) return endsInside(what);
    return true;
  }

  [[gnu::noinline]] bool endsInside(const char* what) {
    return fail(pos_, std::string("input ends inside ") + what);
  }

  bool readU8(std::uint8_t& out, const char* what) {
    if (!need(1, what)) return false;
    out = bytes_[pos_++];
    return true;
  }

  // The caller must have checked the range with need() first, and count may be at most 8, the
  // bytes of the result. The bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300.
  std::uint64_t takeLittleEndian(std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += count;
    return value;
  }

  bool readI32(std::int32_t& out, const char* what) {
    if (!need(4, what)) return false;
    // Going through uint32_t keeps the bit pattern, so FF FF FF FF becomes -1.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(takeLittleEndian(4)));
    return true;
  }

  // A count or length field that may not be negative.
  bool readCount(std::int32_t& out, const char* what) {
    // Taken before the read so that the error points at the field itself and not behind it;
    // several readers below do the same.
    const std::size_t offset = pos_;
    if (!readI32(out, what)) return false;
    if (out < 0) return fail(offset, std::string(what) + " is negative (" + number(out) + ")");
    return true;
  }

  bool readObjectId(std::int32_t& out) {
    const std::size_t offset = pos_;
    if (!readI32(out, "an object id")) return false;
    // Only zero is refused. Negative ids pass, and NrbfWriter gives them to objects it writes
    // inside another record.
    if (out == 0) return fail(offset, "object id 0 is not allowed");
    return true;
  }

  // The 7-bit length prefix of a string: low bits first, at most 5 bytes, at most 2^31 - 1.
  bool readLength(std::size_t& out) {
    const std::size_t offset = pos_;
    std::uint32_t value = 0;
    // Seven bits a byte, with the top bit meaning that another byte follows: AC 02 gives 0x2C | (2
    // << 7) = 300.
    for (unsigned i = 0; i < 5; ++i) {
      std::uint8_t byte = 0;
      if (!readU8(byte, "a string length")) return false;
      // Four bytes supply 28 bits, so the fifth may add only three more. The mask also covers its
      // continuation bit, so a fifth byte cannot ask for a sixth.
      if (i == 4 && (byte & 0xF8) != 0) {
        return fail(offset, "string length prefix runs past 31 bits");
      }
      value |= std::uint32_t{byte & 0x7Fu} << (7 * i);
      if ((byte & 0x80) == 0) break;
    }
    out = value;
    return true;
  }

  // Text the graph keeps: a copy, charged to the graph's budget.
  bool readString(std::string& out, const char* what) {
    const std::size_t offset = pos_;
    std::string_view text;
    if (!readStringView(text, what)) return false;
    // The length has been checked against the input by now, and the charge comes before the copy,
    // so text over the budget is never allocated.
    if (!charge(text.size(), offset)) return false;
    out.assign(text);
    return true;
  }

  // Text the input holds, not copied: for what the parse uses and the graph does not keep.
  bool readStringView(std::string_view& out, const char* what) {
    const std::size_t offset = pos_;
    std::size_t length = 0;
    if (!readLength(length)) return false;
    // The length is compared with what is left instead of being added to pos_, so no sum can
    // overflow.
    if (length > remaining()) {
      return fail(offset, std::string(what) + " of " + number(static_cast<std::int64_t>(length)) +
                              " bytes runs past the end of the input");
    }
    // The view borrows the input's bytes and is good only while the caller's buffer lives.
    // libraries_ keeps such views for the length of one run.
    out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  bool readPrimitiveType(PrimitiveType& out) {
    const std::size_t offset = pos_;
    std::uint8_t code = 0;
    if (!readU8(code, "a primitive type")) return false;
    // The cast below is made only for a code that isPrimitiveTypeCode accepts, so later switches
    // and size lookups see no stray values.
    if (!isPrimitiveTypeCode(code)) return fail(offset, "bad primitive type " + number(code));
    out = static_cast<PrimitiveType>(code);
    return true;
  }

  bool readBinaryType(BinaryType& out) {
    const std::size_t offset = pos_;
    std::uint8_t code = 0;
    if (!readU8(code, "a member type")) return false;
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      return fail(offset, "bad member type " + number(code));
    }
    out = static_cast<BinaryType>(code);
    return true;
  }

  // One .NET char as UTF-8: 1 to 3 bytes, shortest form, no surrogate halves.
  bool readChar(Value& out) {
    const std::size_t offset = pos_;
    std::uint8_t lead = 0;
    if (!readU8(lead, "a Char")) return false;
    std::uint32_t code = 0;
    std::size_t continuation = 0;
    std::uint32_t smallest = 0;
    // The lead byte sets how many continuation bytes follow and the smallest code that needs that
    // length. C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80 and so
    // accepted. A four-byte lead such as F0 falls to the last branch, since its character would
    // not fit one char16_t.
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1Fu;
      continuation = 1;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0Fu;
      continuation = 2;
      smallest = 0x800;
    } else {
      return fail(offset, "a Char is not one UTF-8 character of at most 3 bytes");
    }
    for (std::size_t i = 0; i < continuation; ++i) {
      std::uint8_t byte = 0;
      if (!readU8(byte, "a Char")) return false;
      if ((byte & 0xC0) != 0x80) return fail(offset, "a Char is not well-formed UTF-8");
      code = (code << 6) | (byte & 0x3Fu);
    }
    // Refuses encodings longer than needed, such as C0 80 for code 0, and the surrogate range,
    // which holds no characters of its own.
    if (code < smallest || (code >= 0xD800 && code <= 0xDFFF)) {
      return fail(offset, "a Char is not well-formed UTF-8");
    }
    out = Value::character(static_cast<char16_t>(code));
    return true;
  }

  // A primitive without a record around it.
  bool readPrimitive(PrimitiveType type, Value& out) {
    switch (type) {
      case PrimitiveType::Boolean: {
        std::uint8_t byte = 0;
        if (!readU8(byte, "a Boolean")) return false;
        out = Value::boolean(byte != 0);  // the runtime reads any non-zero byte as true
        return true;
      }
      case PrimitiveType::Char:
        return readChar(out);
      case PrimitiveType::Decimal: {
        std::string text;
        // A Decimal is stored as length-prefixed text, so it is charged to the budget like a
        // string, unlike the fixed-size primitives.
        if (!readString(text, "a Decimal")) return false;
        out = Value::decimal(std::move(text));
        return true;
      }
      default: {
        // The other types have a fixed width, and their bits are kept as read beside the type.
        // need() has to come first because takeLittleEndian does not check.
        const std::size_t size = fixedSize(type);
        if (!need(size, primitiveTypeName(type))) return false;
        out = Value::fromBits(type, takeLittleEndian(size));
        return true;
      }
    }
  }

  // ---- ids, libraries and references -------------------------------------------------------

  bool registerObject(std::int32_t id, std::size_t offset, Value value,
                      const ClassLayout* layout = nullptr) {
    // emplace leaves an existing entry alone and reports it, so a second definition of an id fails
    // instead of replacing the first.
    if (!objects_.emplace(id, Entry{std::move(value), layout}).second) {
      return fail(offset, "object id " + number(id) + " is used twice");
    }
    return true;
  }

  bool readLibrary() {
    const std::size_t offset = pos_;
    std::int32_t id = 0;
    if (!readI32(id, "a library id")) return false;
    std::string_view name;
    if (!readStringView(name, "a library name")) return false;
    if (name.empty()) return fail(offset, "library " + number(id) + " has an empty name");
    // The name is kept as a view and not charged here; the charge falls on each copy that
    // readLibraryName makes. A library named by 100 class records is thus paid for 100 times.
    if (!libraries_.emplace(id, name).second) {
      return fail(offset, "library id " + number(id) + " is declared twice");
    }
    return true;
  }

  bool readLibraryName(std::string& out) {
    const std::size_t offset = pos_;
    std::int32_t id = 0;
    if (!readI32(id, "a library id")) return false;
    // A library has to be declared before the record that names it, so unlike object references
    // there is no later patching.
    const std::string_view* found = libraries_.find(id);
    if (!found) return fail(offset, "library id " + number(id) + " is not declared before its use");
    if (!charge(found->size(), offset)) return false;
    out.assign(found->data(), found->size());
    return true;
  }

  // An id already read is copied into the slot at once. Any other is queued and the slot left as
  // it is, so an id the input never defines is reported only after the end record.
  bool resolve(std::int32_t id, std::size_t offset, Value& slot) {
    if (const Entry* found = objects_.find(id)) {
      slot = found->value;
      return true;
    }
    if (fixups_.empty()) fixups_.reserve(16);
    fixups_.push_back(Fixup{&slot, id, offset});
    return true;
  }

  // The extra type data some member types carry.
  bool readTypeDetail(TypeInfo& info) {
    switch (info.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        // Both kinds carry the same single byte: the type of the value itself, or of the array's
        // elements.
        return readPrimitiveType(info.primitiveType);
      case BinaryType::SystemClass:
        return readString(info.className, "a class name");
      case BinaryType::Class:
        return readString(info.className, "a class name") && readLibraryName(info.libraryName);
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
        return true;
    }
    return true;
  }

  // ---- values --------------------------------------------------------------------------------

  // The record that stands for one member or element whose type is not a primitive. `depth`
  // is that of the record holding the slot. Inside arrays a null run may fill up to `runRoom`
  // slots at once; `filled` says how many this record covered.
  bool readValue(Value& out, std::size_t depth, std::size_t runRoom, std::size_t& filled) {
    // Set up front, since all records but the null runs cover a single slot.
    filled = 1;
    for (;;) {
      const std::size_t offset = pos_;
      std::uint8_t code = 0;
      if (!readU8(code, "a value record")) return false;
      switch (static_cast<RecordType>(code)) {
        case RecordType::BinaryLibrary:
          // The writer declares a library just before the first record that needs it, which
          // may be in the middle of a class or an array.
          if (!readLibrary()) return false;
          // A library fills no slot, so the loop goes on to the record that does.
          continue;
        case RecordType::BinaryObjectString:
          return readStringRecord(&out);
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType type = PrimitiveType::Boolean;
          return readPrimitiveType(type) && readPrimitive(type, out);
        }
        case RecordType::MemberReference: {
          const std::size_t idOffset = pos_;
          std::int32_t id = 0;
          return readI32(id, "a reference") && resolve(id, idOffset, out);
        }
        case RecordType::ObjectNull:
          out = Value();
          return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          // A class member is read with a runRoom of 0, so a run is refused there even if it
          // counts just one null. Array slots pass the number of elements left, the current one
          // included.
          if (runRoom == 0) return fail(offset, "a run of nulls outside an array");
          std::int32_t count = 0;
          if (code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
            std::uint8_t small = 0;
            if (!readU8(small, "a null count")) return false;
            count = small;
          } else if (!readI32(count, "a null count")) {
            return false;
          }
          // A zero count would keep the array loop in place, and a negative one would turn into a
          // huge size in the cast below.
          if (count < 1) return fail(offset, "a run of " + number(count) + " nulls");
          if (static_cast<std::size_t>(count) > runRoom) {
            return fail(offset, "a run of " + number(count) + " nulls passes the end of the array");
          }
          out = Value();
          // Only the first slot is assigned; the others are still null from the array's resize. In
          // an array of 5, a run of 3 at index 1 has room for 4 and moves the loop on to index 4.
          filled = static_cast<std::size_t>(count);
          return true;
        }
        default:
          break;
      }
      if (isClassRecord(code) || isArrayRecord(code)) {
        // Checked before recursing, so maxNesting_ bounds the call stack. With a limit of 64, a
        // chain of records at depths 0 to 64 is read and one at depth 65 is refused.
        if (depth + 1 > maxNesting_) {
          return fail(offset, "records nest deeper than " + number(static_cast<std::int64_t>(maxNesting_)));
        }
        return isClassRecord(code) ? readClass(static_cast<RecordType>(code), depth + 1, &out)
                                   : readArray(static_cast<RecordType>(code), depth + 1, &out);
      }
      return fail(offset, "record type " + number(code) + " cannot stand for a value");
    }
  }

  // Called with a slot for a string inside an object, and with null for one at the top level,
  // which can then be reached only through its id.
  bool readStringRecord(Value* out) {
    const std::size_t offset = pos_;
    std::int32_t id = 0;
    if (!readObjectId(id)) return false;
    std::string text;
    if (!readString(text, "a string")) return false;
    Value value = Value::string(std::move(text));
    // registerObject takes its argument by value, so the local one still holds the string for the
    // move into the slot.
    if (!registerObject(id, offset, value)) return false;
    if (out) *out = std::move(value);
    return true;
  }

  // Classes: ClassWithId reuses the layout of an earlier record; the other four declare one.
  bool readClass(RecordType type, std::size_t depth, Value* out) {
    const std::size_t idOffset = pos_;
    std::int32_t id = 0;
    if (!readObjectId(id)) return false;
    std::shared_ptr<const ClassLayout> layout;
    const bool declaresLayout = type != RecordType::ClassWithId;
    if (!declaresLayout) {
      const std::size_t offset = pos_;
      std::int32_t metadataId = 0;
      if (!readI32(metadataId, "a metadata id")) return false;
      const Entry* found = objects_.find(metadataId);
      // The id must be that of a record that declared a layout; an array, a string or another
      // ClassWithId record fails. A class record is registered before its members are read, so a
      // member object may already reuse its container's layout.
      if (!found || !found->layout) {
        return fail(offset, "ClassWithId refers to metadata id " + number(metadataId) +
                                ", which no earlier class record declares");
      }
      // This constructor makes a pointer to the one layout that counts as an owner of the whole
      // pool.
      layout = std::shared_ptr<const ClassLayout>(layouts_, found->layout);
    } else {
      // Made on first need, so a message without classes allocates no pool.
      if (!layouts_) layouts_ = std::make_shared<LayoutPool>();
      ClassLayout* declared = &layouts_->add();
      if (!readString(declared->name, "a class name")) return false;
      const std::size_t countOffset = pos_;
      std::int32_t count = 0;
      if (!readCount(count, "a member count")) return false;
      const auto members = static_cast<std::size_t>(count);
      // Each member name takes at least its one-byte length prefix, so there cannot be more
      // members than bytes left. Checked before the reserve, which would otherwise allocate by an
      // unchecked count.
      if (members > remaining()) {
        return fail(countOffset, "member count " + number(count) + " exceeds the bytes left");
      }
      if (!charge(sizeof(ClassLayout) + members * sizeof(ClassLayout::Member), countOffset)) {
        return false;
      }
      declared->members.reserve(members);
      for (std::size_t i = 0; i < members; ++i) {
        std::string name;
        if (!readString(name, "a member name")) return false;
        declared->members.push_back(ClassLayout::Member{std::move(name), TypeInfo()});
      }
      declared->hasMemberTypes = type == RecordType::ClassWithMembersAndTypes ||
                                 type == RecordType::SystemClassWithMembersAndTypes;
      if (declared->hasMemberTypes) {
        // All the member types first, then the extra data of those that have some.
        for (auto& member : declared->members) {
          if (!readBinaryType(member.type.binaryType)) return false;
        }
        for (auto& member : declared->members) {
          if (!readTypeDetail(member.type)) return false;
        }
      }
      // The library id comes last in the layout, after any member types; the two system kinds have
      // none.
      if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
        if (!readLibraryName(declared->libraryName)) return false;
      }
      layout = std::shared_ptr<const ClassLayout>(layouts_, declared);
    }

    const std::size_t members = layout->members.size();
    // Needed again for ClassWithId, where no names were read. Each member value takes at least one
    // byte, a null included, because runs are not allowed here. A 500-member layout with 20 bytes
    // left fails before its values are allocated.
    if (members > remaining()) {
      return fail(idOffset, "the class's " + number(static_cast<std::int64_t>(members)) +
                                " members cannot fit in the bytes left");
    }
    if (!charge(sizeof(ClassObject) + members * sizeof(Value), idOffset)) return false;
    ClassObject& object = graph_.addClass(std::move(layout));
    object.isNested = depth > 0;
    Value self = Value::object(object);
    // Must come before the members, so that one of them can refer back to this object and close a
    // cycle.
    if (!registerObject(id, idOffset, self, declaresLayout ? object.layout.get() : nullptr)) return false;
    if (out) *out = self;

    // This reference and object itself stay in use while nested records add to the graph and the
    // pool, so both must keep their addresses.
    const ClassLayout& declared = *object.layout;
    for (std::size_t i = 0; i < members; ++i) {
      const TypeInfo& declaredType = declared.members[i].type;
      // Only members declared primitive are stored bare. Without member types every value has a
      // record, a primitive being wrapped in MemberPrimitiveTyped.
      if (declared.hasMemberTypes && declaredType.binaryType == BinaryType::Primitive) {
        if (!readPrimitive(declaredType.primitiveType, object.values[i])) return false;
      } else {
        std::size_t filled = 0;
        if (!readValue(object.values[i], depth, 0, filled)) return false;
      }
    }
    return true;
  }

  bool readArray(RecordType type, std::size_t depth, Value* out) {
    const std::size_t idOffset = pos_;
    std::int32_t id = 0;
    if (!readObjectId(id)) return false;
    // Built outside the graph and moved in only when its shape, type and size have passed the
    // checks.
    ArrayObject header(graph_.memory());
    std::size_t lengthsOffset = pos_;
    if (type == RecordType::BinaryArray) {
      const std::size_t shapeOffset = pos_;
      std::uint8_t shape = 0;
      if (!readU8(shape, "an array shape")) return false;
      if (shape > static_cast<std::uint8_t>(ArrayObject::Shape::RectangularOffset)) {
        return fail(shapeOffset, "bad array shape " + number(shape));
      }
      header.shape = static_cast<ArrayObject::Shape>(shape);
      const std::size_t rankOffset = pos_;
      std::int32_t rank = 0;
      if (!readI32(rank, "an array rank")) return false;
      if (rank < 1 || rank > kMaxRank) return fail(rankOffset, "array rank " + number(rank) + " is out of range");
      const bool rectangular = header.shape == ArrayObject::Shape::Rectangular ||
                               header.shape == ArrayObject::Shape::RectangularOffset;
      // Only the rectangular shapes may have several dimensions; a jagged array is a
      // one-dimensional array whose elements are arrays.
      if (!rectangular && rank != 1) {
        return fail(rankOffset, "a single or jagged array has rank " + number(rank));
      }
      lengthsOffset = pos_;
      header.lengths.resize(static_cast<std::size_t>(rank));
      for (auto& length : header.lengths) {
        if (!readCount(length, "an array length")) return false;
      }
      // Bounds follow all the lengths, one per dimension. They may be negative, hence readI32 and
      // not readCount.
      if (ArrayObject::hasLowerBounds(header.shape)) {
        header.lowerBounds.resize(static_cast<std::size_t>(rank));
        for (auto& bound : header.lowerBounds) {
          if (!readI32(bound, "an array lower bound")) return false;
        }
      }
      if (!readBinaryType(header.elementType.binaryType)) return false;
      if (!readTypeDetail(header.elementType)) return false;
    } else {
      // The three short records hold one length and no shape, so header keeps the shape it was
      // constructed with.
      std::int32_t length = 0;
      if (!readCount(length, "an array length")) return false;
      header.lengths.push_back(length);
      if (type == RecordType::ArraySinglePrimitive) {
        PrimitiveType element = PrimitiveType::Boolean;
        if (!readPrimitiveType(element)) return false;
        header.elementType = TypeInfo::primitive(element);
      } else if (type == RecordType::ArraySingleString) {
        header.elementType = TypeInfo::string();
      } else {
        header.elementType = TypeInfo::object();
      }
    }

    // Check the element count against what the input can hold before allocating any of it.
    // The product saturates, so 32 large lengths cannot overflow it.
    constexpr std::size_t kSaturated = std::numeric_limits<std::size_t>::max() / 2;
    // Lengths 3 and 4 give 12. A zero length makes the product zero even after saturation, and the
    // test for it also guards the division. kSaturated is half the range, so the count still fits
    // the signed type used in the message.
    std::size_t count = 1;
    for (std::int32_t length : header.lengths) {
      const auto factor = static_cast<std::size_t>(length);
      count = factor != 0 && count > kSaturated / factor ? kSaturated : count * factor;
    }
    const bool primitiveElements = header.elementType.binaryType == BinaryType::Primitive;
    if (primitiveElements) {
      // Every primitive takes at least a byte, most a fixed number of them.
      const std::size_t perElement = std::max<std::size_t>(1, fixedSize(header.elementType.primitiveType));
      // For 4-byte elements and 10 bytes left, at most 10 / 4 = 2 elements pass.
      if (count > remaining() / perElement) {
        return fail(lengthsOffset, "an array of " + number(static_cast<std::int64_t>(std::min(count, kSaturated))) +
                                       " primitives runs past the end of the input");
      }
    }
    // Elements with records cannot be held to the bytes left, because a null run of a few bytes
    // may cover a great many. The budget bounds them instead, and by division, so that count *
    // sizeof(Value) in the charge below cannot overflow.
    if (count > (budget_ - used_) / sizeof(Value)) {
      return fail(lengthsOffset, "an array of more elements than the input can hold");
    }
    if (!charge(sizeof(ArrayObject) + count * sizeof(Value), lengthsOffset)) return false;

    // All slots exist, as nulls, before any element is read. They must not be resized again, since
    // fixups may point at them.
    header.elements.resize(count);
    header.isNested = depth > 0;
    // header is moved from here on; slots have to be taken from array, which the graph holds.
    ArrayObject& array = graph_.addArray(std::move(header));
    Value self = Value::object(array);
    if (!registerObject(id, idOffset, self)) return false;
    if (out) *out = self;

    if (primitiveElements) {
      for (auto& element : array.elements) {
        if (!readPrimitive(array.elementType.primitiveType, element)) return false;
      }
      return true;
    }
    // readValue gets the number of slots left as room for a null run, so i + filled never passes
    // count.
    for (std::size_t i = 0; i < count;) {
      std::size_t filled = 0;
      if (!readValue(array.elements[i], depth, count - i, filled)) return false;
      i += filled;
    }
    return true;
  }

  // ---- the message -----------------------------------------------------------------------

  bool readMessage() {
    std::uint8_t code = 0;
    if (!readU8(code, "the header record")) return false;
    if (code != static_cast<std::uint8_t>(RecordType::SerializationHeader)) {
      return fail(0, "the input does not start with a header record");
    }
    // Kept because a root id without an object is noticed only at the very end, and the error
    // points back here.
    const std::size_t rootOffset = pos_;
    std::int32_t rootId = 0;
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!readI32(rootId, "the header") || !readI32(headerId, "the header")) return false;
    const std::size_t versionOffset = pos_;
    if (!readI32(major, "the header") || !readI32(minor, "the header")) return false;
    if (major != 1 || minor != 0) {
      return fail(versionOffset, "format version " + number(major) + "." + number(minor) + " is not 1.0");
    }

    for (;;) {
      const std::size_t offset = pos_;
      if (remaining() == 0) return fail(offset, "input ends before the MessageEnd record");
      // Cannot fail, as remaining() is not zero here; hence the ignored result.
      readU8(code, "a record");
      if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      bool ok = false;
      if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        ok = readLibrary();
      } else if (code == static_cast<std::uint8_t>(RecordType::BinaryObjectString)) {
        ok = readStringRecord(nullptr);
      } else if (isClassRecord(code)) {
        // Depth 0 marks a record with no container, so its object is not nested. The null slot
        // means that no holder is waiting for it.
        ok = readClass(static_cast<RecordType>(code), 0, nullptr);
      } else if (isArrayRecord(code)) {
        ok = readArray(static_cast<RecordType>(code), 0, nullptr);
      } else {
        return fail(offset, "record type " + number(code) + " cannot stand at the top level");
      }
      if (!ok) return false;
    }
    if (remaining() != 0) return fail(pos_, "data follows the MessageEnd record");

    // The whole input has been read by now, so an id still missing is never defined. The patch
    // copies the found value just as resolve() does for an id already known.
    for (const Fixup& fixup : fixups_) {
      const Entry* found = objects_.find(fixup.id);
      if (!found) {
        return fail(fixup.offset, "reference to object id " + number(fixup.id) + ", which the input never defines");
      }
      *fixup.slot = found->value;
    }
    const Entry* root = objects_.find(rootId);
    if (!root) return fail(rootOffset, "root id " + number(rootId) + " names no object");
    graph_.root = root->value;
    // The root may have been read inside another object's record and marked nested there. As the
    // graph's root it stands alone, so the mark is cleared.
    if (ClassObject* object = graph_.root.asClass()) object->isNested = false;
    if (ArrayObject* array = graph_.root.asArray()) array->isNested = false;
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::size_t maxNesting_;
  std::size_t budget_;
  std::size_t used_ = 0;
  Error error_;
  Graph graph_;
  // Strings, classes and arrays share this one id space.
  FlatMap<std::int32_t, Entry> objects_;
  // Names point into the input; a message rarely names more than one library.
  FlatMap<std::int32_t, std::string_view, 4> libraries_;
  // Shared with the objects that have a layout, so the pool outlives the parser when they do.
  std::shared_ptr<LayoutPool> layouts_;
  std::vector<Fixup> fixups_;
};

}  // namespace

NrbfReader::Limits NrbfReader::limitsFor(std::size_t inputSize) {
  Limits limits;
  const std::size_t ceiling = std::numeric_limits<std::size_t>::max();
  // Rearranged so that the product is tested without computing it; an input too large for it gets
  // the full range instead of a wrapped, small limit. A 1000-byte input gets 1000 * 64 + 65536 =
  // 129536 bytes.
  limits.maxGraphBytes = inputSize > (ceiling - kGraphBytesFloor) / kGraphBytesPerInputByte
                             ? ceiling
                             : inputSize * kGraphBytesPerInputByte + kGraphBytesFloor;
  return limits;
}

Result<Graph> NrbfReader::read(std::span<const std::uint8_t> bytes) {
  return read(bytes, limitsFor(bytes.size()));
}

Result<Graph> NrbfReader::read(std::span<const std::uint8_t> bytes, const Limits& limits) {
  Limits resolved = limits;
  // Zero asks for the limit derived from the input size, so a caller may set maxNesting alone.
  if (resolved.maxGraphBytes == 0) resolved.maxGraphBytes = limitsFor(bytes.size()).maxGraphBytes;
  return Parser(bytes, resolved).run();
}

}  // namespace nrbf
