// Block devices: the disks, md RAID devices and device mapper volumes of /sys/block with their
// partitions and what each sits on, the mounted file systems of /proc/self/mountinfo matched to
// them by device number, and the swap areas of /proc/swaps.
#include <climits>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/inventory_omission.h"
#include "collector/mount_table.h"
#include "collector/property_values.h"
#include "collector/storage_stack.h"
#include "collector/swap_areas.h"
#include "collector/sysfs_files.h"
#include "collector/udev_database.h"

namespace NInventory {
namespace {

// sysfs counts sizes and offsets in sectors of 512 bytes, whatever the device's block size.
constexpr std::uint64_t kSectorBytes = 512;

std::optional<std::uint64_t> Sectors(const std::string& path) {
  const auto sectors = ReadUnsigned(path);
  if (!sectors || *sectors > UINT64_MAX / kSectorBytes) return std::nullopt;
  return *sectors * kSectorBytes;
}

std::optional<bool> Flag(const std::string& path) {
  const auto number = ReadUnsigned(path);
  if (!number) return std::nullopt;
  return *number != 0;
}

// A vendor given as a PCI vendor ID ("0x1af4", virtio and NVMe disks).
std::optional<unsigned> PciVendorId(const std::optional<std::string>& vendor) {
  if (!vendor || vendor->size() != 6 || vendor->compare(0, 2, "0x") != 0) return std::nullopt;
  const auto id = ParseUnsigned(*vendor, 16);
  if (!id) return std::nullopt;
  return static_cast<unsigned>(*id);
}

// A udev property as device text, as the device wrote it where udev kept that; nothing when it
// is absent or blank.
std::optional<std::string> UdevText(const std::map<std::string, std::string>& udev, const char* key) {
  const auto text = UdevPropertyText(udev, key);
  if (!text) return std::nullopt;
  return SanitizeDeviceText(*text);
}

// Whether a line of /proc/mdstat starts with an array's name ("md0 : active raid1 ..."), even
// one the parser did not understand.
bool ListsAnyArray(const std::string& mdStat) {
  for (const std::string& line : SplitLines(mdStat)) {
    if (line.compare(0, 2, "md") == 0) return true;
  }
  return false;
}

TPropertyValues DiskValues(const TInventoryRoots& roots, const std::string& name, const std::string& folder,
                           const TPciNames& pciNames) {
  const std::string device = JoinPath(folder, "device");
  const std::string queue = JoinPath(folder, "queue");
  // What udev learnt of the disk (from its inquiry pages) stands in where sysfs is silent.
  const auto udev = BlockDeviceUdevProperties(roots, ReadRawLine(JoinPath(folder, "dev")).value_or(""));
  TPropertyValues values;
  AddText(values, "DeviceID", SanitizeDeviceText(name));
  AddUnsigned(values, "Size", Sectors(JoinPath(folder, "size")));
  auto model = ReadDeviceText(JoinPath(device, "model"));
  if (!model) model = UdevText(udev, "ID_MODEL");
  AddText(values, "Model", model);
  const auto vendor = ReadDeviceText(JoinPath(device, "vendor"));
  AddText(values, "Vendor", vendor);
  // NVMe disks keep the serial beside the model, virtio disks beside the size; a SCSI disk's
  // is only in udev's database.
  auto serial = ReadDeviceText(JoinPath(device, "serial"));
  if (!serial) serial = ReadDeviceText(JoinPath(folder, "serial"));
  if (!serial) serial = UdevText(udev, "ID_SERIAL_SHORT");
  AddText(values, "SerialNumber", serial);
  AddBoolean(values, "Rotational", Flag(JoinPath(queue, "rotational")));
  AddBoolean(values, "Removable", Flag(JoinPath(folder, "removable")));
  AddUnsigned(values, "LogicalBlockSize", ReadUnsigned(JoinPath(queue, "logical_block_size")));
  // NVMe controllers name their firmware firmware_rev, SCSI devices rev.
  auto firmware = ReadDeviceText(JoinPath(device, "firmware_rev"));
  if (!firmware) firmware = ReadDeviceText(JoinPath(device, "rev"));
  AddText(values, "FirmwareRevision", firmware);
  if (const auto vendorId = PciVendorId(vendor)) AddText(values, "VendorName", pciNames.VendorName(*vendorId));
  // What sits on the whole disk (a multipath volume over its paths, LVM or RAID on it).
  std::vector<std::string> holders;
  for (const std::string& holder : ListFolder(JoinPath(folder, "holders"))) holders.push_back(SanitizeDeviceText(holder));
  AddTextArray(values, "Holders", holders);
  // The name the disk itself reports, whichever port it sits on: SCSI disks in the device,
  // NVMe namespaces beside their size.
  auto wwn = ReadDeviceText(JoinPath(device, "wwid"));
  if (!wwn) wwn = ReadDeviceText(JoinPath(folder, "wwid"));
  AddText(values, "WWN", wwn);
  return values;
}

// md/ in sysfs first; /proc/mdstat for what it lacks, and for the bitmap, which only mdstat tells.
TPropertyValues RaidValues(const std::string& name, const std::string& folder, const TMdStatArray& status) {
  const std::string md = JoinPath(folder, "md");
  TPropertyValues values;
  AddText(values, "DeviceID", SanitizeDeviceText(name));
  auto size = Sectors(JoinPath(folder, "size"));
  if (!size || *size == 0) size = status.sizeBytes;
  AddUnsigned(values, "Size", size);
  AddText(values, "Level", ReadDeviceText(JoinPath(md, "level")));
  AddText(values, "State", ReadDeviceText(JoinPath(md, "array_state")));
  // While a reshape changes the member count the kernel writes "11 (10)": now 11, before 10.
  const auto raidDisks = ParseRaidDisks(ReadRawLine(JoinPath(md, "raid_disks")).value_or(""));
  if (raidDisks) {
    AddUnsigned(values, "RaidDisks", raidDisks->members);
    AddUnsigned(values, "ReshapeFromDisks", raidDisks->reshapedFrom);
  }
  AddUnsigned(values, "DegradedDisks", ReadUnsigned(JoinPath(md, "degraded")));
  auto action = ReadDeviceText(JoinPath(md, "sync_action"));
  if (!action && status.action) action = SanitizeDeviceText(*status.action);
  if (!action && raidDisks && raidDisks->reshapedFrom) action = std::string("reshape");
  AddText(values, "SyncAction", action);
  if (action && *action != "idle") {
    std::optional<std::uint64_t> progress;
    if (const auto completed = ReadRawLine(JoinPath(md, "sync_completed"))) progress = SyncProgressPercent(*completed);
    if (!progress) progress = status.progressPercent;
    AddUnsigned(values, "SyncProgress", progress);
  }
  if (status.bitmap) AddText(values, "Bitmap", SanitizeDeviceText(*status.bitmap));
  return values;
}

// A volume names what it sits on, whatever kind of device that is; a multipath volume also its
// paths, each with the state of its SCSI device ("sdc running", "sdd offline").
TPropertyValues VolumeValues(const std::string& name, const std::string& blocks, std::string& mapperName) {
  const std::string folder = JoinPath(blocks, name);
  const std::string dm = JoinPath(folder, "dm");
  TPropertyValues values;
  AddText(values, "DeviceID", SanitizeDeviceText(name));
  AddUnsigned(values, "Size", Sectors(JoinPath(folder, "size")));
  mapperName = ReadRawLine(JoinPath(dm, "name")).value_or("");
  if (!mapperName.empty()) AddText(values, "MapperName", SanitizeDeviceText(mapperName));
  const auto subsystem = DeviceMapperSubsystem(ReadRawLine(JoinPath(dm, "uuid")).value_or(""));
  if (subsystem) AddText(values, "Subsystem", SanitizeDeviceText(*subsystem));
  if (subsystem && *subsystem == "LVM") {
    if (const auto names = SplitLvmMapperName(mapperName)) {
      AddText(values, "VolumeGroup", SanitizeDeviceText(names->first));
      AddText(values, "VolumeName", SanitizeDeviceText(names->second));
    }
  }
  std::vector<std::string> lower, paths;
  for (const std::string& device : ListFolder(JoinPath(folder, "slaves"))) {
    lower.push_back(SanitizeDeviceText(device));
    const auto state = ReadDeviceText(JoinPath(blocks, device + "/device/state"));
    paths.push_back(lower.back() + (state ? " " + *state : ""));
  }
  AddTextArray(values, "LowerDevices", lower);
  if (subsystem && *subsystem == "mpath") AddTextArray(values, "Paths", paths);
  return values;
}

std::string DeviceNumber(unsigned major, unsigned minor) { return std::to_string(major) + ":" + std::to_string(minor); }

struct TExtents {
  std::map<std::string, std::string> byName;    // sysfs name to object path
  std::map<std::string, std::string> byNumber;  // "major:minor" to object path
  std::map<std::string, std::string> mapperNames;  // device mapper name to sysfs name

