// TJsonRecord: the row as one line of JSON.
#include "json_export/json_record.h"

#include <set>

#include "json_export/json_text.h"

namespace {

// Writes the comma first, so it may only be called once the object holds a member; Line makes sure
// of that by always writing "section" before it.
void AppendMember(std::string& out, const std::string& name, const std::string& text) {
  out += ',';
  NJsonText::AppendString(out, name);
  out += ':';
  NJsonText::AppendString(out, text);
}

// The column names as members: unique, in the columns' order.
std::vector<std::string> MemberNames(const std::vector<TJsonRecord::TColumn>& columns) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const TJsonRecord::TColumn& column : columns) {
    std::string name = column.name;
    // Counts up until the name is free, and the set also holds the names made here. Columns
    // "Size", "Size", "Size (2)" become "Size", "Size (2)", "Size (2) (2)".
    for (int place = 2; !taken.insert(name).second; ++place) {
      name = column.name + " (" + std::to_string(place) + ")";
    }
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

std::string TJsonRecord::Line() const {
  std::string out = "{";
  NJsonText::AppendString(out, "section");
  out += ':';
  NJsonText::AppendString(out, section);
  if (!subsection.empty()) AppendMember(out, "subsection", subsection);
  if (!machine.empty()) AppendMember(out, "machine", machine);
  out += ",\"table\":" + std::to_string(table);
  if (!className.empty()) AppendMember(out, "class", className);
  if (!property.empty()) AppendMember(out, "property", property);
  // Made once and used for both "columns" and "raw", so that a raw value carries the same name as
  // the shown text it belongs to.
  const std::vector<std::string> names = MemberNames(columns);
  out += ",\"columns\":{";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i != 0) out += ',';
    NJsonText::AppendString(out, names[i]);
    out += ':';
    NJsonText::AppendString(out, columns[i].shown);
  }
  out += '}';
  bool anyRaw = false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Tests whether the cell has a value at all, not whether that value is null: a null value that
    // is present is written as null.
    if (!columns[i].raw) continue;
    // The object is opened by the first raw value, so a row without any has no "raw" member.
    out += anyRaw ? "," : ",\"raw\":{";
    anyRaw = true;
    NJsonText::AppendString(out, names[i]);
    out += ':';
    NJsonText::AppendValue(out, *columns[i].raw);
  }
  if (anyRaw) out += '}';
  out += "}\n";
  return out;
}
