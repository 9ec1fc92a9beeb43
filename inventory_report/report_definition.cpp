// The built-in report definition: how the classes of the live inventory are presented.
#include "inventory_report/report_definition.h"

#include <utility>

namespace {

// Builds, as plain data, the layout of a hardware report: which inventory classes appear, under
// what titles, with what columns, sort keys and links to other classes. Small helpers fill in the
// definitions, BuiltInClasses lists them, and TReportDefinition::BuiltIn keeps that list for the
// life of the program. A caller looks a class up by name with Find, then MakeReportClass turns its
// columns and sort keys into the TReportParameters records. Classes refer to one another by name
// strings (host classes, association classes and targets), so a renamed class must be changed
// wherever it is mentioned. The list keeps its order, and one step depends on it: graphics and
// power are inserted before the sensors.
typedef TReportParameters::TReportProperty TReportProperty;

// Every column of a table keeps its values at least three characters narrower than the cell
// (2 × percent − 2), since a cell is cut at its width less 3; the percents of a table add up to 100.
TColumnDefinition Column(std::string property, std::string widthPercent, std::string label = std::string()) {
  // An omitted label stays empty here and is handed on empty by FillReportProperty, as for
  // Column("Level", "8"). The width is text, not a number, so nothing here checks that it is
  // numeric or what a table's widths add up to.
  TColumnDefinition column;
  column.property = std::move(property);
  column.widthPercent = std::move(widthPercent);
  column.label = std::move(label);
  return column;
}

// The property is one of the class at the far end of the association, not of the row's own class:
// the disks' "Mounted on" column reads MountPoint, which belongs to CIM_FileSystem. A target that
// is not empty is also what tells MakeReportClass that the column is a linked one, so a linked
// column needs one.
TColumnDefinition Linked(std::string property, std::string widthPercent, std::string label,
                         std::string associationClass, std::string target, std::string secondaryTarget = std::string()) {
  TColumnDefinition column = Column(std::move(property), std::move(widthPercent), std::move(label));
  column.associationClass = std::move(associationClass);
  column.associationTarget = std::move(target);
  column.secondaryTarget = std::move(secondaryTarget);
  return column;
}

// Sets what the classes have in common and leaves the other fields at their defaults; tableTitle,
// hostClass, columns and the rest are assigned afterwards by whoever needs them.
TClassDefinition Define(std::string className, std::string title, TPresentation presentation) {
  TClassDefinition definition;
  definition.className = std::move(className);
  definition.title = std::move(title);
  definition.presentation = presentation;
  return definition;
}

// A class whose instances link others; the report shows it in its linked classes' columns, and a
// report of changes names its rows after what the links join.
TClassDefinition Links(std::string className, std::string tableTitle) {
  // The title is fixed to that of the CIM_DiskDrive section, since the links defined here all join
  // parts of the storage stack; the table title tells one link class from another.
  TClassDefinition definition = Define(std::move(className), "Storage", TPresentation::Association);
  definition.tableTitle = std::move(tableTitle);
  return definition;
}

// The order of the columns is the order in which MakeReportClass emits them, and the first sort
// key comes first in the sorter. Without sort keys, as for processors and memory modules, the
// sorter stays empty and no column is marked sortable.
TClassDefinition Table(std::string className, std::string title, std::vector<TColumnDefinition> columns,
                       std::vector<std::string> sortKeys = {}) {
  TClassDefinition definition = Define(std::move(className), std::move(title), TPresentation::Columns);
  definition.columns = std::move(columns);
  definition.sortKeys = std::move(sortKeys);
  return definition;
}

// Takes the definition by value and returns the changed one, so it can wrap a Table call directly
// or a named local. With a local, a copy goes into the list: fields such as hostClass must be set
// before the call, for a later change to the local would not reach the list.
TClassDefinition Counted(TClassDefinition definition, std::string item, std::string items) {
  definition.item = std::move(item);
  definition.items = std::move(items);
  return definition;
}

// The storage stack and swap, hosted in Storage, and graphics and power, before the sensors.
void AddStackPowerAndGraphicsClasses(std::vector<TClassDefinition>& classes) {
  // DeviceID appears three times: once as the array's own name and twice through CIM_BasedOn, told
  // apart by the target. "On" gives a second target because an array can be built on partitions or
  // on whole disks; "Holders" looks for the logical volumes in the same association.
  TClassDefinition raids =
      Table("CIM_RAIDDevice", "RAID devices",
            {Column("DeviceID", "8", "Device"), Column("Level", "8"), Column("State", "10"),
             Column("RaidDisks", "8", "Members"), Column("DegradedDisks", "8", "Missing"),
             Column("SyncAction", "8", "Sync"), Column("SyncProgress", "8", "Sync %"), Column("Size", "12"),
             Linked("DeviceID", "15", "On", "CIM_BasedOn", "CIM_DiskPartition", "CIM_DiskDrive"),
             Linked("DeviceID", "15", "Holders", "CIM_BasedOn", "CIM_LogicalVolume")},
            {"DeviceID"});
  // CIM_DiskDrive carries the title "Storage", so the array's table goes with the disks. The
  // volumes and swap areas below are hosted the same way, which is why it does not matter that
  // they stand at the end of the list, after the sensors.
  raids.hostClass = "CIM_DiskDrive";
  classes.push_back(Counted(raids, "RAID device", "RAID devices"));
  TClassDefinition volumes =
      Table("CIM_LogicalVolume", "Logical volumes",
            {Column("DeviceID", "8", "Device"), Column("MapperName", "16", "Mapper name"),
             Column("VolumeGroup", "12", "Volume group"), Column("VolumeName", "12", "Logical volume"),
             Column("Subsystem", "9"), Column("Size", "11"),
             Column("LowerDevices", "12", "On"), Column("Paths", "8"),
             Linked("MountPoint", "12", "Mounted on", "CIM_ResidesOnExtent", "CIM_FileSystem")},
            {"DeviceID"});
  volumes.hostClass = "CIM_DiskDrive";
  classes.push_back(Counted(volumes, "logical volume", "logical volumes"));
  TClassDefinition swaps = Table("CIM_SwapSpace", "Swap areas",
                                 {Column("Name", "30", "Device"), Column("Type", "14"), Column("Size", "18"),
                                  Column("Used", "18"), Column("Priority", "20")},
                                 {"Name"});
  swaps.hostClass = "CIM_DiskDrive";
  classes.push_back(Counted(swaps, "swap area", "swap areas"));
  // The association that both linked columns of the RAID table follow; the name must stay the same
  // in the three places.
  classes.push_back(Links("CIM_BasedOn", "Storage layers"));

  // Gathered apart from the list so that they can go in as one block, in this order: graphics,
  // batteries, power supplies.
  std::vector<TClassDefinition> devices;
  devices.push_back(Counted(Table("CIM_VideoController", "Graphics",
                          {Column("DeviceID", "10", "Address"), Column("Name", "30"),
                           Column("VendorName", "20", "Vendor"), Column("Driver", "10"),
                           Column("AdapterRAM", "10", "Memory"), Column("Connectors", "20")},
                          {"DeviceID"}),
                            "graphics adapter", "graphics adapters"));

  TClassDefinition batteries =
      Table("CIM_Battery", "Power",
            {Column("DeviceID", "7", "Battery"), Column("Manufacturer", "10"), Column("Model", "10"),
             Column("Technology", "7", "Type"), Column("Status", "10"),
             Column("EstimatedChargeRemaining", "6", "Charge"), Column("CycleCount", "6", "Cycles"),
             Column("Health", "6"), Column("FullEnergy", "9", "Full energy"),
             Column("DesignEnergy", "9", "Design energy"), Column("FullCharge", "10", "Full charge"),
             Column("DesignCharge", "10", "Design charge")},
            {"DeviceID"});
  // The section's title is "Power" while this table has a heading of its own, because the power
  // supplies' table is hosted in the same section.
  batteries.tableTitle = "Batteries";
  devices.push_back(Counted(batteries, "battery", "batteries"));
  TClassDefinition supplies = Table("CIM_PowerSupply", "Power supplies",
                                    {Column("DeviceID", "30", "Supply"), Column("Type", "35"), Column("Online", "35")},
                                    {"DeviceID"});
  supplies.hostClass = "CIM_Battery";
  devices.push_back(Counted(supplies, "power supply", "power supplies"));
  // Looked up after the last push_back above, since growing the vector may move its elements and
  // would leave an earlier iterator dangling. If no sensor class is in the list, the search ends
  // at end() and the block is appended instead.
  auto sensors = classes.begin();
  while (sensors != classes.end() && sensors->className != "CIM_NumericSensor") ++sensors;
  // The insertion keeps the block's order and pushes the sensors back: USB devices, graphics,
  // batteries, power supplies, sensors, cooling devices.
  classes.insert(sensors, devices.begin(), devices.end());
}

// Builds the whole list anew at each call; BuiltIn calls it once and keeps the result.
// Name-and-value classes use Define and have no columns, while tables use Table and are then
// adjusted through a local where they need a host, a heading or wrapped values.
std::vector<TClassDefinition> BuiltInClasses() {
  std::vector<TClassDefinition> classes;
  classes.push_back(Counted(Define("CIM_ComputerSystem", "Computer system", TPresentation::NameValue), "computer", "computers"));
  classes.push_back(Counted(Define("CIM_OperatingSystem", "Operating system", TPresentation::NameValue), "operating system", "operating systems"));

  TClassDefinition processors =
      Table("CIM_Processor", "Processors",
            {Column("DeviceID", "6", "Processor"), Column("Name", "27"), Column("Manufacturer", "9"),
             Column("Family", "4"), Column("Model", "4"), Column("Stepping", "5"),
             Column("NumberOfCores", "4", "Cores"), Column("NumberOfLogicalProcessors", "5", "Threads"),
             Column("CurrentClockSpeed", "6", "Clock"), Column("MaxClockSpeed", "5", "Max clock"),
             Column("MinClockSpeed", "5", "Min clock"), Column("L1CacheSize", "6", "L1 cache"),
             Column("L2CacheSize", "7", "L2 cache"), Column("L3CacheSize", "7", "L3 cache")});
  // Each pair is a property and its label. Microcode and the flags are kept out of the columns,
  // whose percents already add up to 100; the flags, a long list on common processors, get a
  // titled part of their own.
  processors.wrapped = {{"Microcode", "Microcode"}};
  processors.trailing = {{"Flags", "Flags"}};
  processors.trailingTitle = "Processor flags";
  classes.push_back(Counted(processors, "processor", "processors"));
  TClassDefinition vulnerabilities =
      Table("CIM_ProcessorVulnerability", "Processor vulnerabilities",
            {Column("Name", "20", "Vulnerability"), Column("Status", "14"), Column("Details", "66")}, {"Name"});
  // Names the class whose section takes this table in, so the vulnerabilities stand with the
  // processors although they are a class of their own.
  vulnerabilities.hostClass = "CIM_Processor";
  classes.push_back(Counted(vulnerabilities, "vulnerability", "vulnerabilities"));

  classes.push_back(Counted(Define("CIM_Memory", "Memory", TPresentation::NameValue), "system memory", "system memories"));
  classes.push_back(Counted(
      Table("CIM_PhysicalMemory", "Memory modules",
            {Column("Tag", "7"), Column("DeviceLocator", "12", "Locator"), Column("BankLabel", "10", "Bank"),
             Column("Capacity", "9"), Column("Speed", "6", "Speed"), Column("ConfiguredSpeed", "7", "Configured"),
             Column("Manufacturer", "12"), Column("PartNumber", "16", "Part number"),
             Column("SerialNumber", "11", "Serial number"), Column("MemoryType", "10", "Type")}),
      "memory module", "memory modules"));
  TClassDefinition memoryErrors =
      Table("CIM_MemoryErrors", "Memory errors",
            {Column("DeviceID", "10", "Device"), Column("Controller", "16"), Column("Label", "24"),
             Column("Location", "14"), Column("Size", "8"), Column("MemoryType", "10", "Type"),
             Column("CorrectedErrors", "9", "Corrected"), Column("UncorrectedErrors", "9", "Uncorrected")},
            {"DeviceID"});
  // In the section of the memory modules, or in one of its own when a run without root has none.
  memoryErrors.hostClass = "CIM_PhysicalMemory";
  classes.push_back(Counted(memoryErrors, "memory error counter", "memory error counters"));

  // Here DeviceID is both the disk's own name and, through CIM_MediaPartition, the name of its
  // partitions. The sort key DeviceID therefore marks the "Device" column as sortable but not
  // "Partitions".
  TClassDefinition disks = Table(
      "CIM_DiskDrive", "Storage",
      {Column("DeviceID", "8", "Device"), Column("Model", "12"), Column("Vendor", "8"),
       Column("SerialNumber", "11", "Serial number"), Column("FirmwareRevision", "7", "Firmware"), Column("Size", "9"),
       Column("Rotational", "7"), Column("Removable", "7"), Column("LogicalBlockSize", "7", "Block size"),
       Linked("DeviceID", "8", "Partitions", "CIM_MediaPartition", "CIM_DiskPartition"),
       Linked("MountPoint", "8", "Mounted on", "CIM_ResidesOnExtent", "CIM_FileSystem"),
       Column("Holders", "8", "Used by")},
      {"DeviceID"});
  // Partitions, file systems, NVMe controllers, RAID devices, volumes and swap share the section
  // titled "Storage", so the disks' table needs a heading that names the disks alone.
  disks.tableTitle = "Disk drives";
  classes.push_back(Counted(disks, "disk", "disks"));
  // CIM_MediaPartition is followed here towards the disk, the opposite way from the disks'
  // "Partitions" column. Two columns follow CIM_ResidesOnExtent to the same file system, one for
  // its type and one for its mount point.
  TClassDefinition partitions =
      Table("CIM_DiskPartition", "Partitions",
            {Column("DeviceID", "12", "Partition"), Column("PartitionNumber", "8", "Number"),
             Column("StartingOffset", "12", "Start"), Column("Size", "12"),
             Linked("DeviceID", "10", "Disk", "CIM_MediaPartition", "CIM_DiskDrive"),
             Linked("FileSystemType", "12", "File system", "CIM_ResidesOnExtent", "CIM_FileSystem"),
             Linked("MountPoint", "34", "Mount point", "CIM_ResidesOnExtent", "CIM_FileSystem")},
            {"DeviceID"});
  partitions.hostClass = "CIM_DiskDrive";
  classes.push_back(Counted(partitions, "partition", "partitions"));
  // The link's target is CIM_StorageExtent rather than CIM_DiskPartition, since disks, partitions
  // and logical volumes all have columns that reach file systems through this association. Rows
  // are sorted by mount point, not by device.
  TClassDefinition fileSystems =
      Table("CIM_FileSystem", "File systems",
            {Column("Name", "20", "Device"),
             Linked("DeviceID", "12", "On extent", "CIM_ResidesOnExtent", "CIM_StorageExtent"),
             Column("FileSystemType", "10", "Type"), Column("MountPoint", "24", "Mount point"), Column("Size", "12"),
             Column("FreeSpace", "12", "Free"), Column("UsedPercent", "10", "Used %")},
            {"MountPoint"});
  fileSystems.hostClass = "CIM_DiskDrive";
  classes.push_back(Counted(fileSystems, "file system", "file systems"));
  TClassDefinition nvme =
      Table("CIM_NVMeController", "NVMe controllers",
            {Column("DeviceID", "8", "Controller"), Column("Model", "20"), Column("SerialNumber", "14", "Serial number"),
             Column("FirmwareRevision", "10", "Firmware"), Column("Transport", "9"), Column("State", "8"),
             Column("Address", "13"), Column("Namespaces", "18")},
            {"DeviceID"});
  nvme.hostClass = "CIM_DiskDrive";
  classes.push_back(Counted(nvme, "NVMe controller", "NVMe controllers"));

  // IPv6 addresses are long and many: they wrap in a grid under the table. The MAC address is the
  // permanent one, with the one the port uses now under it where that differs.
  TClassDefinition ports =
      Table("CIM_NetworkPort", "Network ports",
            {Column("DeviceID", "8", "Interface"), Column("PortType", "7", "Type"),
             Column("PermanentAddress", "14", "MAC address"),
             Column("LinkState", "6", "State"), Column("Speed", "5", "Speed"), Column("Duplex", "5"), Column("MTU", "5"),
             Column("Driver", "7"),
             Column("Master", "7", "Member of"), Column("VlanID", "5", "VLAN"), Column("IPv4Addresses", "11", "IPv4"),
             Column("BondMode", "9", "Bond mode"), Column("ActiveMember", "8", "Active")},
            {"DeviceID"});
  // VlanParent is listed here rather than as a column beside VlanID, so a VLAN's number stands in
  // the table and the port it is on stands under it.
  ports.wrapped = {{"VlanParent", "VLAN on"}, {"IPv6Addresses", "IPv6"}};
  classes.push_back(Counted(ports, "port", "ports"));
  // This class and the InfiniBand, PCI and USB ones after it are given no host class, unlike the
  // storage tables above.
  classes.push_back(Counted(Table("CIM_FCPort", "Fibre Channel",
                                  {Column("DeviceID", "10", "Host"), Column("PortName", "20", "WWPN"),
                                   Column("NodeName", "20", "WWNN"), Column("PortState", "12", "State"),
                                   Column("Speed", "10"), Column("PortType", "28", "Port type")},
                                  {"DeviceID"}),
                            "Fibre Channel port", "Fibre Channel ports"));
  classes.push_back(Counted(Table("CIM_InfiniBandPort", "InfiniBand",
                                  {Column("DeviceID", "10", "Port"), Column("State", "8"),
                                   Column("PhysicalState", "10", "Physical state"), Column("Rate", "16"),
                                   Column("LinkLayer", "10", "Link layer"), Column("LID", "6"),
                                   Column("NodeGUID", "16", "Node GUID"), Column("FirmwareRevision", "12", "Firmware"),
                                   Column("BoardID", "12", "Board")},
                                  {"DeviceID"}),
                            "InfiniBand port", "InfiniBand ports"));
  classes.push_back(Counted(Table(
      "CIM_PCIDevice", "PCI devices",
      {Column("DeviceID", "9", "Address"), Column("VendorID", "6", "Vendor"), Column("ProductID", "6", "Product"),
       Column("ClassCode", "5", "Class"), Column("Revision", "4", "Rev"), Column("VendorName", "15", "Vendor name"),
       Column("ProductName", "20", "Product name"), Column("SubsystemName", "15", "Subsystem"),
       Column("ClassName", "12", "Class name"), Column("Driver", "8")},
      {"DeviceID"}),
      "PCI device", "PCI devices"));
  classes.push_back(Counted(
      Table("CIM_USBDevice", "USB devices",
            {Column("DeviceID", "7", "Port"), Column("VendorID", "6", "Vendor"), Column("ProductID", "6", "Product"),
             Column("Manufacturer", "15"), Column("Product", "18"), Column("VendorName", "16", "Vendor name"),
             Column("ProductName", "18", "Product name"), Column("Speed", "6", "Speed"), Column("Driver", "8")},
            {"DeviceID"}),
      "USB device", "USB devices"));

  // Made with Define and given its columns by hand because Table would set the Columns
  // presentation instead of Sensors.
  TClassDefinition sensors = Define("CIM_NumericSensor", "Sensors", TPresentation::Sensors);
  sensors.columns = {Column("DeviceID", "20", "Sensor"), Column("ElementName", "30", "Label"),
                     Column("SensorType", "20", "Type"), Column("CurrentReading", "30", "Reading")};
  // The same property as the "Reading" column's; the two strings have to be changed together.
  sensors.readingProperty = "CurrentReading";
  classes.push_back(Counted(sensors, "sensor", "sensors"));
  TClassDefinition cooling =
      Table("CIM_CoolingDevice", "Cooling devices",
            {Column("DeviceID", "30", "Device"), Column("Type", "40"), Column("CurrentState", "15", "State"),
             Column("MaxState", "15", "Highest state")},
            {"DeviceID"});
  classes.push_back(Counted(cooling, "cooling device", "cooling devices"));

  TClassDefinition collection = Define("CIM_DataCollection", "Data collection", TPresentation::Collection);
  // The three load averages are taken at the time of the collection, which its table shows.
  collection.sampleRows = {
      {"Load averages", {"LoadAverage1Minute", "LoadAverage5Minutes", "LoadAverage15Minutes"}, "(1, 5, 15 min)"}};
  // The label repeats the load averages' row, the machine type stands in the operating system's
  // section, and the interval is the kernel's own, the same on every machine.
  collection.unshownProperties = {"ElementName", "MachineType", "SampleInterval"};
  classes.push_back(Counted(collection, "collection", "collections"));
  // The singular and plural are whole phrases, not nouns alone, because what is counted is the
  // files: one "file not understood", several "files not understood".
  classes.push_back(Counted(Table("CIM_CollectionWarning", "Data collection warnings",
                                  {Column("File", "80"), Column("Reason", "20")}, {"File"}),
                            "file not understood", "files not understood"));
  // The associations behind the linked columns of disks, partitions, file systems and volumes.
  // They are listed as classes in their own right so that Find knows them too.
  classes.push_back(Links("CIM_MediaPartition", "Partitions on disks"));
  classes.push_back(Links("CIM_ResidesOnExtent", "File systems on devices"));
  // Has to come after the sensors are in the list, because it searches for them to place graphics
  // and power; called earlier, it would put those at the end of what was there so far.
  AddStackPowerAndGraphicsClasses(classes);
  // Given neither a title nor counted names, and added after the call above so that it stays the
  // last class of the list.
  classes.push_back(Define("CIM_InventoryOmission", "", TPresentation::Omission));
  return classes;
}

}  // namespace

