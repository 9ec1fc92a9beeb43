// One JSON value of a namespace file: its members and kind names.
#include "namespace_model/namespace_file_value.h"

namespace NCimreport::NNamespaceFile {

// The kind picks which union member to read. An Unsigned 5 comes back as 5.0, and an integer
// beyond 2^53 may be rounded. Kinds other than the two integer ones fall to the real member, so
// check IsNumber first.
double TFileValue::Real() const {
  switch (kind) {
    case TKind::Integer: return static_cast<double>(integer);
    case TKind::Unsigned: return static_cast<double>(unsignedNumber);
    default: return real;
  }
}

void TFileValue::Clear() {
  kind = TKind::Null;
  unsignedNumber = 0;
  text.clear();
  elementCount = 0;
  memberCount = 0;
}

// Clear resets only the counts, so after an entry with three elements the next entry's first three
// adds take those slots again. The vector grows only at the fourth, which may move the earlier
// ones.
TFileValue& TFileValue::AddElement() {
  if (elementCount == elements.size()) elements.emplace_back();
  TFileValue& element = elements[elementCount++];
  element.Clear();
  return element;
}

TFileValue& TFileValue::AddMember(std::string_view name) {
  if (memberCount == members.size()) members.emplace_back();
  TMember& member = members[memberCount++];
  member.first.assign(name);
  member.second.Clear();
  return member.second;
}

// Looks only at the members in use, so a name left over from an earlier entry is never found. Of
// two equal names the first wins.
const TFileValue* TFileValue::Find(std::string_view name) const {
  for (const TMember& member : Members()) {
    if (member.first == name) return &member.second;
  }
  return nullptr;
}

const char* KindOf(TFileValue::TKind kind) {
  switch (kind) {
    case TFileValue::TKind::Null: return "null";
    case TFileValue::TKind::Boolean: return "a boolean";
    case TFileValue::TKind::Integer:
    case TFileValue::TKind::Unsigned: return "an integer";
    case TFileValue::TKind::Real: return "a real number";
    case TFileValue::TKind::String: return "a string";
    case TFileValue::TKind::Array: return "an array";
    case TFileValue::TKind::Object: return "an object";
  }
  return "an unknown value";
}

}  // namespace NCimreport::NNamespaceFile
