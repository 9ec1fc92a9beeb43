// NVMe controllers as controllers (/sys/class/nvme/nvmeN): model, serial, firmware, transport,
// state and the namespaces they serve, which are the disks; a controller without a namespace
// is listed too.
#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {

void CollectNvmeControllers(const TInventoryRoots& roots, TSharedSources& /*sources*/, TNamespaceBuilder& builder) {
  const std::string controllers = JoinPath(roots.sysRoot, "class/nvme");
  for (const std::string& controller : ListFolder(controllers)) {
    if (!NumberAfterPrefix(controller, "nvme")) continue;
    const std::string folder = JoinPath(controllers, controller);
    TPropertyValues values;
    AddText(values, "DeviceID", SanitizeDeviceText(controller));
    AddText(values, "Model", ReadDeviceText(JoinPath(folder, "model")));
    AddText(values, "SerialNumber", ReadDeviceText(JoinPath(folder, "serial")));
    AddText(values, "FirmwareRevision", ReadDeviceText(JoinPath(folder, "firmware_rev")));
    AddText(values, "Transport", ReadDeviceText(JoinPath(folder, "transport")));
    AddText(values, "State", ReadDeviceText(JoinPath(folder, "state")));
    AddText(values, "Address", ReadDeviceText(JoinPath(folder, "address")));
    // Its namespaces are the entries named after it: "nvme0n1", or with native multipath the
    // path "nvme0c0n1" of the subsystem's disk "nvme0n1".
    std::vector<std::string> namespaces;
    for (const std::string& entry : ListFolder(folder)) {
      if (entry.size() <= controller.size() || entry.compare(0, controller.size(), controller) != 0) continue;
      const std::string rest = entry.substr(controller.size());
      const std::size_t n = rest.find('n');
      if ((rest[0] == 'n' || rest[0] == 'c') && n != std::string::npos && IsFolder(JoinPath(folder, entry)) &&
          rest.find_first_not_of("0123456789", n + 1) == std::string::npos && n + 1 < rest.size()) {
        namespaces.push_back(SanitizeDeviceText(entry));
      }
    }
    AddTextArray(values, "Namespaces", namespaces);
    DefineSchemaClass(builder, "CIM_NVMeController");
    builder.AddInstance("CIM_NVMeController", values);
  }
}

}  // namespace NInventory
