// Object paths of instances: the class name and the key values, or a running number.
#include "object_path.h"

namespace NORXNXA20 {

namespace {

void AppendKeyValue(std::string& path, const TCIMValue& value) {
  TCIMValue::TType type = value.GetType();
  bool quoted = type == TCIMValue::TType::String || type == TCIMValue::TType::DateTime ||
                type == TCIMValue::TType::Reference;
  if (!quoted) {
    path += value.ToString();
    return;
  }
  path += '"';
  for (char c : value.GetText()) {
    if (c == '"' || c == '\\') path += '\\';
    path += c;
  }
  path += '"';
}

}  // namespace

std::string FormatObjectPath(const std::string& className,
                             const std::vector<std::pair<const std::string*, const TCIMValue*>>& keys) {
  // Room for the names and the texts as they are, quoted: most paths need no more.
  std::size_t length = className.size();
  for (const auto& key : keys) {
    const bool text = key.second->GetType() == TCIMValue::TType::String ||
                      key.second->GetType() == TCIMValue::TType::DateTime ||
                      key.second->GetType() == TCIMValue::TType::Reference;
    length += key.first->size() + 4 + (text ? key.second->GetText().size() : 20);
  }
  std::string path;
  path.reserve(length);
  path += className;
  char separator = '.';
  for (const auto& key : keys) {
    path += separator;
    path += *key.first;
    path += '=';
    AppendKeyValue(path, *key.second);
    separator = ',';
  }
  return path;
}

std::string FormatKeylessObjectPath(const std::string& className, std::uint64_t number) {
  return className + ".@" + std::to_string(number);
}

}  // namespace NORXNXA20
