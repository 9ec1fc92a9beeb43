// TMemoryClass: an in-memory class with its own property declarations and its super class's.
#include "memory_class.h"

#include <algorithm>
#include <functional>

namespace NORXNXA20 {

// Keeps a class's own declarations and qualifiers, and reaches inherited declarations through the
// super class pointer. One numbering runs through the whole chain: a class above which 3
// declarations stand numbers its own from 3. FindDeclaration turns a name into such a number
// through the hash table of each class, and DeclarationAt turns the number back into a
// declaration. The constructor takes the inherited count and the key and reference indices once,
// so a declaration added to the super class later would get a number that this class already uses.
TMemoryClass::TMemoryClass(std::string className, boost::shared_ptr<const TMemoryClass> super,
                           bool association)
    : name(std::move(className)), superClass(std::move(super)), isAssociation(association) {
  if (superClass) {
    superClassName = superClass->name;
    superClassCount = superClass->superClassCount + 1;
    inheritedCount = superClass->DeclarationCount();
    keyIndices = superClass->keyIndices;
    referenceIndices = superClass->referenceIndices;
  }
}

const std::string& TMemoryClass::GetSuperClassName(TCIMContext) const { return superClassName; }

std::vector<PCIMPropertyDecl> TMemoryClass::GetPropertyDecls(TCIMContext) const {
  std::vector<PCIMPropertyDecl> all(DeclarationCount());
  // Walks upwards, yet the result runs from the root down, as each class copies its own to the
  // place its inheritedCount gives: with 2 in the root and 3 here, this class fills 2 to 4, then
  // the root 0 and 1.
  for (const TMemoryClass* current = this; current != nullptr; current = current->superClass.get()) {
    std::copy(current->declarations.begin(), current->declarations.end(),
              all.begin() + static_cast<std::ptrdiff_t>(current->inheritedCount));
  }
  return all;
}

PCIMPropertyDecl TMemoryClass::GetPropertyDecl(const std::string& propertyName, TCIMContext) const {
  std::size_t index = FindDeclaration(propertyName);
  return index == NoDeclaration ? PCIMPropertyDecl() : PCIMPropertyDecl(DeclarationAt(index));
}

TCIMValue TMemoryClass::GetQualifier(const std::string& qualifierName, TCIMContext) const {
  // Only this class's own qualifiers are searched, not those of its super classes; an absent name
  // gives a default TCIMValue.
  for (const auto& qualifier : qualifiers) {
    if (qualifier.first == qualifierName) return qualifier.second;
  }
  return TCIMValue();
}

const std::string& TMemoryClass::GetClassName(TCIMContext) const { return name; }
bool TMemoryClass::IsAssociation(TCIMContext) const { return isAssociation; }

bool TMemoryClass::IsA(const std::string& className) const {
  for (const TMemoryClass* current = this; current != nullptr; current = current->superClass.get()) {
    if (current->name == className) return true;
  }
  return false;
}

std::size_t TMemoryClass::FindDeclaration(const std::string& propertyName) const {
  // One hash serves each table in the chain, so it must come from the same function that
  // AddDeclaration uses.
  const std::size_t hash = std::hash<std::string_view>()(propertyName);
  for (const TMemoryClass* current = this; current != nullptr; current = current->superClass.get()) {
    const std::size_t index = current->FindOwnDeclaration(propertyName, hash);
    if (index != NoDeclaration) return index;
  }
  return NoDeclaration;
}

std::size_t TMemoryClass::FindOwnDeclaration(std::string_view propertyName, std::size_t hash) const {
  // For an empty table the mask below would wrap to the largest size_t and the probe would read
  // past the end.
  if (declarationIndex.empty()) return NoDeclaration;
  const std::size_t mask = declarationIndex.size() - 1;
  // Linear probing that wraps at the end. The table is at most half full, so a free slot always
  // turns up and ends the search for an absent name.
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const TSlot& slot = declarationIndex[at];
    if (slot.index == NoDeclaration) return NoDeclaration;
    // Comparing the stored hash first spares most string comparisons. Slots hold chain-wide
    // numbers, hence the subtraction to reach the own vector.
    if (slot.hash == hash && declarations[slot.index - inheritedCount]->Name() == propertyName) return slot.index;
  }
}

const TMemoryClass::PDecl& TMemoryClass::DeclarationAt(std::size_t index) const {
  // Climbs until the number falls among a class's own: with 2 inherited, index 1 belongs further
  // up and index 2 is declarations[0] here. The index must be below DeclarationCount().
  const TMemoryClass* owner = this;
  while (index < owner->inheritedCount) owner = owner->superClass.get();
  return owner->declarations[index - owner->inheritedCount];
}

void TMemoryClass::IndexDeclaration(std::size_t hash, std::size_t index) {
  const std::size_t mask = declarationIndex.size() - 1;
  std::size_t at = hash & mask;
  while (declarationIndex[at].index != NoDeclaration) at = (at + 1) & mask;
  declarationIndex[at] = TSlot{hash, index};
}

void TMemoryClass::AddDeclaration(PDecl declaration) {
  const std::size_t index = DeclarationCount();
  // The first declaration makes 8 slots, which hold 4; the fifth needs 10 and doubles them to 16.
  if (2 * (declarations.size() + 1) > declarationIndex.size()) {
    // Twice the room, the declarations indexed again: each one is moved a bounded number of times.
    const std::vector<TSlot> indexed = std::move(declarationIndex);
    // Sizes stay powers of two, which hash & mask relies on to reach every slot.
    declarationIndex.assign(std::max<std::size_t>(8, 2 * indexed.size()), TSlot{0, NoDeclaration});
    for (const TSlot& slot : indexed) {
      if (slot.index != NoDeclaration) IndexDeclaration(slot.hash, slot.index);
    }
  }
  // The name, key flag and type are read before the declaration is moved into the vector below.
  IndexDeclaration(std::hash<std::string_view>()(declaration->Name()), index);
  if (declaration->Key()) keyIndices.push_back(index);
  if (declaration->Type() == TCIMValue::TType::Reference) referenceIndices.push_back(index);
  declarations.push_back(std::move(declaration));
}

void TMemoryClass::SetQualifier(const std::string& qualifierName, TCIMValue value) {
  // A name set again keeps its place and takes the new value, so names stay unique.
  for (auto& qualifier : qualifiers) {
    if (qualifier.first == qualifierName) {
      qualifier.second = std::move(value);
      return;
    }
  }
  qualifiers.emplace_back(qualifierName, std::move(value));
}

}  // namespace NORXNXA20
