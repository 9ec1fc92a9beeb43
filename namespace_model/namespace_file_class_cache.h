// The classes that namespace files declare, kept once for every file that declares them alike:
// the files of a fleet declare the same classes, and each file read shares the classes an earlier
// one built rather than building its own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/cim_objects.h"
#include "namespace_model/namespace_file_value.h"

namespace NCimreport::NNamespaceFile {

struct TFileProperty {
  NORXNXA20::TCIMValue::TType type;
  bool isArray;
  std::string referenceClass;
};

// What the reader checks instances and associations against, beside the namespace's class.
struct TFileClass {
  std::string superClass;
  bool isAssociation = false;
  // Its own and the inherited ones, its own first: a super class is whole before its subclasses.
  std::unordered_map<std::string, TFileProperty> properties;
  std::vector<std::string> references;  // own reference properties in declaration order
  NORXNXA20::PCIMClass memoryClass;     // as the namespace's builder shares it
};

// A class built from one entry of the classes list, under the very class of its super class's
// name (null for a root class) of the file it was read from.
struct TSharedClass {
  std::shared_ptr<const TFileClass> fileClass;
  NORXNXA20::PCIMClass superClass;
};

// The key of an entry: every kind, member name, text and number it holds, so that two entries of
// one key are read alike. key is replaced.
void EntryKey(const TFileValue& entry, std::string& key);

// The class kept for the key, if any. Safe to call from any thread.
std::optional<TSharedClass> FindSharedClass(const std::string& key);
// Keeps the class for the key, in place of one kept before. The classes kept take a bounded
// room: past it the oldest are let go, so that files of ever new classes do not grow it.
void KeepSharedClass(const std::string& key, TSharedClass shared);

}  // namespace NCimreport::NNamespaceFile
