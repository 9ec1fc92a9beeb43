// Storage networks: Fibre Channel host ports (/sys/class/fc_host) and InfiniBand ports
// (/sys/class/infiniband/DEVICE/ports/N).
#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/network_topology.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {

namespace {

// A world wide name read from the file; a file that holds none is noted.
std::optional<std::string> ReadWorldWideName(TSharedSources& sources, const std::string& path) {
  const auto text = ReadRawLine(path);
  // A file that cannot be read is not noted; only text that was read and then refused by
  // WorldWideName counts as unparsed.
  if (!text) return std::nullopt;
  const auto name = WorldWideName(*text);
  if (!name) sources.NoteUnparsed(path);
  return name;
}

// Gives one instance for each entry of the folder. ListFolder returns an empty list for a folder
// that is missing, so a machine without such hosts gets no class from here.
void CollectFibreChannel(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const std::string hosts = JoinPath(roots.sysRoot, "class/fc_host");
  for (const std::string& host : ListFolder(hosts)) {
    const std::string folder = JoinPath(hosts, host);
    TPropertyValues values;
    // The sanitised name is only for the output; the paths need the folder's name exactly as
    // listed.
    AddText(values, "DeviceID", SanitizeDeviceText(host));
    AddText(values, "PortName", ReadWorldWideName(sources, JoinPath(folder, "port_name")));
    AddText(values, "NodeName", ReadWorldWideName(sources, JoinPath(folder, "node_name")));
    AddText(values, "PortState", ReadDeviceText(JoinPath(folder, "port_state")));
    const auto speed = ReadDeviceText(JoinPath(folder, "speed"));
    // The word "unknown" is no speed, so the property is left out rather than shown with that
    // text.
    if (speed && *speed != "unknown") AddText(values, "Speed", speed);
    AddText(values, "PortType", ReadDeviceText(JoinPath(folder, "port_type")));
    // Called within the loop, ahead of AddInstance, so the class is defined only once there is a
    // port to put in it. It runs again for each further host.
    DefineSchemaClass(builder, "CIM_FCPort");
    builder.AddInstance("CIM_FCPort", values);
  }
}

// Walks two levels, devices and then their ports, and gives one instance for each port. A device
// without numbered ports adds nothing, not even the class.
void CollectInfiniBand(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  const std::string devices = JoinPath(roots.sysRoot, "class/infiniband");
  for (const std::string& device : ListFolder(devices)) {
    const std::string folder = JoinPath(devices, device);
    // These three belong to the device, so they are read once here and repeated in each of its
    // ports.
    const auto nodeGuid = ReadDeviceText(JoinPath(folder, "node_guid"));
    const auto firmware = ReadDeviceText(JoinPath(folder, "fw_ver"));
    const auto board = ReadDeviceText(JoinPath(folder, "board_id"));
    for (const std::string& port : ListFolder(JoinPath(folder, "ports"))) {
      // Port folders are named by number; an entry such as "1" is taken and one whose name is not
      // a number is skipped.
      if (!ParseUnsigned(port)) continue;
      const std::string portFolder = JoinPath(folder, "ports/" + port);
      TPropertyValues values;
      // The port number alone repeats across devices, so the device's name goes before it: port 1
      // of "mlx5_0" is "mlx5_0/1".
      AddText(values, "DeviceID", SanitizeDeviceText(device + "/" + port));
      AddText(values, "NodeGUID", nodeGuid);
      AddText(values, "SystemImageGUID", ReadDeviceText(JoinPath(folder, "sys_image_guid")));
      AddText(values, "FirmwareRevision", firmware);
      AddText(values, "BoardID", board);
      // The kernel writes states with their numbers: "4: ACTIVE", "5: LinkUp".
      const auto state = ReadRawLine(JoinPath(portFolder, "state"));
      const auto physical = ReadRawLine(JoinPath(portFolder, "phys_state"));
      // ReadRawLine returns the line unsanitised, unlike ReadDeviceText, so the text is sanitised
      // here before its number is taken off.
      if (state) AddText(values, "State", WithoutStateNumber(SanitizeDeviceText(*state)));
      if (physical) AddText(values, "PhysicalState", WithoutStateNumber(SanitizeDeviceText(*physical)));
      AddText(values, "Rate", ReadDeviceText(JoinPath(portFolder, "rate")));
      AddText(values, "LinkLayer", ReadDeviceText(JoinPath(portFolder, "link_layer")));
      AddText(values, "LID", ReadDeviceText(JoinPath(portFolder, "lid")));
      DefineSchemaClass(builder, "CIM_InfiniBandPort");
      builder.AddInstance("CIM_InfiniBandPort", values);
    }
  }
}

}  // namespace

// The two parts are independent, and either may find nothing. Only the Fibre Channel part takes
// the shared sources, because it notes the names it could not parse.
void CollectStorageNetworks(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  CollectFibreChannel(roots, sources, builder);
  CollectInfiniBand(roots, builder);
}

}  // namespace NInventory
