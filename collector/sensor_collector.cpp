// Hardware monitoring sensors of /sys/class/hwmon as numeric sensors: temperatures, fans,
// voltages, currents and power, each with its unit and the power of ten of its reading;
// the channels of batteries are left to the power supplies.
#include <set>

#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

struct TSensorKind {
  const char* prefix;  // of the attribute files, as in "temp1_input"
  const char* sensorType;
  const char* baseUnits;
  std::int64_t unitModifier;  // the kernel's scale: millidegrees, millivolts, microwatts
};

const TSensorKind kSensorKinds[] = {
    {"temp", "Temperature", "\xC2\xB0" "C", -3},
    {"fan", "Fan", "RPM", 0},
    {"in", "Voltage", "V", -3},
    {"curr", "Current", "A", -3},
    {"power", "Power", "W", -6},
};

// The kind and the channel name ("temp1") of an attribute file such as "temp1_input".
const TSensorKind* KindOfInput(const std::string& file, std::string& channel) {
  const std::string suffix = "_input";
  if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return nullptr;
  }
  channel = file.substr(0, file.size() - suffix.size());
  for (const TSensorKind& kind : kSensorKinds) {
    if (NumberAfterPrefix(channel, kind.prefix)) return &kind;
  }
  return nullptr;
}

}  // namespace

void CollectSensors(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const std::string chips = JoinPath(roots.sysRoot, "class/hwmon");
  std::vector<TPropertyValues> sensors;
  // A power supply's channels (a battery's voltage) belong to it, and the power supplies show
  // it; such a chip's device is the supply ("../../BAT0").
  const auto& supplyNames = sources.PowerSupplyNames();
  const std::set<std::string> supplies(supplyNames.begin(), supplyNames.end());
  for (const std::string& chip : ListFolder(chips)) {
    std::string folder = JoinPath(chips, chip);
    const auto device = ReadLinkTarget(JoinPath(folder, "device"));
    if (device && supplies.count(device->substr(device->rfind('/') + 1)) != 0) continue;
    auto chipName = ReadDeviceText(JoinPath(folder, "name"));
    if (!chipName) chipName = ReadDeviceText(JoinPath(folder, "device/name"));
    auto files = ListFolder(folder);
    // Older drivers keep their attributes in the device folder.
    const auto hasInput = [](const std::vector<std::string>& names) {
      std::string channel;
      for (const std::string& name : names) {
        if (KindOfInput(name, channel)) return true;
      }
      return false;
    };
    if (!hasInput(files)) {
      folder = JoinPath(folder, "device");
      files = ListFolder(folder);
    }
    for (const std::string& file : files) {
      std::string channel;
      const TSensorKind* kind = KindOfInput(file, channel);
      if (kind == nullptr) continue;
      // A sensor that cannot be read now (a fan header without a fan) has no reading.
      const auto reading = ReadSigned(JoinPath(folder, file));
      if (!reading) continue;
      auto label = ReadDeviceText(JoinPath(folder, channel + "_label"));
      if (!label && chipName) label = *chipName + " " + channel;
      TPropertyValues values;
      AddText(values, "DeviceID", SanitizeDeviceText(chip + "/" + channel));
      AddText(values, "ElementName", label);
      AddText(values, "SensorType", std::string(kind->sensorType));
      AddSigned(values, "CurrentReading", reading);
      AddSigned(values, "UnitModifier", kind->unitModifier);
      AddText(values, "BaseUnits", std::string(kind->baseUnits));
      // The limit past which the chip's driver calls the reading critical, where it has one.
      AddSigned(values, "CriticalReading", ReadSigned(JoinPath(folder, channel + "_crit")));
      sensors.push_back(std::move(values));
    }
  }
  if (sensors.empty()) return;

  DefineSchemaClass(builder, "CIM_NumericSensor");
  for (const TPropertyValues& values : sensors) builder.AddInstance("CIM_NumericSensor", values);
}

}  // namespace NInventory
