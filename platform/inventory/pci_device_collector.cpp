// PCI devices, enumerated by libpci through the roots' /sys/bus/pci and named from their
// pci.ids file.
#include <csetjmp>
#include <cstdarg>
#include <algorithm>
#include <cstdio>

extern "C" {
#include <pci/pci.h>
}

#include "platform/inventory/class_schema.h"
#include "platform/inventory/collectors.h"
#include "platform/inventory/device_text.h"
#include "platform/inventory/property_values.h"
#include "platform/inventory/sysfs_files.h"

namespace NInventory {
namespace {

struct TPciDevice {
  std::string address;
  unsigned vendorId = 0, deviceId = 0, classCode = 0;
  std::optional<std::string> vendorName, productName, className, driver;
};

// libpci reports a fatal error through a callback that must not return; it jumps back to the
// scan, which then gives up on PCI. The jump skips only libpci's own frames.
thread_local std::jmp_buf* pciErrorJump = nullptr;

// libpci declares its error callback as never returning; so does this one, which jumps out.
__attribute__((noreturn)) void OnPciError(char* /*format*/, ...) {
  std::longjmp(*pciErrorJump, 1);
}

void OnPciMessage(char* /*format*/, ...) {}

// Runs call(context) with libpci's error callback armed. The call must hold no object with a
// destructor while it is inside libpci, since the jump skips its frame.
bool CallPciGuarded(void (*call)(void*), void* context) {
  std::jmp_buf jump;
  pciErrorJump = &jump;
  if (setjmp(jump) != 0) {
    pciErrorJump = nullptr;
    return false;
  }
  call(context);
  pciErrorJump = nullptr;
  return true;
}

void ScanBus(void* context) {
  pci_access* access = static_cast<pci_access*>(context);
  pci_init(access);
  pci_scan_bus(access);
  for (pci_dev* device = access->devices; device != nullptr; device = device->next) {
    pci_fill_info(device, PCI_FILL_IDENT | PCI_FILL_CLASS | PCI_FILL_DRIVER);
  }
}

struct TNameLookup {
  pci_access* access;
  int what;
  unsigned first, second;
  char buffer[1024];
  const char* name;
};

void LookUpName(void* context) {
  TNameLookup* lookup = static_cast<TNameLookup*>(context);
  lookup->name = pci_lookup_name(lookup->access, lookup->buffer, sizeof lookup->buffer,
                                 lookup->what | PCI_LOOKUP_NO_NUMBERS | PCI_LOOKUP_NO_HWDB, lookup->first,
                                 lookup->second);
}

std::optional<std::string> LookupName(pci_access* access, int what, unsigned first, unsigned second = 0) {
  TNameLookup lookup{access, what, first, second, {}, nullptr};
  if (!CallPciGuarded(LookUpName, &lookup) || lookup.name == nullptr || *lookup.name == '\0') return std::nullopt;
  return SanitizeDeviceText(lookup.name);
}

// The devices libpci found; empty when it failed before the end of the scan.
std::vector<TPciDevice> ScanPci(pci_access* access, bool withNames) {
  std::vector<TPciDevice> devices;
  if (!CallPciGuarded(ScanBus, access)) return devices;
  for (pci_dev* device = access->devices; device != nullptr; device = device->next) {
    TPciDevice found;
    char address[32];
    std::snprintf(address, sizeof address, "%04x:%02x:%02x.%d", static_cast<unsigned>(device->domain), device->bus,
                  device->dev, device->func);
    found.address = address;
    found.vendorId = device->vendor_id;
    found.deviceId = device->device_id;
    found.classCode = device->device_class;
    if (withNames) {
      found.vendorName = LookupName(access, PCI_LOOKUP_VENDOR, found.vendorId);
      found.productName = LookupName(access, PCI_LOOKUP_DEVICE, found.vendorId, found.deviceId);
      found.className = LookupName(access, PCI_LOOKUP_CLASS, found.classCode);
    }
    if (const char* driver = pci_get_string_property(device, PCI_FILL_DRIVER)) {
      found.driver = SanitizeDeviceText(driver);
    }
    devices.push_back(found);
  }
  return devices;
}

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
  return text;
}

}  // namespace

void CollectPciDevices(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  std::string sysfsPath = JoinPath(roots.sysRoot, "bus/pci");
  // Only the sysfs method: the others would read the real machine, or its I/O ports.
  if (!IsFolder(JoinPath(sysfsPath, "devices"))) return;
  std::string idsPath = roots.pciIdsPath;
  std::string disable = "1";
  std::string sysfsParameter = "sysfs.path", hwdbParameter = "hwdb.disable";

  pci_access* access = pci_alloc();
  access->method = PCI_ACCESS_SYS_BUS_PCI;
  access->error = OnPciError;
  access->warning = OnPciMessage;
  access->debug = OnPciMessage;
  pci_set_param(access, sysfsParameter.data(), sysfsPath.data());
  pci_set_param(access, hwdbParameter.data(), disable.data());
  pci_set_name_list_path(access, idsPath.data(), 0);
  auto devices = ScanPci(access, IsFile(idsPath));
  pci_cleanup(access);
  if (devices.empty()) return;

  DefineSchemaClass(builder, "CIM_PCIDevice");
  // libpci lists devices in no fixed order.
  std::sort(devices.begin(), devices.end(),
            [](const TPciDevice& a, const TPciDevice& b) { return a.address < b.address; });
  for (const TPciDevice& device : devices) {
    TPropertyValues values;
    AddText(values, "DeviceID", device.address);
    AddText(values, "VendorID", Hex(device.vendorId));
    AddText(values, "ProductID", Hex(device.deviceId));
    AddText(values, "ClassCode", Hex(device.classCode));
    AddText(values, "VendorName", device.vendorName);
    AddText(values, "ProductName", device.productName);
    AddText(values, "ClassName", device.className);
    AddText(values, "Driver", device.driver);
    builder.AddInstance("CIM_PCIDevice", values);
  }
}

}  // namespace NInventory
