// The disks of a machine, each device once.
#include "platform/report/counted_disks.h"

#include <set>
#include <string>

#include "host/cim_value.h"
#include "platform/report/property_text.h"

namespace NCountedDisks {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// The subsystem of the device mapper volumes that join the paths to one device.
const char* const MultipathSubsystem = "mpath";

}  // namespace

std::vector<PCIMInstance> CountedDisks(const PCIMNamespace& cimNamespace) {
  std::set<std::string> multipathVolumes;
  // A class the namespace lacks has no instances.
  for (const PCIMInstance& volume : cimNamespace->GetInstances("CIM_LogicalVolume", TCIMContext())) {
    if (NReportText::PropertyValueText(volume, "Subsystem", ",") == MultipathSubsystem) {
      multipathVolumes.insert(NReportText::PropertyValueText(volume, "DeviceID", ","));
    }
  }
  std::set<std::string> countedVolumes;
  std::vector<PCIMInstance> disks;
  for (const PCIMInstance& disk : cimNamespace->GetInstances("CIM_DiskDrive", TCIMContext())) {
    if (NReportText::HoldsNothing(disk)) continue;
    bool anotherPath = false;
    if (!multipathVolumes.empty() && disk->HasProperty("Holders", TCIMContext())) {
      const TCIMValue holders = disk->GetPropertyValue("Holders", TCIMContext());
      if (holders.IsArray()) {
        for (const TCIMValue& holder : holders.GetElements()) {
          const std::string name = holder.ToString();
          if (multipathVolumes.count(name) == 0) continue;
          anotherPath = !countedVolumes.insert(name).second;
          break;
        }
      }
    }
    if (!anotherPath) disks.push_back(disk);
  }
  return disks;
}

}  // namespace NCountedDisks