// For a caller that wants a single record by value; MakeReportClass fills its records in place
// with FillReportProperty instead, so both ways give the same fields.
TReportProperty TColumnDefinition::MakeReportProperty(bool sortable) const {
  TReportProperty record;
  FillReportProperty(record, sortable);
  return record;
}

// Writes only the fields named below and leaves the record's others as they were, so it expects a
// freshly made record. The separator is not set by Column or Linked, so the built-in columns pass
// on the default of TColumnDefinition.
void TColumnDefinition::FillReportProperty(TReportProperty& record, bool sortable) const {
  record.propertyName = property;
  record.columnWidth = widthPercent;
  record.label = label;
  record.associationClass = associationClass;
  record.associationTarget = associationTarget;
  record.secondaryAssociationTarget = secondaryTarget;
  record.separator = separator;
  record.flag = sortable;
}

// Shown selects columns by their position in the definition's columns, and null means all of them.
// Host class, counted names, wrapped and trailing values are not carried into the result; a caller
// reads those from the definition itself.
TReportParameters::TReportClass TClassDefinition::MakeReportClass(const std::vector<bool>* shown) const {
  TReportParameters::TReportClass section;
  section.text1 = className;
  section.text2 = title;
  section.flag1 = true;  // a header row above the rows
  section.text3 = "100";
  section.properties.reserve(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A mask shorter than the columns hides the rest instead of being read past its end: with
    // {true, false} and three columns, only the first is emitted.
    if (shown != nullptr && (i >= shown->size() || !(*shown)[i])) continue;
    const TColumnDefinition& column = columns[i];
    bool sortable = false;
    for (const std::string& key : sortKeys) {
      // A linked column may bear the same property name as a sort key, but its value comes from
      // another object. For the RAID devices, sorted by DeviceID, "Device" is sortable while "On"
      // and "Holders" are not.
      sortable = sortable || (key == column.property && column.associationTarget.empty());
    }
    // The record is added first and filled where it lies, which spares a copy of its many strings.
    section.properties.emplace_back();
    column.FillReportProperty(section.properties.back(), sortable);
  }
  // The sort keys are taken whatever the mask says, so a key whose column is hidden still goes
  // into the sorter, in the definition's order.
  section.sorter.keys.reserve(sortKeys.size());
  for (const std::string& key : sortKeys) {
    TReportParameters::TInstanceSorter::TSortKey sortKey;
    sortKey.key = key;
    section.sorter.keys.push_back(sortKey);
  }
  return section;
}

// Both arguments are taken by value and moved in, so the definition owns its classes and a caller
// that passes temporaries pays for no copy.
TReportDefinition::TReportDefinition(std::string reportTitle, std::vector<TClassDefinition> classDefinitions)
    : title(std::move(reportTitle)), classes(std::move(classDefinitions)) {}

// Built at the first call and then shared; the language makes that initialisation happen once even
// when threads call together. The reference, and the pointers Find returns from it, stay good
// until the program's static objects are destroyed.
const TReportDefinition& TReportDefinition::BuiltIn() {
  static const TReportDefinition definition("Hardware inventory report", BuiltInClasses());
  return definition;
}

// Compares names exactly, in list order, so of two definitions with one class name the later would
// never be found. The pointer points into this object's own list: it must not outlive the
// definition, and callers have to expect null for a class that has none.
const TClassDefinition* TReportDefinition::Find(const std::string& className) const {
  for (const TClassDefinition& definition : classes) {
    if (definition.className == className) {
      return &definition;
    }
  }
  return nullptr;
}
