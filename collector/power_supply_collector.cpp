// Power supplies of /sys/class/power_supply: batteries with their charge, wear and make, and
// the adapters (mains, USB) with whether they are plugged in.
#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/inventory_omission.h"
#include "collector/power_supply.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// The battery's text properties and the attribute files that hold them.
const struct {
  const char* property;
  const char* file;
} kBatteryTexts[] = {
    {"Manufacturer", "manufacturer"}, {"Model", "model_name"}, {"Technology", "technology"}, {"Status", "status"}};

TPropertyValues BatteryValues(const std::string& name, const std::string& folder) {
  const auto number = [&](const char* file) { return ReadUnsigned(JoinPath(folder, file)); };
  TPropertyValues values;
  AddText(values, "DeviceID", SanitizeDeviceText(name));
  for (const auto& text : kBatteryTexts) AddText(values, text.property, ReadDeviceText(JoinPath(folder, text.file)));
  const auto capacity = number("capacity");
  if (capacity && *capacity <= 100) AddUnsigned(values, "EstimatedChargeRemaining", capacity);
  AddUnsigned(values, "CycleCount", number("cycle_count"));
  // A battery counts either energy (µWh) or charge (µAh).
  const auto designEnergy = number("energy_full_design"), fullEnergy = number("energy_full");
  const auto designCharge = number("charge_full_design"), fullCharge = number("charge_full");
  AddUnsigned(values, "DesignEnergy", designEnergy);
  AddUnsigned(values, "FullEnergy", fullEnergy);
  AddUnsigned(values, "DesignCharge", designCharge);
  AddUnsigned(values, "FullCharge", fullCharge);
  auto health = BatteryHealthPercent(fullEnergy, designEnergy);
  if (!health) health = BatteryHealthPercent(fullCharge, designCharge);
  AddUnsigned(values, "Health", health);
  return values;
}

}  // namespace

void CollectPowerSupplies(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const std::string supplies = JoinPath(roots.sysRoot, "class/power_supply");
  // Whether every supply told its type: only then is a machine without a battery known to have none.
  bool typed = true;
  bool battery = false;
  for (const std::string& name : sources.PowerSupplyNames()) {
    const std::string folder = JoinPath(supplies, name);
    const auto type = ReadDeviceText(JoinPath(folder, "type"));
    typed = typed && type.has_value();
    if (!type) continue;
    if (*type == "Battery") {
      battery = true;
      DefineSchemaClass(builder, "CIM_Battery");
      builder.AddInstance("CIM_Battery", BatteryValues(name, folder));
      continue;
    }
    TPropertyValues values;
    AddText(values, "DeviceID", SanitizeDeviceText(name));
    AddText(values, "Type", type);
    const auto online = ReadUnsigned(JoinPath(folder, "online"));
    if (online) AddBoolean(values, "Online", *online != 0);
    DefineSchemaClass(builder, "CIM_PowerSupply");
    builder.AddInstance("CIM_PowerSupply", values);
  }
  if (battery) return;
  if (IsAbsent(roots.sysRoot, "class/power_supply")) {
    AddAbsence(builder, "CIM_Battery", TAbsence::Absent, {"/sys/class/power_supply"});
  } else if (typed && ReadFolderNames(supplies)) {
    AddAbsence(builder, "CIM_Battery", TAbsence::ListsNone, {"/sys/class/power_supply"});
  }
}

}  // namespace NInventory
