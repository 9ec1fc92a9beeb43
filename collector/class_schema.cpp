// The class schemas of the live inventory, one table per class.
#include "collector/class_schema.h"

#include <stdexcept>

namespace NInventory {
namespace {

using NORXNXA20::TCIMValue;
using TType = TCIMValue::TType;

constexpr unsigned kKey = TPropertySchema::kKey;
constexpr unsigned kArray = TPropertySchema::kArray;
constexpr unsigned kVolatile = TPropertySchema::kVolatile;
// Both bits are needed, because Declare takes the array shape from IsArray alone; kUnordered by
// itself would declare a single value marked as unordered. The flags are separate bits and combine
// freely: kSet is 2 | 8 = 10, and kSet | kVolatile is 14.
constexpr unsigned kSet = TPropertySchema::kArray | TPropertySchema::kUnordered;

// The braces fill TPropertySchema by position: name, type, displayName, unit, flags,
// referencedClass, attention. Most of these are strings, so reordering the struct's members could
// compile and still put a text in the wrong place; the helpers here must change with it.
TPropertySchema Text(const char* name, const char* displayName, unsigned flags = 0) {
  return {name, TType::String, displayName, "", flags, "", ""};
}

// For counts and sizes that cannot fall below zero; a value that can be negative goes through
// Typed with SignedInteger. The unit stands before the flags, so a volatile number without a unit
// has to pass "" first, as DegradedDisks does.
TPropertySchema Number(const char* name, const char* displayName, const char* unit = "", unsigned flags = 0) {
  return {name, TType::UnsignedInteger, displayName, unit, flags, "", ""};
}

TPropertySchema Typed(const char* name, TType type, const char* displayName, const char* unit = "",
                      unsigned flags = 0) {
  return {name, type, displayName, unit, flags, "", ""};
}

// The property when its value needs a person.
TPropertySchema NeedsAttention(TPropertySchema property, const char* condition) {
  // The property arrives by value, so this wraps the result of another helper and returns the
  // changed copy, leaving name, unit and flags as they were. The condition is stored as plain text
  // and is not parsed here, so a misspelt operator or property name passes unnoticed at this
  // point.
  property.attention = condition;
  return property;
}

// The flags stay 0: Declare tests for the Reference type before it looks at keys or arrays, so
// those two flags would have no effect on how a reference is declared.
TPropertySchema Reference(const char* name, const char* referencedClass, const char* displayName) {
  return {name, TType::Reference, displayName, "", 0, referencedClass, ""};
}

// Builds the whole table once for InventorySchema. Each entry gives, by position, class name,
// super class, display name, whether it is an association, and its own properties. A super class
// is listed before the classes derived from it, which readers of the table may rely on. Names must
// be unique, because FindClassSchema returns the first match and a second entry of the same name
// would never be found.
std::vector<TClassSchema> BuildSchema() {
  using namespace NUnit;
  std::vector<TClassSchema> classes;
  classes.push_back({"CIM_ComputerSystem", "", "Computer system", false,
                     {Text("Name", "Host name", kKey), Text("Manufacturer", "Manufacturer"), Text("Model", "Model"),
                      Text("Version", "Version"), Text("Family", "Family"), Text("SKU", "SKU"),
                      Text("SerialNumber", "Serial number"), Text("UUID", "UUID"),
                      Text("ChassisType", "Chassis type"), Text("ChassisSerialNumber", "Chassis serial number"),
                      Text("ChassisAssetTag", "Asset tag"), Text("BIOSVendor", "BIOS vendor"),
                      Text("BIOSVersion", "BIOS version"), Text("BIOSReleaseDate", "BIOS release date"),
                      Text("BIOSRelease", "BIOS release"),
                      Text("BoardVendor", "Board vendor"), Text("BoardName", "Board"),
                      Text("BoardVersion", "Board version"), Text("BoardSerialNumber", "Board serial number"),
                      Text("Hypervisor", "Virtualisation"), Text("ContainerEngine", "Container")}});
  // Only the uptime is volatile: it grows with each second, while the boot time it counts from
  // stays the same until the next boot.
  classes.push_back({"CIM_OperatingSystem", "", "Operating system", false,
                     {Text("Name", "Name", kKey), Text("Version", "Version"), Text("KernelName", "Kernel name"),
                      Text("KernelRelease", "Kernel release"), Text("KernelVersion", "Kernel version"),
                      Text("Architecture", "Architecture"), Typed("LastBootUpTime", TType::DateTime, "Last boot"),
                      Number("UptimeSeconds", "Uptime", kSecond, kVolatile)}});
  classes.push_back({"CIM_Processor", "", "Processors", false,
                     {Text("DeviceID", "Device", kKey), Text("Name", "Name"), Text("Manufacturer", "Manufacturer"),
                      Number("Family", "Family"), Number("Model", "Model"), Number("Stepping", "Stepping"),
                      Number("NumberOfCores", "Cores"), Number("NumberOfLogicalProcessors", "Logical processors"),
                      Number("CurrentClockSpeed", "Clock speed", kMegahertz, kVolatile),
                      Number("MaxClockSpeed", "Maximum clock speed", kMegahertz),
                      Number("MinClockSpeed", "Minimum clock speed", kMegahertz), Text("Microcode", "Microcode"),
                      Number("L1CacheSize", "L1 cache", kByte), Number("L2CacheSize", "L2 cache", kByte),
                      Number("L3CacheSize", "L3 cache", kByte), Text("Flags", "Flags", kSet)}});
  classes.push_back({"CIM_Memory", "", "Memory", false,
                     {Text("DeviceID", "Device", kKey), Number("TotalBytes", "Total", kByte),
                      Number("AvailableBytes", "Available", kByte, kVolatile),
                      Number("SwapTotalBytes", "Swap total", kByte),
                      Number("SwapFreeBytes", "Swap free", kByte, kVolatile)}});
  classes.push_back({"CIM_PhysicalMemory", "", "Memory modules", false,
                     {Text("Tag", "Tag", kKey), Text("DeviceLocator", "Slot"), Text("BankLabel", "Bank"),
                      Number("Capacity", "Capacity", kByte), Number("Speed", "Speed", kMegahertz),
                      Text("Manufacturer", "Manufacturer"), Text("PartNumber", "Part number"),
                      Text("SerialNumber", "Serial number"), Text("MemoryType", "Type"),
                      Number("ConfiguredSpeed", "Configured speed", kMegahertz),
                      Typed("Installed", TType::Boolean, "Installed")}});
  // The key and the size of every extent are declared here once. Disk drives, partitions, RAID
  // devices and logical volumes name this class as their super class, so their own tables hold no
  // key and must not repeat DeviceID or Size. Renaming the key here changes it for all four.
  classes.push_back({"CIM_StorageExtent", "", "Storage extents", false,
                     {Text("DeviceID", "Device", kKey), Number("Size", "Size", kByte)}});
  classes.push_back({"CIM_DiskDrive", "CIM_StorageExtent", "Disk drives", false,
                     {Text("Model", "Model"), Text("Vendor", "Vendor"), Text("SerialNumber", "Serial number"),
                      Typed("Rotational", TType::Boolean, "Rotational"),
                      Typed("Removable", TType::Boolean, "Removable"),
                      Number("LogicalBlockSize", "Block size", kByte), Text("FirmwareRevision", "Firmware"),
                      Text("VendorName", "Vendor name"), Text("Holders", "Used by", kSet),
                      Text("WWN", "World wide name")}});
  classes.push_back({"CIM_DiskPartition", "CIM_StorageExtent", "Partitions", false,
                     {Number("PartitionNumber", "Partition number"), Number("StartingOffset", "Start", kByte)}});
  // An association has only its two references, and each names the class its end must point to:
  // here the disk on one side and one of its partitions on the other.
  classes.push_back({"CIM_MediaPartition", "", "Partitions of disks", true,
                     {Reference("GroupComponent", "CIM_DiskDrive", "Disk"),
                      Reference("PartComponent", "CIM_DiskPartition", "Partition")}});
  // The three conditions work independently. One missing member meets "> 0" even while State still
  // reads "clean". SyncAction is compared as text with "idle", so a routine "check" is reported
  // just as a recovery is.
  classes.push_back({"CIM_RAIDDevice", "CIM_StorageExtent", "RAID devices", false,
                     // The kernel's states of an array that works; any other (inactive, readonly,
                     // suspended, broken, clear) needs a person.
                     {Text("Level", "Level"),
                      NeedsAttention(Text("State", "State", kVolatile), "!in clean active active-idle write-pending read-auto"),
                      Number("RaidDisks", "Members"),
                      NeedsAttention(Number("DegradedDisks", "Missing members", "", kVolatile), "> 0"),
                      NeedsAttention(Text("SyncAction", "Sync action", kVolatile), "!= idle"),
                      Number("SyncProgress", "Sync progress", kPercent, kVolatile),
                      Number("ReshapeFromDisks", "Members before reshape", "", kVolatile),
                      Text("Bitmap", "Bitmap", kVolatile)}});
  classes.push_back({"CIM_LogicalVolume", "CIM_StorageExtent", "Logical volumes", false,
                     {Text("MapperName", "Mapper name"), Text("Subsystem", "Subsystem"),
                      Text("VolumeGroup", "Volume group"), Text("VolumeName", "Logical volume"),
                      Text("LowerDevices", "On devices", kSet), Text("Paths", "Paths", kSet | kVolatile)}});
  // Both ends refer to the common super class, so one association covers every layering: a RAID
  // device on partitions, or a logical volume on a RAID device.
  classes.push_back({"CIM_BasedOn", "", "Extents on extents", true,
                     {Reference("Antecedent", "CIM_StorageExtent", "Lower extent"),
                      Reference("Dependent", "CIM_StorageExtent", "Upper extent")}});
  // Device and mount point form the key together, because one device can be mounted in several
  // places and each mount is an instance of its own. The limit includes its own value: 90 percent
  // used needs attention, 89 does not.
  classes.push_back({"CIM_FileSystem", "", "File systems", false,
                     {Text("Name", "Device", kKey), Text("FileSystemType", "Type"),
                      Text("MountPoint", "Mount point", kKey),
                      Number("Size", "Size", kByte), Number("FreeSpace", "Free", kByte, kVolatile),
                      NeedsAttention(Number("UsedPercent", "Used", kPercent, kVolatile), ">= 90")}});
  classes.push_back({"CIM_ResidesOnExtent", "", "File systems on extents", true,
                     {Reference("Antecedent", "CIM_StorageExtent", "Extent"),
                      Reference("Dependent", "CIM_FileSystem", "File system")}});
  // Priority is signed because Linux gives swap areas without a chosen priority a negative one,
  // such as -2.
  classes.push_back({"CIM_SwapSpace", "", "Swap areas", false,
                     {Text("Name", "Device", kKey), Text("Type", "Type"), Number("Size", "Size", kByte),
                      Number("Used", "Used", kByte, kVolatile), Typed("Priority", TType::SignedInteger, "Priority")}});
  // The condition on BondMembers looks at other instances: each element names a port by its
  // DeviceID, and that port's LinkState is tested. With the members "eth0" and "eth1", a LinkState
  // of "down" on eth1 marks the bond. The elements must therefore be spelled exactly like the
  // DeviceID values of the ports.
  classes.push_back({"CIM_NetworkPort", "", "Network ports", false,
                     {Text("DeviceID", "Device", kKey), Text("PermanentAddress", "MAC address"),
                      Text("LinkState", "Link state"), Number("Speed", "Speed", kMegabitPerSecond),
                      Number("MTU", "MTU"), Text("Driver", "Driver"), Text("IPv4Addresses", "IPv4 addresses", kSet),
                      Text("IPv6Addresses", "IPv6 addresses", kSet), Text("CurrentAddress", "Current MAC address"),
                      Text("PortType", "Port type"), Text("Duplex", "Duplex"), Text("Master", "Member of"),
                      Text("BondMode", "Bond mode"),
                      NeedsAttention(Text("BondMembers", "Bond members", kSet), "members LinkState != up"),
                      Text("ActiveMember", "Active member", kVolatile), Text("BridgePorts", "Bridge ports", kSet),
                      Number("VlanID", "VLAN"), Text("VlanParent", "VLAN parent"),
                      Text("PCIAddress", "PCI address")}});
  classes.push_back({"CIM_NVMeController", "", "NVMe controllers", false,
                     {Text("DeviceID", "Device", kKey), Text("Model", "Model"), Text("SerialNumber", "Serial number"),
                      Text("FirmwareRevision", "Firmware"), Text("Transport", "Transport"),
                      Text("State", "State", kVolatile), Text("Address", "Address"),
                      Text("Namespaces", "Namespaces", kSet)}});
  // Speed is a text without a unit here, unlike the number of megabits per second in
  // CIM_NetworkPort, so the two cannot be compared as numbers.
  classes.push_back({"CIM_FCPort", "", "Fibre Channel ports", false,
                     {Text("DeviceID", "Device", kKey), Text("PortName", "WWPN"), Text("NodeName", "WWNN"),
                      Text("PortState", "Port state", kVolatile), Text("Speed", "Speed"),
                      Text("PortType", "Port type")}});
  classes.push_back({"CIM_InfiniBandPort", "", "InfiniBand ports", false,
                     {Text("DeviceID", "Device", kKey), Text("NodeGUID", "Node GUID"),
                      Text("SystemImageGUID", "System image GUID"), Text("FirmwareRevision", "Firmware"),
                      Text("BoardID", "Board"), Text("State", "State", kVolatile),
                      Text("PhysicalState", "Physical state", kVolatile), Text("Rate", "Rate"),
                      Text("LinkLayer", "Link layer"), Text("LID", "LID")}});
  classes.push_back({"CIM_PCIDevice", "", "PCI devices", false,
                     {Text("DeviceID", "Device", kKey), Text("VendorID", "Vendor ID"), Text("ProductID", "Product ID"),
                      Text("ClassCode", "Class code"), Text("VendorName", "Vendor name"),
                      Text("ProductName", "Product name"), Text("ClassName", "Class name"), Text("Driver", "Driver"),
                      Text("Revision", "Revision"), Text("SubsystemVendorID", "Subsystem vendor ID"),
                      Text("SubsystemID", "Subsystem ID"), Text("SubsystemVendorName", "Subsystem vendor"),
                      Text("SubsystemName", "Subsystem")}});
  classes.push_back({"CIM_VideoController", "", "Graphics", false,
                     {Text("DeviceID", "Device", kKey), Text("Name", "Name"), Text("VendorName", "Vendor"),
                      Text("Driver", "Driver"), Number("AdapterRAM", "Memory", kByte),
                      Text("Connectors", "Connectors", kSet | kVolatile)}});
  // Speed is a real number because low-speed USB runs at 1.5 megabits per second, which an integer
  // would cut to 1.
  classes.push_back({"CIM_USBDevice", "", "USB devices", false,
                     {Text("DeviceID", "Device", kKey), Text("VendorID", "Vendor ID"), Text("ProductID", "Product ID"),
                      // A root hub's manufacturer is the running kernel's ("Linux 6.1.0-28-amd64 xhci-hcd").
                      Text("Manufacturer", "Manufacturer", kVolatile), Text("Product", "Product"),
                      Text("VendorName", "Vendor name"), Text("ProductName", "Product name"),
                      Typed("Speed", TType::Real, "Speed", kMegabitPerSecond), Text("Driver", "Driver")}});
  // The unit differs from sensor to sensor, so it is a value of the instance, in BaseUnits and
  // UnitModifier, and not a fixed unit of the property. A reading of 45000 with the modifier -3
  // means 45. The condition compares CurrentReading with the CriticalReading of the same instance
  // as they are stored, so both must use the same power of ten: 45000 against 100000 raises
  // nothing, 100000 does.
  classes.push_back({"CIM_NumericSensor", "", "Sensors", false,
                     {Text("DeviceID", "Device", kKey), Text("ElementName", "Label"), Text("SensorType", "Type"),
                      NeedsAttention(Typed("CurrentReading", TType::SignedInteger, "Reading", "", kVolatile),
                                     ">= {CriticalReading}"),
                      Typed("UnitModifier", TType::SignedInteger, "Power of ten"),
                      Text("BaseUnits", "Unit"), Text("TripPoints", "Trip points", kSet),
                      Typed("CriticalReading", TType::SignedInteger, "Critical limit")}});
  classes.push_back({"CIM_CoolingDevice", "", "Cooling devices", false,
                     {Text("DeviceID", "Device", kKey), Text("Type", "Type"),
                      Number("CurrentState", "State", "", kVolatile), Number("MaxState", "Highest state")}});
  // The two conditions differ in reach: Status is tested only at its beginning, while Details is
  // searched for the word anywhere. Marking both lets an entry whose status begins with a
  // mitigation still be noticed through its details.
  classes.push_back({"CIM_ProcessorVulnerability", "", "Processor vulnerabilities", false,
                     {Text("Name", "Vulnerability", kKey),
                      NeedsAttention(Text("Status", "Status"), "^= Vulnerable"),
                      // A mitigation can leave a part open: "Retpolines; BHI: Vulnerable".
                      NeedsAttention(Text("Details", "Details"), "~= Vulnerable")}});
  // Only uncorrected errors call for attention, from the first one on; corrected errors are
  // counted without a condition.
  classes.push_back({"CIM_MemoryErrors", "", "Memory errors", false,
                     {Text("DeviceID", "Device", kKey), Text("Controller", "Controller"), Text("Label", "Label"),
                      Text("Location", "Location"), Number("Size", "Size", kByte), Text("MemoryType", "Type"),
                      Number("CorrectedErrors", "Corrected errors", "", kVolatile),
                      NeedsAttention(Number("UncorrectedErrors", "Uncorrected errors", "", kVolatile),
                                     "> 0")}});
  // Capacity has two pairs of properties because Linux batteries report either energy or charge.
  // The units differ, so a full value may only be set against the design value of its own pair.
  // Health needs attention from 79 percent down; 80 is still accepted.
  classes.push_back({"CIM_Battery", "", "Batteries", false,
                     {Text("DeviceID", "Device", kKey), Text("Manufacturer", "Manufacturer"), Text("Model", "Model"),
                      Text("Technology", "Technology"), Text("Status", "Status", kVolatile),
                      Number("EstimatedChargeRemaining", "Charge", kPercent, kVolatile),
                      Number("CycleCount", "Cycles"), Number("DesignEnergy", "Design energy", kMicrowattHour),
                      Number("FullEnergy", "Full energy", kMicrowattHour),
                      Number("DesignCharge", "Design charge", kMicroampereHour),
                      Number("FullCharge", "Full charge", kMicroampereHour),
                      NeedsAttention(Number("Health", "Health", kPercent), "< 80")}});
  classes.push_back({"CIM_PowerSupply", "", "Power supplies", false,
                     {Text("DeviceID", "Device", kKey), Text("Type", "Type"),
                      Typed("Online", TType::Boolean, "Online", "", kVolatile)}});
  // This class declares no key. The load averages are kArray and not kSet because the position of
  // an element carries meaning; comparing them as sets would treat reordered samples as equal.
  classes.push_back({"CIM_DataCollection", "", "Data collection", false,
                     {Typed("DateTimeOfCollection", TType::DateTime, "Collected", "", kVolatile),
                      Text("ElementName", "Label"), Text("MachineType", "Machine type"),
                      Number("SampleInterval", "Sample interval", kSecond),
                      Text("LoadAverage1Minute", "Load average, 1 minute", kArray | kVolatile),
                      Text("LoadAverage5Minutes", "Load average, 5 minutes", kArray | kVolatile),
                      Text("LoadAverage15Minutes", "Load average, 15 minutes", kArray | kVolatile)}});
  classes.push_back({"CIM_CollectionWarning", "", "Data collection warnings", false,
                     {Text("File", "File", kKey), Text("Reason", "Reason")}});
  // Class and property form the key together, so the same property name can be left out of several
  // classes, each with its own reason. Sources keeps its order, being kArray without kUnordered.
  classes.push_back({"CIM_InventoryOmission", "", "Left out", false,
                     {Text("ClassName", "Class", kKey), Text("PropertyName", "Property", kKey),
                      Text("Reason", "Reason"), Text("Sources", "Sources", kArray)}});
  return classes;
}

// Turns one row of the table into calls on the class being built. References come first since they
// need a class name in place of a type. Keys come next, and Key receives no array argument, so a
// property flagged both kKey and kArray would lose its array shape; no row combines them.
void Declare(NORXNXA20::TNamespaceBuilder::TClassBuilder& definition, const TPropertySchema& property) {
  if (property.type == TType::Reference) {
    definition.Reference(property.name, property.referencedClass);
  } else if (property.IsKey()) {
    definition.Key(property.name, property.type);
  } else {
    definition.Property(property.name, property.type, property.IsArray());
  }
  // This call and the qualifiers below name no property, so they have to follow directly after the
  // declaration of the property they describe.
  definition.DisplayName(property.displayName);
  // A qualifier is written only when it says something, so its absence means no unit, not
  // volatile, ordered or no condition. UsedPercent, for example, gets PUnit "percent", Volatile
  // true and Attention ">= 90", but no Unordered.
  if (!property.unit.empty()) definition.PropertyQualifier("PUnit", TCIMValue::String(property.unit));
  if (property.IsVolatile()) definition.PropertyQualifier("Volatile", TCIMValue::Boolean(true));
  if (property.IsUnordered()) definition.PropertyQualifier("Unordered", TCIMValue::Boolean(true));
  if (!property.attention.empty()) definition.PropertyQualifier("Attention", TCIMValue::String(property.attention));
}

}  // namespace

// The local static is built on the first call, once even when several threads arrive together, and
// is never changed afterwards. References into it, such as those FindClassSchema returns,
// therefore stay valid while the program runs.
const std::vector<TClassSchema>& InventorySchema() {
  static const std::vector<TClassSchema> schema = BuildSchema();
  return schema;
}

// Compares the exact name, case included, and walks the table from the start. An unknown name is
// an error of the caller and throws, so the returned reference always points to a real entry.
const TClassSchema& FindClassSchema(const std::string& className) {
  for (const TClassSchema& schema : InventorySchema()) {
    if (schema.name == className) return schema;
  }
  throw std::invalid_argument("no schema for class " + className);
}

void DefineSchemaClass(NORXNXA20::TNamespaceBuilder& builder, const std::string& className) {
  // Makes repeated calls harmless, so each collector can ask for its class without knowing what
  // others have declared. It also ends the work early for a super class that several classes
  // share.
  if (builder.HasClass(className)) return;
  const TClassSchema& schema = FindClassSchema(className);
  // The super class must be in the builder before a class is derived from it. For CIM_RAIDDevice
  // this call first declares CIM_StorageExtent; a later call for CIM_DiskDrive finds that class
  // present and adds only its own. Classes that an association refers to are not declared this
  // way: defining CIM_BasedOn does not bring in CIM_StorageExtent.
  if (!schema.superClass.empty()) DefineSchemaClass(builder, schema.superClass);
  auto definition = schema.isAssociation ? builder.DefineAssociation(schema.name, schema.superClass)
                                         : builder.DefineClass(schema.name, schema.superClass);
  definition.Qualifier("DisplayName", TCIMValue::String(schema.displayName));
  for (const TPropertySchema& property : schema.properties) Declare(definition, property);
}

}  // namespace NInventory
