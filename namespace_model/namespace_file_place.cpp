// The JSON pointer of an item of a namespace file.
#include "namespace_model/namespace_file_place.h"

#include "namespace_model/namespace_file_json.h"

namespace NCimreport::NNamespaceFile {

std::string TPlace::Pointer() const {
  if (up == nullptr) return "";
  if (token != nullptr) return Child(up->Pointer(), token);
  if (tokenText != nullptr) return Child(up->Pointer(), *tokenText);
  return Child(up->Pointer(), index);
}

}  // namespace NCimreport::NNamespaceFile
