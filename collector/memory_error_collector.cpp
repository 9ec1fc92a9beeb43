// Memory errors that the memory controllers count (EDAC, /sys/devices/system/edac/mc): corrected
// and uncorrected per controller, and per DIMM (dimmN) or chip-select row (csrowN, older
// kernels) where the kernel maps them.
#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

constexpr std::uint64_t kMebibyte = 1 << 20;

// A count the controller keeps; a file that is there but holds no count is noted, not guessed.
std::optional<std::uint64_t> Count(TSharedSources& sources, const std::string& path, bool& damaged) {
  const auto text = ReadRawLine(path);
  if (!text) return std::nullopt;
  const auto count = ParseUnsigned(*text);
  if (!count) {
    sources.NoteUnparsed(path);
    damaged = true;
  }
  return count;
}

std::optional<std::uint64_t> Mebibytes(const std::string& path) {
  const auto size = ReadUnsigned(path);
  if (!size || *size > UINT64_MAX / kMebibyte) return std::nullopt;
  return *size * kMebibyte;
}

// One counter: a controller, a DIMM or a row. Left out whole when a count it has is damaged,
// since half a count of errors would read as fewer errors.
void AddCounter(TSharedSources& sources, TNamespaceBuilder& builder, TPropertyValues values,
                const std::string& correctedPath, const std::string& uncorrectedPath) {
  bool damaged = false;
  const auto corrected = Count(sources, correctedPath, damaged);
  const auto uncorrected = Count(sources, uncorrectedPath, damaged);
  if (damaged || (!corrected && !uncorrected)) return;
  AddUnsigned(values, "CorrectedErrors", corrected);
  AddUnsigned(values, "UncorrectedErrors", uncorrected);
  DefineSchemaClass(builder, "CIM_MemoryErrors");
  builder.AddInstance("CIM_MemoryErrors", values);
}

}  // namespace

void CollectMemoryErrors(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const std::string controllers = JoinPath(roots.sysRoot, "devices/system/edac/mc");
  for (const std::string& controller : ListFolder(controllers)) {
    if (!NumberAfterPrefix(controller, "mc")) continue;
    const std::string folder = JoinPath(controllers, controller);
    const auto controllerName = ReadDeviceText(JoinPath(folder, "mc_name"));
    TPropertyValues values;
    AddText(values, "DeviceID", SanitizeDeviceText(controller));
    AddText(values, "Controller", controllerName);
    AddUnsigned(values, "Size", Mebibytes(JoinPath(folder, "size_mb")));
    AddCounter(sources, builder, values, JoinPath(folder, "ce_count"), JoinPath(folder, "ue_count"));
    for (const std::string& entry : ListFolder(folder)) {
      const bool dimm = NumberAfterPrefix(entry, "dimm").has_value();
      if (!dimm && !NumberAfterPrefix(entry, "csrow")) continue;
      const std::string part = JoinPath(folder, entry);
      TPropertyValues partValues;
      AddText(partValues, "DeviceID", SanitizeDeviceText(controller + "/" + entry));
      AddText(partValues, "Controller", controllerName);
      if (dimm) {
        AddText(partValues, "Label", ReadDeviceText(JoinPath(part, "dimm_label")));
        AddText(partValues, "Location", ReadDeviceText(JoinPath(part, "dimm_location")));
        AddUnsigned(partValues, "Size", Mebibytes(JoinPath(part, "size")));
        AddText(partValues, "MemoryType", ReadDeviceText(JoinPath(part, "dimm_mem_type")));
        AddCounter(sources, builder, partValues, JoinPath(part, "dimm_ce_count"), JoinPath(part, "dimm_ue_count"));
      } else {
        AddText(partValues, "Label", ReadDeviceText(JoinPath(part, "ch0_dimm_label")));
        AddUnsigned(partValues, "Size", Mebibytes(JoinPath(part, "size_mb")));
        AddText(partValues, "MemoryType", ReadDeviceText(JoinPath(part, "mem_type")));
        AddCounter(sources, builder, partValues, JoinPath(part, "ce_count"), JoinPath(part, "ue_count"));
      }
    }
  }
}

}  // namespace NInventory
