// The type names of the namespace file and their CIM value types.
#include "namespace_model/namespace_file_types.h"

#include <string_view>

namespace NCimreport {

namespace {

using NORXNXA20::TCIMValue;

struct TFileType {
  std::string_view name;  // of a literal: its data ends with a NUL
  TCIMValue::TType type;
};

// The model holds 64-bit numbers only, so the file has no narrower types.
const TFileType fileTypes[] = {
    {"boolean", TCIMValue::TType::Boolean},       {"sint64", TCIMValue::TType::SignedInteger},
    {"uint64", TCIMValue::TType::UnsignedInteger}, {"real64", TCIMValue::TType::Real},
    {"string", TCIMValue::TType::String},          {"datetime", TCIMValue::TType::DateTime},
    {"reference", TCIMValue::TType::Reference},
};

}  // namespace

const char* FileTypeName(TCIMValue::TType type) {
  for (const TFileType& fileType : fileTypes) {
    if (fileType.type == type) return fileType.name.data();
  }
  return "null";
}

bool ParseFileTypeName(const std::string& name, TCIMValue::TType& type) {
  for (const TFileType& fileType : fileTypes) {
    if (name == fileType.name) {
      type = fileType.type;
      return true;
    }
  }
  return false;
}

std::string ListFileTypeNames() {
  std::string names;
  for (const TFileType& fileType : fileTypes) {
    if (!names.empty()) names += ", ";
    names += fileType.name;
  }
  return names;
}

}  // namespace NCimreport
