// The place of an item of a namespace file, as its JSON pointer ("/instances/3/properties/Size"),
// made into text only when a message names it: a file passes with every item it holds, so the
// places of good items are never written out.
#pragma once

#include <cstddef>
#include <string>

namespace NCimreport::NNamespaceFile {

// Each place refers to its parent, so a place lives no longer than the places it is made from.
class TPlace {
 public:
  TPlace() = default;  // the top level: the pointer ""
  TPlace(const TPlace& parent, const char* name) : up(&parent), token(name) {}
  TPlace(const TPlace& parent, const std::string& name) : up(&parent), tokenText(&name) {}
  TPlace(const TPlace& parent, std::size_t position) : up(&parent), index(position) {}

  std::string Pointer() const;

 private:
  const TPlace* up = nullptr;
  const char* token = nullptr;            // a member's name, or
  const std::string* tokenText = nullptr;  // a member's name, or
  std::size_t index = 0;                  // an element's
};

}  // namespace NCimreport::NNamespaceFile
