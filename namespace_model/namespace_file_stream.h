// The events of the JSON parser turned into the entries of a namespace file, each handed to the
// reader as soon as it is whole and then let go: the file is read in one pass, in time and memory
// in proportion to it, never held as a document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_member_names.h"
#include "namespace_model/namespace_file_reader.h"
#include "namespace_model/namespace_file_value.h"

namespace NCimreport::NNamespaceFile {

// A member name given twice in one object; its place is the byte count the parser had read.
struct TRepeatedMember {
  std::string name;
  std::size_t bytesRead;
};

// The parser's event handler (the library's SAX interface). A fault of the content is kept and
// told only once the text is known to be JSON, so that a syntax error always wins, then a member
// given twice, then the faults in the order of reading.
class TNamespaceFileStream {
 public:
  // bytesRead counts what the parser has read, to place a repeated member; nullptr where the
  // place is not told.
  TNamespaceFileStream(const std::string& sourceName, const std::size_t* bytesRead);

  bool null();
  bool boolean(bool value);
  bool number_integer(std::int64_t value);
  bool number_unsigned(std::uint64_t value);
  bool number_float(double value, const std::string& text);
  bool string(std::string& value) { return string(std::string_view(value)); }
  bool string(std::string_view value);
  template <typename TBinary>
  bool binary(TBinary& /*value*/) {
    return true;  // not in JSON text
  }
  bool start_object(std::size_t size);
  bool key(std::string& name) { return key(std::string_view(name)); }
  bool key(std::string_view name);
  bool end_object();
  bool start_array(std::size_t size);
  bool end_array();
  template <typename TException>
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const TException& error) {
    throw error;
  }

  // The first member given twice, if any.
  const std::optional<TRepeatedMember>& Repeated() const { return repeated; }
  // After a whole parse: the namespace, or the first fault of its content thrown.
  NORXNXA20::PCIMNamespace Finish();

 private:
  // What a value being built is, for when it is whole.
  enum class TUse { Name, List, Entry };

  TFileValue* Begin(TFileValue::TKind kind);
  template <typename TFill>
  bool Scalar(TFileValue::TKind kind, TFill fill);
  void Open(TFileValue::TKind kind);
  void Close();
  void BeginValue(TFileValue::TKind kind);
  TFileValue* Attach(TFileValue::TKind kind);
  void Complete();
  bool CanReadNow(TEntryList list) const;
  bool Stopped() const { return fault || topFault || repeated; }
  template <typename TRead>
  void Run(TRead read);

  TNamespaceFileReader reader;
  const std::size_t* bytesRead;
  std::size_t depth = 0;  // containers open around the next event
  TOpenObjectMembers memberNames;
  std::optional<TRepeatedMember> repeated;
  std::optional<TNamespaceFileError> fault;      // the first fault of the content
  std::optional<TNamespaceFileError> topFault;   // the top level's: not an object, an unknown member

  std::string member;  // the top-level member whose value is read
  // The value being built: its root (filled again for each entry) and the containers open in it
  // (nullptr below keptDepth). A member is added to its object with its name, and takes its
  // value when that starts.
  bool building = false;
  TUse use = TUse::Name;
  TFileValue root;
  std::vector<TFileValue*> open;

  TEntryList list = TEntryList::Classes;  // of the list read or built
  bool streaming = false;                 // inside a list whose entries go to the reader one by one
  std::size_t entryIndex = 0;
  bool nameRead = false;
  bool listSeen[entryListCount] = {};
  bool listRead[entryListCount] = {};
  // Lists that came before what they need (or before the name): read at the end.
  std::vector<std::pair<TEntryList, TFileValue>> heldLists;
  bool listNow = false;  // the list being built is read as soon as it is whole
};

}  // namespace NCimreport::NNamespaceFile
