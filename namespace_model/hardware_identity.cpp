// What tells one piece of hardware from another across two inventories, one entry per class.
#include "namespace_model/hardware_identity.h"

namespace NCimreport {

namespace {

std::vector<THardwareIdentity> BuildIdentities() {
  std::vector<THardwareIdentity> identities;
  // A disk reports its name itself; a disk that does not (USB sticks, virtual disks) is known by
  // its serial number, else by what it is.
  identities.push_back({"CIM_DiskDrive", {{"WWN"}, {"SerialNumber"}, {"Model", "Size"}}, "", "", "", "", true,
                        {"Model", "SerialNumber", "Size", "WWN"}});
  identities.push_back({"CIM_DiskPartition", {{ContainerIdentity, "PartitionNumber"}}, "CIM_MediaPartition",
                        "PartComponent", "GroupComponent", "", true, {"PartitionNumber", "Size"}});
  // Device mapper numbers (dm-0) are given in the order the volumes come up.
  identities.push_back({"CIM_LogicalVolume", {{"MapperName"}}, "", "", "", "", true, {"MapperName", "Size"}});
  identities.push_back({"CIM_FileSystem", {{ContainerIdentity, "MountPoint"}}, "CIM_ResidesOnExtent", "Dependent",
                        "Antecedent", "", true, {"FileSystemType", "Size"}});
  // The firmware's handle of a module (17-2) says nothing to a reader; its slot does.
  identities.push_back({"CIM_PhysicalMemory", {{"DeviceLocator"}}, "", "", "", "DeviceLocator", false,
                        {"BankLabel", "Capacity", "Manufacturer", "PartNumber", "SerialNumber", "Speed"}});
  identities.push_back({"CIM_NetworkPort", {{"PermanentAddress"}, {"PCIAddress"}}, "", "", "", "", true,
                        {"PermanentAddress", "Speed", "Driver", "PCIAddress"}});
  // Another card in the same slot is another device, not the same one changed.
  identities.push_back({"CIM_PCIDevice", {{"DeviceID", "VendorID", "ProductID"}}, "", "", "", "", true,
                        {"VendorName", "ProductName", "VendorID", "ProductID"}});
  identities.push_back({"CIM_USBDevice", {{"DeviceID", "VendorID", "ProductID"}}, "", "", "", "", true,
                        {"VendorName", "ProductName", "VendorID", "ProductID"}});
  return identities;
}

}  // namespace

const std::vector<THardwareIdentity>& HardwareIdentities() {
  static const std::vector<THardwareIdentity> identities = BuildIdentities();
  return identities;
}

const THardwareIdentity* HardwareIdentityOf(const std::string& className) {
  for (const THardwareIdentity& identity : HardwareIdentities()) {
    if (identity.className == className) return &identity;
  }
  return nullptr;
}

}  // namespace NCimreport
