// The member names of the open JSON objects of a namespace file.
#include "namespace_model/namespace_file_member_names.h"

namespace NCimreport::NNamespaceFile {

void TOpenObjectMembers::Close() {
  if (!manyMembers.empty() && manyMembers.back().first == starts.size()) manyMembers.pop_back();
  count = starts.back();
  starts.pop_back();
}

bool TOpenObjectMembers::Add(std::string_view name) {
  const std::size_t start = starts.back();
  if (!manyMembers.empty() && manyMembers.back().first == starts.size()) {
    return manyMembers.back().second.emplace(name).second;
  }
  for (std::size_t i = start; i < count; ++i) {
    if (names[i] == name) return false;
  }
  if (count - start == comparedMembers) {
    // The names go to a set of their own; those of the object leave the strings for the next.
    std::unordered_set<std::string> set;
    for (std::size_t i = start; i < count; ++i) set.insert(std::move(names[i]));
    set.emplace(name);
    manyMembers.emplace_back(starts.size(), std::move(set));
    count = start;
    return true;
  }
  if (count < names.size()) {
    names[count].assign(name);
  } else {
    names.emplace_back(name);
  }
  ++count;
  return true;
}

}  // namespace NCimreport::NNamespaceFile
