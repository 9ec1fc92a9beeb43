// The reader of a namespace file's content: its name, classes, instances and associations, fed
// one entry at a time in the order the file format gives them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "namespace_model/namespace_file_value.h"
#include "host/cim_objects.h"

namespace NCimreport::NNamespaceFile {

// The three lists of a namespace file, in the order they are read: an instance names its class,
// an association its instances.
enum class TEntryList { Classes, Instances, Associations };
constexpr std::size_t entryListCount = 3;
const char* EntryListName(TEntryList list);

class TNamespaceReaderState;

// Each call throws TNamespaceFileError naming sourceName and the JSON pointer of the faulty item.
class TNamespaceFileReader {
 public:
  explicit TNamespaceFileReader(const std::string& sourceName);
  ~TNamespaceFileReader();
  TNamespaceFileReader(const TNamespaceFileReader&) = delete;
  TNamespaceFileReader& operator=(const TNamespaceFileReader&) = delete;

  // The kind of the whole file's value, and each name of its members.
  void ReadTopLevel(TFileValue::TKind kind);
  void ReadMemberName(const std::string& name);
  // The value of the "namespace" member, or nullptr for the default name; first of all.
  void ReadName(const TFileValue* name);
  // A whole list member's value. The texts of the entries are taken, not copied.
  void ReadList(TEntryList list, TFileValue& entries);
  // Entry number index of a list member that is an array; its texts are taken, not copied.
  void ReadEntry(TEntryList list, TFileValue& entry, std::size_t index);
  NORXNXA20::PCIMNamespace Build();

 private:
  std::unique_ptr<TNamespaceReaderState> state;
};

}  // namespace NCimreport::NNamespaceFile
