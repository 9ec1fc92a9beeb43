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
  // The text between the characters to escape goes in whole.
  const std::string& text = value.GetText();
  const char* run = text.data();
  const char* const end = run + text.size();
  for (const char* at = run; at != end; ++at) {
    if (*at != '"' && *at != '\\') continue;
    path.append(run, at);
    path += '\\';
    run = at;
  }
  path.append(run, end);
  path += '"';
}

}  // namespace

std::string FormatObjectPath(const std::string& className,
                             const std::vector<std::pair<const std::string*, const TCIMValue*>>& keys) {
  std::string path;
  path.reserve(className.size() + 64 * keys.size());  // most keys' names and values are shorter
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
