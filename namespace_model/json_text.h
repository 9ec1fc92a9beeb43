// JSON text written as it goes, laid out as the JSON library lays out a document with an indent
// of two, so that a saved namespace never has to be held as a document first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "namespace_model/namespace_file_json.h"

namespace NCimreport {

class TJsonText {
 public:
  explicit TJsonText(std::string& out) : text(out) {}

  void BeginObject();
  void BeginArray();
  // Ends the innermost object or array.
  void End();
  // The name of the next member of the innermost object.
  void Key(const std::string& name);
  // A scalar: a string, a number, a boolean or null; a real that is not finite is written as null.
  void Scalar(const NNamespaceFile::TJson& value);
  void String(const std::string& value) { Scalar(NNamespaceFile::TJson(value)); }
  // A member with a scalar value.
  void Member(const std::string& name, const NNamespaceFile::TJson& value) {
    Key(name);
    Scalar(value);
  }

 private:
  struct TOpen {
    char closer;  // '}' or ']'
    std::size_t items;
  };

  void BeforeItem();
  void Open(char opener, char closer);

  std::string& text;
  std::vector<TOpen> open;  // the objects and arrays open, innermost last
  bool afterKey = false;
};

}  // namespace NCimreport
