// Block devices: the disks of /sys/block with their partitions, and the file systems of
// /proc/mounts that reside on them, linked by CIM_MediaPartition and CIM_ResidesOnExtent.
#include <climits>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/inventory/class_schema.h"
#include "platform/inventory/collectors.h"
#include "platform/inventory/device_text.h"
#include "platform/inventory/mount_table.h"
#include "platform/inventory/property_values.h"
#include "platform/inventory/sysfs_files.h"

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

TPropertyValues DiskValues(const std::string& name, const std::string& folder) {
  const std::string device = JoinPath(folder, "device");
  const std::string queue = JoinPath(folder, "queue");
  TPropertyValues values;
  AddText(values, "DeviceID", SanitizeDeviceText(name));
  AddUnsigned(values, "Size", Sectors(JoinPath(folder, "size")));
  AddText(values, "Model", ReadDeviceText(JoinPath(device, "model")));
  AddText(values, "Vendor", ReadDeviceText(JoinPath(device, "vendor")));
  // NVMe and SCSI disks keep the serial beside the model, virtio disks beside the size.
  auto serial = ReadDeviceText(JoinPath(device, "serial"));
  if (!serial) serial = ReadDeviceText(JoinPath(folder, "serial"));
  AddText(values, "SerialNumber", serial);
  AddBoolean(values, "Rotational", Flag(JoinPath(queue, "rotational")));
  AddBoolean(values, "Removable", Flag(JoinPath(folder, "removable")));
  AddUnsigned(values, "LogicalBlockSize", ReadUnsigned(JoinPath(queue, "logical_block_size")));
  return values;
}

// The sysfs name of the block device that a mount's source names, if it is one.
std::string BlockDeviceName(const TInventoryRoots& roots, std::string source,
                            const std::map<std::string, std::string>& mapperNames) {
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
    const auto found = mapperNames.find(name.substr(mapper.size()));
    return found == mapperNames.end() ? "" : found->second;
  }
  // A device node in a subfolder (/dev/cciss/c0d0) is "cciss!c0d0" in sysfs.
  for (char& c : name) {
    if (c == '/') c = '!';
  }
  return name;
}

}  // namespace

void CollectBlockDevices(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  const std::string blocks = JoinPath(roots.sysRoot, "block");
  const auto disks = ListFolder(blocks);
  if (disks.empty()) return;
  DefineSchemaClass(builder, "CIM_DiskDrive");
  DefineSchemaClass(builder, "CIM_DiskPartition");
  DefineSchemaClass(builder, "CIM_MediaPartition");

  std::map<std::string, std::string> extentPaths;  // sysfs name to object path
  std::map<std::string, std::string> mapperNames;  // device-mapper name to sysfs name
  for (const std::string& disk : disks) {
    const std::string folder = JoinPath(blocks, disk);
    const std::string diskPath = builder.AddInstance("CIM_DiskDrive", DiskValues(disk, folder));
    extentPaths[disk] = diskPath;
    if (const auto mapperName = ReadRawLine(JoinPath(folder, "dm/name"))) mapperNames[*mapperName] = disk;
    for (const std::string& entry : ListFolder(folder)) {
      const std::string partitionFolder = JoinPath(folder, entry);
      const auto number = ReadUnsigned(JoinPath(partitionFolder, "partition"));
      if (!number) continue;
      TPropertyValues values;
      AddText(values, "DeviceID", SanitizeDeviceText(entry));
      AddUnsigned(values, "Size", Sectors(JoinPath(partitionFolder, "size")));
      AddUnsigned(values, "PartitionNumber", number);
      AddUnsigned(values, "StartingOffset", Sectors(JoinPath(partitionFolder, "start")));
      const std::string partitionPath = builder.AddInstance("CIM_DiskPartition", values);
      extentPaths[entry] = partitionPath;
      builder.Associate("CIM_MediaPartition", diskPath, partitionPath);
    }
  }

  const auto mounts = ParseMountTable(ReadWholeFile(JoinPath(roots.procRoot, "mounts"), 4 << 20).value_or(""));
  std::set<std::string> mounted;
  for (const TMountEntry& mount : mounts) {
    const auto extent = extentPaths.find(BlockDeviceName(roots, mount.source, mapperNames));
    // A device mounted twice (bind mounts, subvolumes) is one file system, at its first mount.
    if (extent == extentPaths.end() || !mounted.insert(mount.source).second) continue;
    TPropertyValues values;
    AddText(values, "Name", SanitizeDeviceText(mount.source));
    AddText(values, "FileSystemType", SanitizeDeviceText(mount.type));
    AddText(values, "MountPoint", SanitizeDeviceText(mount.mountPoint));
    if (const auto use = FileSystemUse(roots, mount.mountPoint)) {
      AddUnsigned(values, "Size", use->sizeBytes);
      AddUnsigned(values, "FreeSpace", use->freeBytes);
      AddUnsigned(values, "UsedPercent", use->usedPercent);
    }
    DefineSchemaClass(builder, "CIM_FileSystem");
    DefineSchemaClass(builder, "CIM_ResidesOnExtent");
    const std::string fileSystemPath = builder.AddInstance("CIM_FileSystem", values);
    builder.Associate("CIM_ResidesOnExtent", extent->second, fileSystemPath);
  }
}

}  // namespace NInventory
