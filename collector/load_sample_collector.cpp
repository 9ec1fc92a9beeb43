// One data collection: when the inventory was collected, and the load averages of /proc/loadavg
// as samples taken then.
#include <stdexcept>

#include "collector/cim_datetime.h"
#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/inventory_roots.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// The sample's time and value, so that a report reads "16:46:05 UTC = 0.42"; no fields when the
// time is unknown or cannot be written.
std::vector<std::string> SampleFields(const std::optional<std::int64_t>& secondsSinceEpoch, const std::string& value) {
  if (!secondsSinceEpoch) return {};
  std::vector<std::string> fields = SampleTimeFields(*secondsSinceEpoch).value_or(std::vector<std::string>());
  if (fields.empty()) return fields;
  fields.push_back(value);
  fields.resize(11);  // the fields after the value stay empty
  return fields;
}

// What the collectors read but could not understand is left out of their classes, and told here:
// one warning per file.
void AddCollectionWarnings(const TSharedSources& sources, TNamespaceBuilder& builder) {
  for (const std::string& file : sources.Unparsed()) {
    TPropertyValues values;
    AddText(values, "File", SanitizeDeviceText(file));
    AddText(values, "Reason", std::string("not understood"));
    DefineSchemaClass(builder, "CIM_CollectionWarning");
    try {
      builder.AddInstance("CIM_CollectionWarning", values);
    } catch (const std::invalid_argument&) {
      // A file two collectors read is one warning.
    }
  }
}

}  // namespace

void CollectLoadSamples(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const auto line = ReadRawLine(JoinPath(roots.procRoot, "loadavg"));
  std::vector<std::string> words = line ? SplitWords(*line) : std::vector<std::string>();
  const bool sampled = words.size() >= 3 && ParseReal(words[0]) && ParseReal(words[1]) && ParseReal(words[2]);
  const std::optional<std::int64_t> known = KnownCollectionTime(roots);
  AddCollectionWarnings(sources, builder);
  if (!sampled && !known) return;
  static const char* const sampleNames[] = {"LoadAverage1Minute", "LoadAverage5Minutes", "LoadAverage15Minutes"};
  DefineSchemaClass(builder, "CIM_DataCollection");

  // The collection is there without its samples too, when the time the data was taken is known:
  // the machine's row of a fleet says when it was collected whatever the machine lets read.
  TPropertyValues values;
  if (known) AddDateTime(values, "DateTimeOfCollection", FormatCimDateTime(*known));
  AddText(values, "MachineType", sources.Architecture());
  if (sampled && known) {
    AddText(values, "ElementName", std::string("Load averages"));
    // The kernel recomputes its load averages every five seconds.
    AddUnsigned(values, "SampleInterval", 5);
    for (std::size_t i = 0; i < 3; ++i) {
      AddTextArray(values, sampleNames[i], SampleFields(known, SanitizeDeviceText(words[i])));
    }
  }
  builder.AddInstance("CIM_DataCollection", values);
}

}  // namespace NInventory
