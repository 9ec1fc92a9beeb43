// The parser's events turned into the entries of a namespace file, read one at a time.
#include "namespace_model/namespace_file_stream.h"

namespace NCimreport::NNamespaceFile {

using TKind = TFileValue::TKind;

namespace {

bool ListOfMember(const std::string& name, TEntryList& list) {
  for (TEntryList candidate : {TEntryList::Classes, TEntryList::Instances, TEntryList::Associations}) {
    if (name == EntryListName(candidate)) {
      list = candidate;
      return true;
    }
  }
  return false;
}

std::size_t Index(TEntryList list) { return static_cast<std::size_t>(list); }

}  // namespace

TNamespaceFileStream::TNamespaceFileStream(const std::string& sourceName, const std::size_t* read)
    : reader(sourceName), bytesRead(read) {}

template <typename TRead>
void TNamespaceFileStream::Run(TRead read) {
  if (Stopped()) return;
  try {
    read();
  } catch (const TNamespaceFileError& error) {
    fault = error;
  }
}

// A list is read entry by entry only when what it needs is read already and nothing it comes
// before was seen; otherwise it is held whole and read at the end, in the order of the format.
bool TNamespaceFileStream::CanReadNow(TEntryList candidate) const {
  if (!nameRead) return false;
  for (std::size_t i = 0; i < entryListCount; ++i) {
    if (i < Index(candidate) && !listRead[i]) return false;
    if (i > Index(candidate) && listSeen[i]) return false;
  }
  return true;
}

// Decides, for a value that starts outside anything built, whether it is built and what for.
void TNamespaceFileStream::BeginValue(TKind kind) {
  if (depth == 0) {
    try {
      reader.ReadTopLevel(kind);
    } catch (const TNamespaceFileError& error) {
      topFault = error;
    }
    return;
  }
  if (Stopped()) return;
  if (depth == 1) {
    if (member == "namespace") {
      building = true;
      use = TUse::Name;
    } else if (ListOfMember(member, list)) {
      listNow = CanReadNow(list);
      listSeen[Index(list)] = true;
      if (listNow && kind == TKind::Array) {
        streaming = true;
        entryIndex = 0;
      } else {
        building = true;
        use = TUse::List;
      }
    }
  } else if (depth == 2 && streaming) {
    building = true;
    use = TUse::Entry;
  }
}

TFileValue* TNamespaceFileStream::Attach(TKind kind) {
  TFileValue* parent = open.back();
  if (parent == nullptr || open.size() > TFileValue::keptDepth) return nullptr;
  TFileValue& child =
      parent->kind == TKind::Array ? parent->AddElement() : parent->Members()[parent->Members().size() - 1].second;
  child.kind = kind;
  return &child;
}

// Where a value that starts now is kept: in the value being built, as the root of a new one, or
// nowhere (nullptr).
TFileValue* TNamespaceFileStream::Begin(TKind kind) {
  if (building) return Attach(kind);
  BeginValue(kind);
  if (!building) return nullptr;
  root.Clear();
  root.kind = kind;
  return &root;
}

template <typename TFill>
bool TNamespaceFileStream::Scalar(TKind kind, TFill fill) {
  const bool inside = building;
  TFileValue* value = Begin(kind);
  if (value == nullptr) return true;
  fill(*value);
  if (!inside) {
    building = false;
    Complete();
  }
  return true;
}

void TNamespaceFileStream::Open(TKind kind) {
  const bool inside = building;
  TFileValue* value = Begin(kind);
  if (inside || building) open.push_back(value);
  ++depth;
}

void TNamespaceFileStream::Close() {
  --depth;
  if (building) {
    open.pop_back();
    if (open.empty()) {
      building = false;
      Complete();
    }
  } else if (streaming && depth == 1) {
    streaming = false;
    listRead[Index(list)] = true;
  }
}

void TNamespaceFileStream::Complete() {
  switch (use) {
    case TUse::Name:
      Run([&] { reader.ReadName(&root); });
      nameRead = true;
      break;
    case TUse::List:
      if (listNow) {
        Run([&] { reader.ReadList(list, root); });
        listRead[Index(list)] = true;
      } else {
        heldLists.emplace_back(list, std::move(root));
      }
      break;
    case TUse::Entry:
      Run([&] { reader.ReadEntry(list, root, entryIndex); });
      ++entryIndex;
      break;
  }
}

bool TNamespaceFileStream::null() {
  return Scalar(TKind::Null, [](TFileValue&) {});
}

bool TNamespaceFileStream::boolean(bool value) {
  return Scalar(TKind::Boolean, [value](TFileValue& kept) { kept.boolean = value; });
}

bool TNamespaceFileStream::number_integer(std::int64_t value) {
  return Scalar(TKind::Integer, [value](TFileValue& kept) { kept.integer = value; });
}

bool TNamespaceFileStream::number_unsigned(std::uint64_t value) {
  return Scalar(TKind::Unsigned, [value](TFileValue& kept) { kept.unsignedNumber = value; });
}

bool TNamespaceFileStream::number_float(double value, const std::string& /*text*/) {
  return Scalar(TKind::Real, [value](TFileValue& kept) { kept.real = value; });
}

bool TNamespaceFileStream::string(std::string_view value) {
  // Copied into the room of the string kept before, so neither side allocates once it has grown.
  return Scalar(TKind::String, [&value](TFileValue& kept) { kept.text.assign(value); });
}

bool TNamespaceFileStream::start_object(std::size_t /*size*/) {
  memberNames.Open();
  Open(TKind::Object);
  return true;
}

bool TNamespaceFileStream::key(std::string_view name) {
  // A repeated name is refused rather than letting the last one win.
  if (!memberNames.Add(name) && !repeated) {
    repeated = TRepeatedMember{std::string(name), bytesRead != nullptr ? *bytesRead : 0};
  }
  if (building) {
    TFileValue* object = open.back();
    if (object != nullptr && open.size() <= TFileValue::keptDepth) object->AddMember(name);
  } else if (depth == 1) {
    member = name;
    if (!topFault) {
      try {
        reader.ReadMemberName(member);
      } catch (const TNamespaceFileError& error) {
        topFault = error;
      }
    }
  }
  return true;
}

bool TNamespaceFileStream::end_object() {
  memberNames.Close();
  Close();
  return true;
}

bool TNamespaceFileStream::start_array(std::size_t /*size*/) {
  Open(TKind::Array);
  return true;
}

bool TNamespaceFileStream::end_array() {
  Close();
  return true;
}

NORXNXA20::PCIMNamespace TNamespaceFileStream::Finish() {
  if (topFault) throw *topFault;
  if (!nameRead) Run([&] { reader.ReadName(nullptr); });
  for (TEntryList wanted : {TEntryList::Classes, TEntryList::Instances, TEntryList::Associations}) {
    for (auto& held : heldLists) {
      if (held.first == wanted) Run([&] { reader.ReadList(held.first, held.second); });
    }
  }
  if (fault) throw *fault;
  return reader.Build();
}

}  // namespace NCimreport::NNamespaceFile