  void Add(const std::string& name, const std::string& folder, const std::string& path) {
    byName[name] = path;
    if (const auto number = ReadRawLine(JoinPath(folder, "dev"))) byNumber[*number] = path;
  }
};

// The sysfs name of the block device that a mount's source names, if it is one: for file
// systems whose device number is no block device's (btrfs).
std::string BlockDeviceName(const TInventoryRoots& roots, std::string source, const TExtents& extents) {
  if (roots.IsRunningMachine()) {
    // Sources such as /dev/disk/by-uuid/... are links to the device node.
    char resolved[PATH_MAX];
    if (realpath(source.c_str(), resolved) != nullptr) source = resolved;
  }
  const std::string devices = "/dev/";
  if (source.compare(0, devices.size(), devices) != 0) return "";
  std::string name = source.substr(devices.size());
  const std::string mapper = "mapper/";
  if (name.compare(0, mapper.size(), mapper) == 0) {
    const auto found = extents.mapperNames.find(name.substr(mapper.size()));
    return found == extents.mapperNames.end() ? "" : found->second;
  }
  // A device node in a subfolder (/dev/cciss/c0d0) is "cciss!c0d0" in sysfs.
  for (char& c : name) {
    if (c == '/') c = '!';
  }
  return name;
}

const std::string* ExtentOfMount(const TInventoryRoots& roots, const TMountEntry& mount, const TExtents& extents) {
  if (mount.major != 0) {
    const auto found = extents.byNumber.find(DeviceNumber(mount.major, mount.minor));
    return found == extents.byNumber.end() ? nullptr : &found->second;
  }
  if (IsNetworkFileSystem(mount.type)) return nullptr;
  const auto found = extents.byName.find(BlockDeviceName(roots, mount.source, extents));
  return found == extents.byName.end() ? nullptr : &found->second;
}

void CollectFileSystems(const TInventoryRoots& roots, const TExtents& extents, TNamespaceBuilder& builder) {
  // Without mountinfo (an old kernel, a restricted container) /proc/mounts names the same
  // mounts without their device numbers; they are matched by the device's name then.
  const auto mountInfo = ReadWholeFile(JoinPath(roots.procRoot, "self/mountinfo"));
  const auto procMounts = mountInfo ? std::nullopt : ReadWholeFile(JoinPath(roots.procRoot, "mounts"));
  const auto mounts = MountsInUse(mountInfo ? ParseMountInfo(*mountInfo) : ParseProcMounts(procMounts.value_or("")));
  bool holdsData = false;
  for (const TMountEntry& mount : mounts) {
    if (!HoldsData(mount)) continue;
    holdsData = true;
    TPropertyValues values;
    AddText(values, "Name", SanitizeDeviceText(mount.source));
    AddText(values, "FileSystemType", SanitizeDeviceText(mount.type));
    AddText(values, "MountPoint", SanitizeDeviceText(mount.mountPoint));
    // A server that does not answer would hold statvfs for ever; the size of a network
    // file system is taken only from a tree's stand-in.
    if (!(roots.IsRunningMachine() && IsNetworkFileSystem(mount.type))) {
      if (const auto use = FileSystemUse(roots, mount.mountPoint)) {
        AddUnsigned(values, "Size", use->sizeBytes);
        AddUnsigned(values, "FreeSpace", use->freeBytes);
        AddUnsigned(values, "UsedPercent", use->usedPercent);
      }
    }
    DefineSchemaClass(builder, "CIM_FileSystem");
    std::string fileSystemPath;
    try {
      fileSystemPath = builder.AddInstance("CIM_FileSystem", values);
    } catch (const std::invalid_argument&) {
      continue;  // one mount per mount point is in use; a repeated key is no second one
    }
    if (const std::string* extent = ExtentOfMount(roots, mount, extents)) {
      DefineSchemaClass(builder, "CIM_ResidesOnExtent");
      builder.Associate("CIM_ResidesOnExtent", *extent, fileSystemPath);
    }
  }
  // A mount table read whole that mounts nothing holding data (a machine running from memory,
  // some containers) is known to have no file system; one that could not be read says nothing.
  if (holdsData) return;
  if (mountInfo || procMounts) {
    AddAbsence(builder, "CIM_FileSystem", TAbsence::ListsNone, {mountInfo ? "/proc/self/mountinfo" : "/proc/mounts"});
  } else if (IsAbsent(roots.procRoot, "self/mountinfo") && IsAbsent(roots.procRoot, "mounts")) {
    AddAbsence(builder, "CIM_FileSystem", TAbsence::Absent, {"/proc/self/mountinfo", "/proc/mounts"});
  }
}

void CollectSwapAreas(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  for (const TSwapArea& area : ParseSwaps(ReadWholeFile(JoinPath(roots.procRoot, "swaps")).value_or(""))) {
    TPropertyValues values;
    AddText(values, "Name", SanitizeDeviceText(area.name));
    AddText(values, "Type", SanitizeDeviceText(area.type));
    AddUnsigned(values, "Size", area.sizeBytes);
    AddUnsigned(values, "Used", area.usedBytes);
    AddSigned(values, "Priority", area.priority);
    DefineSchemaClass(builder, "CIM_SwapSpace");
    try {
      builder.AddInstance("CIM_SwapSpace", values);
    } catch (const std::invalid_argument&) {
      // A name listed twice is one area.
    }
  }
}

}  // namespace

void CollectBlockDevices(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const std::string blocks = JoinPath(roots.sysRoot, "block");
  TExtents extents;
  std::vector<std::pair<std::string, std::string>> stacked;  // (lower, upper) sysfs names
  const auto mdStatText = ReadWholeFile(JoinPath(roots.procRoot, "mdstat"));
  const auto mdStat = ParseMdStat(mdStatText.value_or(""));
  bool raid = false;
  for (const std::string& device : ListFolder(blocks)) {
    const std::string folder = JoinPath(blocks, device);
    std::string path;
    if (IsFolder(JoinPath(folder, "md"))) {
      raid = true;
      DefineSchemaClass(builder, "CIM_RAIDDevice");
      const auto status = mdStat.find(device);
      path = builder.AddInstance("CIM_RAIDDevice",
                                 RaidValues(device, folder, status == mdStat.end() ? TMdStatArray() : status->second));
    } else if (IsFolder(JoinPath(folder, "dm"))) {
      std::string mapperName;
      const TPropertyValues values = VolumeValues(device, blocks, mapperName);
      DefineSchemaClass(builder, "CIM_LogicalVolume");
      path = builder.AddInstance("CIM_LogicalVolume", values);
      if (!mapperName.empty()) extents.mapperNames[mapperName] = device;
    } else {
      DefineSchemaClass(builder, "CIM_DiskDrive");
      path = builder.AddInstance("CIM_DiskDrive", DiskValues(roots, device, folder, sources.PciNames()));
    }
    extents.Add(device, folder, path);
    for (const std::string& lower : ListFolder(JoinPath(folder, "slaves"))) stacked.emplace_back(lower, device);
    for (const std::string& entry : ListFolder(folder)) {
      // The kernel names a partition after its disk ("sda1", "nvme0n1p1"); the other
      // entries are attributes, not worth an open each.
      if (entry.size() <= device.size() || entry.compare(0, device.size(), device) != 0) continue;
      const std::string partitionFolder = JoinPath(folder, entry);
      const auto number = ReadUnsigned(JoinPath(partitionFolder, "partition"));
      if (!number) continue;
      TPropertyValues values;
      AddText(values, "DeviceID", SanitizeDeviceText(entry));
      AddUnsigned(values, "Size", Sectors(JoinPath(partitionFolder, "size")));
      AddUnsigned(values, "PartitionNumber", number);
      AddUnsigned(values, "StartingOffset", Sectors(JoinPath(partitionFolder, "start")));
      DefineSchemaClass(builder, "CIM_DiskPartition");
      const std::string partitionPath = builder.AddInstance("CIM_DiskPartition", values);
      extents.Add(entry, partitionFolder, partitionPath);
      // Partitions of a RAID device are partitions too, but the association names a disk.
      if (path.compare(0, 14, "CIM_DiskDrive.") == 0) {
        DefineSchemaClass(builder, "CIM_MediaPartition");
        builder.Associate("CIM_MediaPartition", path, partitionPath);
      }
    }
  }
  for (const auto& [lower, upper] : stacked) {
    const auto lowerPath = extents.byName.find(lower);
    if (lowerPath == extents.byName.end()) continue;
    DefineSchemaClass(builder, "CIM_BasedOn");
    builder.Associate("CIM_BasedOn", lowerPath->second, extents.byName.at(upper));
  }
  // The kernel writes /proc/mdstat once its RAID driver is loaded: without it, or with an empty
  // list, the machine has no software RAID.
  if (!raid && mdStat.empty()) {
    if (IsAbsent(roots.procRoot, "mdstat")) {
      AddAbsence(builder, "CIM_RAIDDevice", TAbsence::Absent, {"/proc/mdstat"});
    } else if (mdStatText && !ListsAnyArray(*mdStatText)) {
      AddAbsence(builder, "CIM_RAIDDevice", TAbsence::ListsNone, {"/proc/mdstat"});
    }
  }
  CollectFileSystems(roots, extents, builder);
  CollectSwapAreas(roots, builder);
}

}  // namespace NInventory
