// The place of a virtual operation in its class's table, read from a pointer to member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Under the Itanium C++ ABI a pointer to a virtual member function holds 1 + the byte offset of
// its entry in the table. A virtual destructor takes two entries.
template <typename TMember>
std::ptrdiff_t VirtualSlot(TMember member) {
  static_assert(sizeof(TMember) == 2 * sizeof(std::uintptr_t), "not an Itanium pointer to member function");
  std::uintptr_t words[2];
  std::memcpy(words, &member, sizeof words);
  if ((words[0] & 1u) == 0) return -1;  // not virtual
  return static_cast<std::ptrdiff_t>((words[0] - 1) / sizeof(void*));
}

// The entry at a place of an object's table: the address its virtual call at that place reaches.
// Under the Itanium C++ ABI an object of a class with virtual operations starts with a pointer to
// its table.
template <typename TObject>
const void* TableEntry(const TObject& object, std::ptrdiff_t slot) {
  const void* const* table = nullptr;
  std::memcpy(&table, static_cast<const void*>(&object), sizeof table);
  return table[slot];
}

// One row of a table of places: an operation's name, the place it has and the place it should have.
struct TSlotCase {
  const char* name;
  std::ptrdiff_t slot;
  std::ptrdiff_t expected;
};

// Names a parameterised case after its operation.
template <typename TInfo>
std::string SlotCaseName(const TInfo& info) {
  return info.param.name;
}
