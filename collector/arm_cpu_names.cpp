// The implementers and parts that arm64 machines commonly carry.
#include "collector/arm_cpu_names.h"

#include "collector/device_text.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// Turns the hexadecimal implementer and part texts of an arm64 processor into a readable name by
// linear search of two constant tables. The implementer is looked up first; the part table is
// searched only when that succeeds and the part parses too. Whatever the tables lack is shown by
// its raw text, so an unlisted processor still gets a name.
struct TImplementer {
  unsigned code;
  const char* name;
};

// A part number has meaning only together with its implementer, so both must match: 0x516 under
// 0x42 is "ThunderX2", but under 0x43 it gives "Cavium part 0x516".
struct TPart {
  unsigned implementer, part;
  const char* name;
};

const TImplementer kImplementers[] = {
    {0x41, "ARM"},      {0x42, "Broadcom"}, {0x43, "Cavium"},   {0x46, "Fujitsu"}, {0x48, "HiSilicon"},
    {0x4e, "NVIDIA"},   {0x50, "APM"},      {0x51, "Qualcomm"}, {0x53, "Samsung"}, {0x56, "Marvell"},
    {0x61, "Apple"},    {0x69, "Intel"},    {0x6d, "Microsoft"}, {0xc0, "Ampere"},
};

// A row here is reached only if its implementer is also in kImplementers. The names leave out the
// implementer, which is put in front on return.
const TPart kParts[] = {
    {0x41, 0xd03, "Cortex-A53"},   {0x41, 0xd04, "Cortex-A35"},   {0x41, 0xd05, "Cortex-A55"},
    {0x41, 0xd07, "Cortex-A57"},   {0x41, 0xd08, "Cortex-A72"},   {0x41, 0xd09, "Cortex-A73"},
    {0x41, 0xd0a, "Cortex-A75"},   {0x41, 0xd0b, "Cortex-A76"},   {0x41, 0xd0c, "Neoverse-N1"},
    {0x41, 0xd0d, "Cortex-A77"},   {0x41, 0xd40, "Neoverse-V1"},  {0x41, 0xd41, "Cortex-A78"},
    {0x41, 0xd44, "Cortex-X1"},    {0x41, 0xd46, "Cortex-A510"},  {0x41, 0xd47, "Cortex-A710"},
    {0x41, 0xd48, "Cortex-X2"},    {0x41, 0xd49, "Neoverse-N2"},  {0x41, 0xd4f, "Neoverse-V2"},
    {0x41, 0xd80, "Cortex-A520"},  {0x41, 0xd81, "Cortex-A720"},  {0x41, 0xd82, "Cortex-X4"},
    {0x42, 0x516, "ThunderX2"},    {0x43, 0x0af, "ThunderX2"},    {0x46, 0x001, "A64FX"},
    {0x48, 0xd01, "Kunpeng-920"},  {0x4e, 0x004, "Carmel"},       {0x51, 0x800, "Kryo 2xx Gold"},
    {0x51, 0x801, "Kryo 2xx Silver"}, {0x61, 0x022, "M1 Icestorm"}, {0x61, 0x023, "M1 Firestorm"},
    {0xc0, 0xac3, "Ampere-1"},     {0xc0, 0xac4, "Ampere-1a"},
};

}  // namespace

std::optional<std::string> ArmImplementerName(const std::string& implementer) {
  const auto code = ParseUnsigned(implementer, 16);
  if (!code) return std::nullopt;
  for (const TImplementer& known : kImplementers) {
    if (known.code == *code) return std::string(known.name);
  }
  return std::nullopt;
}

std::optional<std::string> ArmProcessorName(const std::optional<std::string>& implementer,
                                            const std::optional<std::string>& part) {
  if (!implementer) return std::nullopt;
  const auto implementerCode = ParseUnsigned(*implementer, 16);
  // Empty when the part is absent or does not parse; the table is then skipped.
  const auto partCode = part ? ParseUnsigned(*part, 16) : std::nullopt;
  const auto vendor = ArmImplementerName(*implementer);
  if (vendor && partCode) {
    for (const TPart& known : kParts) {
      // Dereferencing implementerCode is sound here: vendor is set only if the same text parsed in
      // base 16.
      if (known.implementer == *implementerCode && known.part == *partCode) return *vendor + " " + known.name;
    }
  }
  std::string name = vendor ? *vendor : "implementer " + SanitizeDeviceText(*implementer);
  // Tests the text, not partCode, so a part that does not parse is still shown.
  if (part) name += " part " + SanitizeDeviceText(*part);
  return name;
}

}  // namespace NInventory
