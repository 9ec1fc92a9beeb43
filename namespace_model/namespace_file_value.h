// One JSON value of a namespace file, as much of it as the reader looks at: an entry of the
// classes, instances or associations, or the namespace name. Entries are read one at a time and
// let go, so the whole file is never held as a document. The value of one entry is filled again
// for the next one, so that its strings and lists keep what they hold room for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace NCimreport::NNamespaceFile {

// The first count items of a list, as a range.
template <typename TItem>
class TItems {
 public:
  TItems(TItem* first, std::size_t count) : start(first), length(count) {}
  TItem* begin() const { return start; }
  TItem* end() const { return start + length; }
  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
  TItem& operator[](std::size_t index) const { return start[index]; }

 private:
  TItem* start;
  std::size_t length;
};

class TFileValue {
 public:
  enum class TKind { Null, Boolean, Integer, Unsigned, Real, String, Array, Object };
  using TMember = std::pair<std::string, TFileValue>;

  // Below this depth under the value that is read, nothing is looked at but the kind of a value
  // ("found an array"), so deeper arrays and objects are kept empty: the memory of a value stays
  // in proportion to what is read, and destroying one recurses no deeper than this.
  static constexpr std::size_t keptDepth = 7;

  TKind kind = TKind::Null;
  // The one that kind names; a value is one of them, so they share their place.
  union {
    bool boolean;
    std::int64_t integer;          // Integer (negative numbers)
    std::uint64_t unsignedNumber = 0;  // Unsigned (numbers without a sign)
    double real;
  };
  std::string text;  // String

  // Array: the elements; Object: the members, in the order of the file.
  TItems<TFileValue> Elements() { return {elements.data(), elementCount}; }
  TItems<const TFileValue> Elements() const { return {elements.data(), elementCount}; }
  TItems<TMember> Members() { return {members.data(), memberCount}; }
  TItems<const TMember> Members() const { return {members.data(), memberCount}; }
  // A null value, with the room of what it held kept.
  void Clear();
  // A null element or member added at the end; the value it refers to is valid until the next.
  TFileValue& AddElement();
  // The name is copied into the room of the name that the member held before.
  TFileValue& AddMember(std::string_view name);

  bool IsNumber() const { return kind == TKind::Integer || kind == TKind::Unsigned || kind == TKind::Real; }
  bool IsInteger() const { return kind == TKind::Integer || kind == TKind::Unsigned; }
  // Any number as a real, as JSON reads it.
  double Real() const;

  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // The member of that name, or nullptr.
  const TFileValue* Find(std::string_view name) const;
  TFileValue* Find(std::string_view name) {
    return const_cast<TFileValue*>(static_cast<const TFileValue&>(*this).Find(name));
  }

 private:
  // Only the first counts are in use: the rest are kept for their room.
  std::vector<TFileValue> elements;
  std::size_t elementCount = 0;
  std::vector<TMember> members;
  std::size_t memberCount = 0;
};

// "a string", "an array", ... for messages.
const char* KindOf(TFileValue::TKind kind);
inline const char* KindOf(const TFileValue& value) { return KindOf(value.kind); }

}  // namespace NCimreport::NNamespaceFile
