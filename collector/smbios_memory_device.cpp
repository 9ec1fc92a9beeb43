// Bounds-checked decoding of SMBIOS type 17 structures.
#include "collector/smbios_memory_device.h"

#include <vector>

#include "collector/device_text.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// Offsets into the formatted area of a type 17 structure.
constexpr std::size_t kLengthOffset = 0x01;
constexpr std::size_t kSizeOffset = 0x0C;
constexpr std::size_t kDeviceLocatorOffset = 0x10;
constexpr std::size_t kBankLocatorOffset = 0x11;
constexpr std::size_t kMemoryTypeOffset = 0x12;
constexpr std::size_t kSpeedOffset = 0x15;
constexpr std::size_t kManufacturerOffset = 0x17;
constexpr std::size_t kSerialNumberOffset = 0x18;
constexpr std::size_t kPartNumberOffset = 0x1A;
constexpr std::size_t kExtendedSizeOffset = 0x1C;
constexpr std::size_t kConfiguredSpeedOffset = 0x20;
constexpr std::size_t kExtendedSpeedOffset = 0x54;
constexpr std::size_t kExtendedConfiguredSpeedOffset = 0x58;

// Keeps a reference to the raw text, so that text must outlive the object. Field reads go through
// Holds, so a structure with a shorter formatted area gives nothing for the fields it lacks
// instead of bytes of its strings.
class TStructure {
 public:
  explicit TStructure(const std::string& structure) : raw(structure) {
    formattedLength = raw.size() > kLengthOffset ? static_cast<unsigned char>(raw[kLengthOffset]) : 0;
    // A stated length beyond the data becomes 0: Holds then refuses every field and the string
    // loop below does not run.
    if (formattedLength > raw.size()) formattedLength = 0;
    // The strings follow the formatted area, each ended by a NUL; the set ends at an empty one.
    std::size_t at = formattedLength;
    while (formattedLength != 0 && at < raw.size()) {
      const std::size_t end = raw.find('\0', at);
      // A last string without its NUL is cut short and is not kept; an empty one ends the set.
      if (end == std::string::npos || end == at) break;
      strings.push_back(raw.substr(at, end - at));
      at = end + 1;
    }
  }

  // The field must end within the formatted area: one of 28 bytes (0x1C) holds the part number at
  // 0x1A, but not the extended size, which needs 32.
  bool Holds(std::size_t offset, std::size_t width) const { return offset + width <= formattedLength; }

  std::optional<std::uint64_t> Number(std::size_t offset, std::size_t width) const {
    if (!Holds(offset, width)) return std::nullopt;
    std::uint64_t value = 0;
    // The bytes are little-endian, so the loop starts at the highest: 00 40 gives 0x40, then
    // 0x4000.
    for (std::size_t i = width; i > 0; --i) value = (value << 8) | static_cast<unsigned char>(raw[offset + i - 1]);
    return value;
  }

  std::optional<std::string> String(std::size_t offset) const {
    const auto index = Number(offset, 1);
    // The field holds a string's number, counted from 1; 0 means the field has no string, and a
    // number past the strings found gives nothing.
    if (!index || *index == 0 || *index > strings.size()) return std::nullopt;
    const std::string text = TrimBlanks(strings[*index - 1]);
    if (text.empty()) return std::nullopt;
    return SanitizeDeviceText(text);
  }

 private:
  const std::string& raw;
  std::size_t formattedLength = 0;
  std::vector<std::string> strings;
};

std::optional<std::string> MemoryTypeName(std::uint64_t code) {
  // The code is the index, so the order and the null entries must stay: 26 gives "DDR4" and 34
  // gives "DDR5".
  static const char* const names[] = {
      nullptr,  "Other", "Unknown", "DRAM",  "EDRAM",  "VRAM",   "SRAM",   "RAM",    "ROM",
      "Flash",  "EEPROM", "FEPROM", "EPROM", "CDRAM",  "3DRAM",  "SDRAM",  "SGRAM",  "RDRAM",
      "DDR",    "DDR2",  "DDR2 FB-DIMM", nullptr, nullptr, nullptr, "DDR3", "FBD2", "DDR4",
      "LPDDR",  "LPDDR2", "LPDDR3", "LPDDR4", "Logical non-volatile device", "HBM", "HBM2", "DDR5",
      "LPDDR5", "HBM3"};
  if (code < sizeof names / sizeof names[0] && names[code] != nullptr) return std::string(names[code]);
  return std::nullopt;
}

// A speed field: 0 is unknown, 0xFFFF sends to the extended field.
std::optional<std::uint64_t> Speed(const TStructure& structure, std::size_t offset, std::size_t extendedOffset) {
  const auto speed = structure.Number(offset, 2);
  if (speed && *speed == 0xFFFF) {
    // A missing or zero extended field leaves the speed unknown, so the marker 0xFFFF never passes
    // for a speed.
    const auto extended = structure.Number(extendedOffset, 4);
    if (extended && *extended != 0) return extended;
    return std::nullopt;
  }
  if (speed && *speed != 0) return speed;
  return std::nullopt;
}

}  // namespace

std::optional<TSmbiosMemoryDevice> ParseSmbiosMemoryDevice(const std::string& raw) {
  if (raw.empty() || static_cast<unsigned char>(raw[0]) != 17) return std::nullopt;
  const TStructure structure(raw);
  const auto size = structure.Number(kSizeOffset, 2);
  // This must come before the unit test below: 0xFFFF also has bit 15 set and would pass for 32767
  // KiB.
  if (!size || *size == 0xFFFF) return std::nullopt;

  TSmbiosMemoryDevice device;
  if (*size == 0x7FFF) {
    // The size lives in the extended field, in MiB, bits 0 to 30.
    const auto extended = structure.Number(kExtendedSizeOffset, 4);
    if (!extended) return std::nullopt;
    // An extended value of 0x8000 is 32768 MiB, shifted to 34359738368 bytes (32 GiB). The mask
    // drops bit 31, which is not part of the size.
    device.sizeBytes = (*extended & 0x7FFFFFFFULL) << 20;
  } else if (*size & 0x8000) {
    // Bit 15 selects KiB and is masked off: 0x8200 leaves 0x200, 512 KiB or 524288 bytes.
    device.sizeBytes = (*size & 0x7FFFULL) << 10;  // KiB
  } else {
    // 0x4000 is 16384 MiB, 16 GiB. A size of 0 stays 0 and still returns a device, so that an
    // empty slot is reported with its locators.
    device.sizeBytes = *size << 20;  // MiB
  }
  device.deviceLocator = structure.String(kDeviceLocatorOffset);
  device.bankLocator = structure.String(kBankLocatorOffset);
  // A code without a name in the table leaves the type empty, and the rest of the device is kept.
  if (const auto type = structure.Number(kMemoryTypeOffset, 1)) device.memoryType = MemoryTypeName(*type);
  device.speed = Speed(structure, kSpeedOffset, kExtendedSpeedOffset);
  device.configuredSpeed = Speed(structure, kConfiguredSpeedOffset, kExtendedConfiguredSpeedOffset);
  device.manufacturer = structure.String(kManufacturerOffset);
  device.serialNumber = structure.String(kSerialNumberOffset);
  device.partNumber = structure.String(kPartNumberOffset);
  return device;
}

}  // namespace NInventory
