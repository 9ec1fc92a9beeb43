// What tells one piece of hardware from another across two inventories, whatever name the
// kernel gave it this time: a disk by its world wide name, a memory module by its slot.
#pragma once

#include <string>
#include <vector>

namespace NCimreport {

// Stands in a way of knowing an instance for the identity of the instance it is part of (a
// partition's disk, a file system's device), as the comparison matched that one.
inline const char* const ContainerIdentity = "@";

struct THardwareIdentity {
  std::string className;
  // The ways to know an instance, the most telling first: each the properties that together
  // name it, all of which must have a value. Two instances of one machine that one way names
  // alike are not known by it; after the last way come the keys.
  std::vector<std::vector<std::string>> ways;
  // The association whose one end (partRole) is part of the other (containerRole), when a
  // way names ContainerIdentity.
  std::string containerAssociation;
  std::string partRole;
  std::string containerRole;
  // Names the instance in the report instead of its keys (a module's slot, not a firmware handle).
  std::string nameProperty;
  // True when the keys are the kernel's names of the hardware, which a change shows ("sda → sdb").
  bool keysAreNames = true;
  // What an instance added or removed is shown with, besides its name.
  std::vector<std::string> shownWhenAddedOrRemoved;
};

// Every class known by more than its keys, a class known by its container after the classes
// its container may be of.
const std::vector<THardwareIdentity>& HardwareIdentities();
// The identity of the class's instances; null for a class that its keys identify.
const THardwareIdentity* HardwareIdentityOf(const std::string& className);

}  // namespace NCimreport
