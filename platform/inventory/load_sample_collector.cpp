// One data collection: the load averages of /proc/loadavg as samples taken at collection time.
#include "platform/inventory/cim_datetime.h"
#include "platform/inventory/class_schema.h"
#include "platform/inventory/collectors.h"
#include "platform/inventory/device_text.h"
#include "platform/inventory/inventory_roots.h"
#include "platform/inventory/property_values.h"
#include "platform/inventory/sysfs_files.h"

namespace NInventory {
namespace {

// The sample's time and value, so that a report reads "16:46:05 UTC = 0.42"; no fields when the
// time cannot be written.
std::vector<std::string> SampleFields(std::int64_t secondsSinceEpoch, const std::string& value) {
  std::vector<std::string> fields = SampleTimeFields(secondsSinceEpoch).value_or(std::vector<std::string>());
  if (fields.empty()) return fields;
  fields.push_back(value);
  fields.resize(11);  // the fields after the value stay empty
  return fields;
}

}  // namespace

void CollectLoadSamples(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const auto line = ReadRawLine(JoinPath(roots.procRoot, "loadavg"));
  const auto words = line ? SplitWords(*line) : std::vector<std::string>();
  if (words.size() < 3) return;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!ParseReal(words[i])) return;
  }
  const std::int64_t now = CollectionTime(roots);
  static const char* const sampleNames[] = {"LoadAverage1Minute", "LoadAverage5Minutes", "LoadAverage15Minutes"};
  DefineSchemaClass(builder, "CIM_DataCollection");

  TPropertyValues values;
  AddDateTime(values, "DateTimeOfCollection", FormatCimDateTime(now));
  AddText(values, "ElementName", std::string("Load averages"));
  AddText(values, "MachineType", sources.Architecture());
  // The kernel recomputes its load averages every five seconds.
  AddUnsigned(values, "SampleInterval", 5);
  for (std::size_t i = 0; i < 3; ++i) AddTextArray(values, sampleNames[i], SampleFields(now, SanitizeDeviceText(words[i])));
  builder.AddInstance("CIM_DataCollection", values);
}

}  // namespace NInventory
