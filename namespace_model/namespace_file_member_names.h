// The member names of each JSON object open while a namespace file is read, so that a name given
// twice in one object is found. Most objects have a few members: their names are compared one by
// one, in strings kept from object to object; an object with many gets a hash set.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace NCimreport::NNamespaceFile {

class TOpenObjectMembers {
 public:
  void Open() { starts.push_back(count); }
  void Close();
  // False when the innermost open object has the name already.
  bool Add(std::string_view name);

 private:
  // Past this many members an object's names are looked up in a set, not one by one.
  static constexpr std::size_t comparedMembers = 16;

  std::vector<std::string> names;  // of every open object, innermost last; the first count in use
  std::size_t count = 0;
  std::vector<std::size_t> starts;  // where each open object's names start
  // The sets of the open objects with many members, with the depth of each.
  std::vector<std::pair<std::size_t, std::unordered_set<std::string>>> manyMembers;
};

}  // namespace NCimreport::NNamespaceFile
