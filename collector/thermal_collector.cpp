// The kernel's thermal zones (/sys/class/thermal/thermal_zoneN) as temperature sensors beside
// the hardware monitoring ones, with their trip points, and its cooling devices
// (cooling_deviceN) with their state.
#include <algorithm>
#include <optional>

#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/inventory_omission.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// A temperature in millidegrees as a person reads it: "105 °C", "97.5 °C", "-4.25 °C".
std::string Degrees(std::int64_t millidegrees) {
  const bool negative = millidegrees < 0;
  // The magnitude, computed unsigned so that the lowest value has one too.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(millidegrees) : static_cast<std::uint64_t>(millidegrees);
  std::string fraction = std::to_string(magnitude % 1000 + 1000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return (negative ? "-" : "") + std::to_string(magnitude / 1000) + (fraction.empty() ? "" : "." + fraction) +
         " \xC2\xB0" "C";
}

// A signed attribute; a file that is there but holds no number is noted and left out.
std::optional<std::int64_t> Reading(TSharedSources& sources, const std::string& path) {
  const auto text = ReadRawLine(path);
  if (!text) return std::nullopt;  // a zone that cannot be read now
  const auto number = ParseSigned(*text);
  if (!number) sources.NoteUnparsed(path);
  return number;
}

// A zone's trip points as a person reads them ("critical 105 °C"), and the lowest of its
// critical ones: the temperature at which the kernel shuts the machine down, the zone's limit.
struct TTripPoints {
  std::vector<std::string> texts;
  std::optional<std::int64_t> critical;
};

TTripPoints TripPoints(TSharedSources& sources, const std::string& zone) {
  TTripPoints points;
  for (std::uint64_t index = 0;; ++index) {
    const std::string prefix = JoinPath(zone, "trip_point_" + std::to_string(index) + "_");
    const auto type = ReadDeviceText(prefix + "type");
    if (!type) break;
    const auto temperature = Reading(sources, prefix + "temp");
    if (!temperature) continue;
    points.texts.push_back(*type + " " + Degrees(*temperature));
    if (*type == "critical" && (!points.critical || *temperature < *points.critical)) points.critical = temperature;
  }
  return points;
}

// The sensors of both sources are known missing when neither folder exists, or when each is
// absent or lists nothing to read: no hardware monitoring chip and no thermal zone. This runs
// after the hardware monitoring collector, so the class has any sensor either found.
void NoteMissingSensors(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  if (builder.HasClass("CIM_NumericSensor")) return;
  const std::string chips = JoinPath(roots.sysRoot, "class/hwmon");
  const std::string thermal = JoinPath(roots.sysRoot, "class/thermal");
  const std::vector<std::string> sources = {"/sys/class/hwmon", "/sys/class/thermal"};
  if (IsAbsent(roots.sysRoot, "class/hwmon") && IsAbsent(roots.sysRoot, "class/thermal")) {
    AddAbsence(builder, "CIM_NumericSensor", TAbsence::Absent, sources);
    return;
  }
  const auto chipNames = ReadFolderNames(chips);
  const auto thermalNames = ReadFolderNames(thermal);
  const bool noChip = IsAbsent(roots.sysRoot, "class/hwmon") || (chipNames && chipNames->empty());
  const bool noZone = IsAbsent(roots.sysRoot, "class/thermal") ||
                      (thermalNames && std::none_of(thermalNames->begin(), thermalNames->end(), [](const std::string& name) {
                         return NumberAfterPrefix(name, "thermal_zone").has_value();
                       }));
  if (noChip && noZone) AddAbsence(builder, "CIM_NumericSensor", TAbsence::ListsNone, sources);
}

}  // namespace

void CollectThermal(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const std::string thermal = JoinPath(roots.sysRoot, "class/thermal");
  for (const std::string& entry : ListFolder(thermal)) {
    const std::string folder = JoinPath(thermal, entry);
    if (NumberAfterPrefix(entry, "thermal_zone")) {
      TPropertyValues values;
      AddText(values, "DeviceID", SanitizeDeviceText(entry));
      AddText(values, "ElementName", ReadDeviceText(JoinPath(folder, "type")));
      AddText(values, "SensorType", std::string("Temperature"));
      const auto reading = Reading(sources, JoinPath(folder, "temp"));
      AddSigned(values, "CurrentReading", reading);
      AddSigned(values, "UnitModifier", std::int64_t{-3});
      AddText(values, "BaseUnits", std::string("\xC2\xB0" "C"));
      const TTripPoints tripPoints = TripPoints(sources, folder);
      AddTextArray(values, "TripPoints", tripPoints.texts);
      // In the unit of the reading, so that the zone needs a person past it as a chip's sensor
      // past its own critical limit does.
      AddSigned(values, "CriticalReading", tripPoints.critical);
      DefineSchemaClass(builder, "CIM_NumericSensor");
      builder.AddInstance("CIM_NumericSensor", values);
    } else if (NumberAfterPrefix(entry, "cooling_device")) {
      TPropertyValues values;
      AddText(values, "DeviceID", SanitizeDeviceText(entry));
      AddText(values, "Type", ReadDeviceText(JoinPath(folder, "type")));
      // A device that is not in use writes -1 as its state (idle injection switched off).
      const auto state = [&](const char* file) -> std::optional<std::uint64_t> {
        const auto number = Reading(sources, JoinPath(folder, file));
        if (!number || *number < 0) return std::nullopt;
        return static_cast<std::uint64_t>(*number);
      };
      AddUnsigned(values, "CurrentState", state("cur_state"));
      AddUnsigned(values, "MaxState", state("max_state"));
      DefineSchemaClass(builder, "CIM_CoolingDevice");
      builder.AddInstance("CIM_CoolingDevice", values);
    }
  }
  NoteMissingSensors(roots, builder);
}

}  // namespace NInventory
