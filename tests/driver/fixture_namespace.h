// Small namespaces for the driver tests: a few classes of the live inventory and one class that
// no report definition names.
#pragma once

#include "platform/nxacore/cim_model.h"

namespace NDriverFixture {

using NORXNXA20::TCIMValue;
typedef TCIMValue::TType TType;

// Disk drives and partitions take DeviceID and Size from CIM_StorageExtent, so their own
// definitions add just what differs. The function is inline because several test sources may
// include this header.
inline void DefineStorageClasses(NORXNXA20::TNamespaceBuilder& builder) {
  builder.DefineClass("CIM_StorageExtent").Key("DeviceID", TType::String).Property("Size", TType::UnsignedInteger);
  builder.DefineClass("CIM_DiskDrive", "CIM_StorageExtent").Property("Model", TType::String);
  builder.DefineClass("CIM_DiskPartition", "CIM_StorageExtent").Property("PartitionNumber", TType::UnsignedInteger);
  builder.DefineClass("CIM_FileSystem")
      .Key("Name", TType::String)
      .Property("FileSystemType", TType::String)
      .Property("MountPoint", TType::String);
  builder.DefineAssociation("CIM_MediaPartition")
      .Reference("GroupComponent", "CIM_DiskDrive")
      .Reference("PartComponent", "CIM_DiskPartition");
  // The antecedent is typed as the base class, so a file system can reside on a whole disk or, as
  // in SmallMachine, on a partition.
  builder.DefineAssociation("CIM_ResidesOnExtent")
      .Reference("Antecedent", "CIM_StorageExtent")
      .Reference("Dependent", "CIM_FileSystem");
}

// A computer, two processors, one disk with one partition and its file system, a sensor, a data
// collection, two widgets of a class no definition names, and a class without instances.
inline NORXNXA20::PCIMNamespace SmallMachine() {
  NORXNXA20::TNamespaceBuilder builder("root/test");
  builder.DefineClass("CIM_ComputerSystem").Key("Name", TType::String).Property("Model", TType::String);
  // The last argument of Flags makes the property an array, so its value must be built with
  // TCIMValue::Array.
  builder.DefineClass("CIM_Processor")
      .Key("DeviceID", TType::String)
      .Property("Name", TType::String)
      .Property("Flags", TType::String, true);
  DefineStorageClasses(builder);
  builder.DefineClass("CIM_NumericSensor")
      .Key("DeviceID", TType::String)
      .Property("ElementName", TType::String)
      .Property("CurrentReading", TType::SignedInteger)
      .Property("UnitModifier", TType::SignedInteger)
      .Property("BaseUnits", TType::String);
  // Unlike the other classes with instances here, this one declares no key.
  builder.DefineClass("CIM_DataCollection")
      .Property("ElementName", TType::String)
      .Property("Load", TType::String);
  // DisplayName applies to the property declared just before it, so it labels Colour and not the
  // class.
  builder.DefineClass("Vendor_Widget").Key("Serial", TType::String).Property("Colour", TType::String).DisplayName("Colour shown");
  builder.DefineClass("Vendor_Unused").Key("Id", TType::String);

  builder.AddInstance("CIM_ComputerSystem", {{"Name", "alpha"}, {"Model", "Box 1"}});
  builder.AddInstance("CIM_Processor",
                      {{"DeviceID", "CPU0"},
                       {"Name", "Chip"},
                       {"Flags", TCIMValue::Array(TType::String, {"fpu", "vme"})}});
  // The second processor leaves out Flags, so the two instances of one class differ in which
  // properties they have.
  builder.AddInstance("CIM_Processor", {{"DeviceID", "CPU1"}, {"Name", "Chip"}});
  // AddInstance returns a string that identifies the instance. It is kept for the disk, the
  // partition and the file system because Associate needs it below.
  const std::string disk =
      builder.AddInstance("CIM_DiskDrive", {{"DeviceID", "sda"}, {"Size", TCIMValue::Unsigned(1000)}, {"Model", "D"}});
  const std::string partition = builder.AddInstance(
      "CIM_DiskPartition", {{"DeviceID", "sda1"}, {"Size", TCIMValue::Unsigned(900)}, {"PartitionNumber", TCIMValue::Unsigned(1)}});
  const std::string fileSystem =
      builder.AddInstance("CIM_FileSystem", {{"Name", "/dev/sda1"}, {"FileSystemType", "ext4"}, {"MountPoint", "/"}});
  // The ends are passed in the order in which the references were declared: the disk as
  // GroupComponent, then the partition as PartComponent. The two links form the chain from disk to
  // partition to file system.
  builder.Associate("CIM_MediaPartition", disk, partition);
  builder.Associate("CIM_ResidesOnExtent", partition, fileSystem);
  // The reading is scaled by a power of ten: 455 with modifier -1 means 45.5 °C. The unit's
  // literal is split before "C" because that letter is a hex digit and would otherwise be read as
  // part of the escape.
  builder.AddInstance("CIM_NumericSensor", {{"DeviceID", "hwmon0/temp1"},
                                            {"ElementName", "Core"},
                                            {"CurrentReading", TCIMValue::Signed(455)},
                                            {"UnitModifier", TCIMValue::Signed(-1)},
                                            {"BaseUnits", "\xC2\xB0" "C"}});
  // The ten commas make eleven fields, the form in which a collected value counts as a sample:
  // date and time parts first, then 0.42, with the unused fields left empty.
  builder.AddInstance("CIM_DataCollection", {{"ElementName", "Load"}, {"Load", "2026,-12,-22,16,:46,:05,,0.42,,,"}});
  builder.AddInstance("Vendor_Widget", {{"Serial", "W1"}, {"Colour", "red"}});
  // The second widget has its key alone, which covers a missing property in a class without a
  // report definition.
  builder.AddInstance("Vendor_Widget", {{"Serial", "W2"}});
  return builder.Build();
}

}  // namespace NDriverFixture
