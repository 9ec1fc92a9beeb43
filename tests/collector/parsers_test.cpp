// The parsers of the collectors' sources, on small inputs and on damaged ones.
#include <gtest/gtest.h>

#include "collector/cim_datetime.h"
#include "collector/cpu_info.h"
#include "collector/interface_addresses.h"
#include "collector/mount_table.h"
#include "collector/os_release.h"
#include "collector/smbios_memory_device.h"
#include "collector/sysfs_files.h"
#include "collector/usb_ids.h"

namespace {

using namespace NInventory;

// Calls each parser directly on short literal texts, with no files involved, and compares the
// parsed values. Sound lines stand beside damaged ones, which shows whether a parser drops just
// the bad line, as for mounts and addresses, or refuses the whole text, as for processor lists. A
// missing value is std::nullopt and is kept apart from an empty one. MemoryDevice builds the
// binary input for the memory module tests.
TEST(NaturalOrderTest, OrdersRunsOfDigitsByValue) {
  const struct {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"cpu2", "cpu10", true}, {"cpu10", "cpu2", false}, {"sda", "sdb", true},   {"hwmon9", "hwmon10", true},
      {"temp1", "temp1", false}, {"a", "a1", true},       {"nvme0n1", "sda", true}, {"x01", "x1", false},
      {"x1", "x01", true},
  };
  // Numbers of equal value are still ordered, the one with fewer digits first: "x1" comes before
  // "x01". A name is not less than itself, as sorting requires.
  for (const auto& c : cases) EXPECT_EQ(NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(OsReleaseTest, ReadsQuotedAndBareValues) {
  const auto values = ParseOsRelease(
      "# comment\n"
      "NAME=\"Fixture \\\"Linux\\\" \\\\ \\$x\"\n"
      "ID=fixture\n"
      "VERSION='12 (b)'\n"
      "BROKEN=\"no end\n"
      "bad key=1\n"
      "=empty\n"
      "EMPTY=\n");
  // Escapes are resolved inside double quotes. The unclosed quote, the key with a space and the
  // missing key each cost only their own line, while EMPTY stays with an empty value.
  const std::map<std::string, std::string> expected = {
      {"NAME", "Fixture \"Linux\" \\ $x"}, {"ID", "fixture"}, {"VERSION", "12 (b)"}, {"EMPTY", ""}};
  EXPECT_EQ(values, expected);
}

TEST(CpuInfoTest, SplitsBlocksAtBlankLines) {
  // A line is split at its first colon, so the value "A : B" keeps its own. The line without a
  // colon is skipped, and the extra blank lines at the end start no third block.
  const auto blocks = ParseCpuInfo("processor\t: 0\nmodel name\t: A : B\n\nprocessor\t: 1\nflags\t\t:\nnoise\n\n\n");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].at("model name"), "A : B");
  EXPECT_EQ(blocks[1].at("processor"), "1");
  EXPECT_EQ(blocks[1].at("flags"), "");
  EXPECT_EQ(blocks[1].count("noise"), 0u);
}

TEST(CpuInfoTest, ReadsCacheSizesWithTheirUnit) {
  // K and M are powers of 1024 and a bare number is bytes: 32 * 1024 = 32768. An unknown unit or a
  // number beyond 64 bits gives no size.
  EXPECT_EQ(ParseCacheSize("32K"), 32768u);
  EXPECT_EQ(ParseCacheSize("16384K\n"), 16777216u);
  EXPECT_EQ(ParseCacheSize("2M"), 2097152u);
  EXPECT_EQ(ParseCacheSize("512"), 512u);
  EXPECT_EQ(ParseCacheSize(""), std::nullopt);
  EXPECT_EQ(ParseCacheSize("K"), std::nullopt);
  EXPECT_EQ(ParseCacheSize("12X"), std::nullopt);
  EXPECT_EQ(ParseCacheSize("99999999999999999999K"), std::nullopt);
}

TEST(CpuListTest, ReadsRangesAndRefusesDamage) {
  typedef std::set<std::uint64_t> TSet;
  const struct {
    const char* text;
    // An empty list is a valid empty set; nullopt is kept for damage, and one bad item refuses the
    // whole list.
    std::optional<TSet> expected;
  } cases[] = {
      {"", TSet()},
      {"\n", TSet()},
      {"3", TSet{3}},
      {"0-3,8,10-11\n", TSet{0, 1, 2, 3, 8, 10, 11}},
      {"4-2", std::nullopt},
      {"1,,2", std::nullopt},
      {"x", std::nullopt},
      {"0-", std::nullopt},
      {"0-18446744073709551615", std::nullopt},  // no machine has that many
  };
  // The last case would expand to 2^64 numbers, so a range has to be refused before it is filled
  // in.
  for (const auto& c : cases) EXPECT_EQ(ParseCpuList(c.text), c.expected) << c.text;
}

TEST(VulnerabilityTextTest, IsTheStatusAndItsDetails) {
  typedef std::pair<std::string, std::string> TParts;
  const struct {
    const char* text;
    std::optional<TParts> expected;
  } cases[] = {
      {"Not affected\n", TParts("Not affected", "")},
      {"Vulnerable", TParts("Vulnerable", "")},
      {"Mitigation: PTI\n", TParts("Mitigation", "PTI")},
      {"Mitigation: Enhanced IBRS; IBPB: conditional; BHI: Vulnerable",
       TParts("Mitigation", "Enhanced IBRS; IBPB: conditional; BHI: Vulnerable")},
      {"Vulnerable: Clear CPU buffers attempted, no microcode", TParts("Vulnerable", "Clear CPU buffers attempted, no microcode")},
      {"", std::nullopt},
      {"  \n", std::nullopt},
      {": no status", std::nullopt},
      {"Mitigation: PTI\nVulnerable\n", std::nullopt},
  };
  // Only the first colon separates, so "IBPB: conditional" stays within the details. A second line
  // makes the whole text invalid.
  for (const auto& c : cases) EXPECT_EQ(SplitVulnerabilityText(c.text), c.expected) << c.text;
}

TEST(MountTableTest, ReadsDeviceNumbersAndDecodesOctalEscapes) {
  // The optional fields before " - " vary in number (one, two and none in the first three lines),
  // so the type and source can only be found from the separator.
  const auto entries = ParseMountInfo(
      "29 1 8:1 / /mnt/my\\040disk rw,relatime shared:1 - vfat /dev/sda1 rw\n"
      "30 1 0:52 / /srv/backup rw master:3 shared:7 - nfs4 nas01:/export/backup rw,vers=4.2\n"
      "31 1 8:2 /var/lib /bind rw - ext4 /dev/root rw\n"
      "short line\n"
      "32 1 8:3 / /no-separator rw ext4 /dev/sda3 rw\n"
      "33 1 8 / /no-minor rw - ext4 /dev/sda4 rw\n"
      "34 1 8:99999999999 / /huge rw - ext4 /dev/sda5 rw\n"
      "35 1 8:6 / /no-source rw - ext4\n");
  // Three of the eight lines are sound; each of the others lacks a part or has a device number
  // that is missing or out of range.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].mountPoint, "/mnt/my disk");
  EXPECT_EQ(entries[0].major, 8u);
  EXPECT_EQ(entries[0].minor, 1u);
  EXPECT_EQ(entries[0].type, "vfat");
  EXPECT_EQ(entries[1].source, "nas01:/export/backup");
  EXPECT_EQ(entries[1].type, "nfs4");
  // Major number 0 is valid: Linux uses it for file systems without a block device, such as NFS.
  EXPECT_EQ(entries[1].major, 0u);
  EXPECT_EQ(entries[2].root, "/var/lib");
  EXPECT_EQ(entries[2].source, "/dev/root");
  // Octal 134 is 92, the backslash.
  EXPECT_EQ(DecodeMountField("/a\\134b"), "/a\\b");
  EXPECT_EQ(DecodeMountField("a\\04"), "a\\04");  // too short for an escape
  EXPECT_EQ(DecodeMountField("a\\089"), "a\\089");  // not octal
  EXPECT_EQ(DecodeMountField("\\011end"), "\tend");
}

TEST(MountTableTest, UseCountsWhatUsersMayUseRoundedUp) {
  // The arguments are block size, all blocks, free blocks and blocks available to users. Used is
  // 100 - 50 = 50, and 50 of 50 + 50 is 50 %.
  const auto half = FileSystemUseFromBlocks(4096, 100, 50, 50);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->sizeBytes, 409600u);
  EXPECT_EQ(half->freeBytes, 204800u);
  EXPECT_EQ(half->usedPercent, 50u);
  // Reserved blocks: 40 used of 40 + 55 usable is 42.1 %, shown as 43.
  EXPECT_EQ(FileSystemUseFromBlocks(4096, 100, 60, 55)->usedPercent, 43u);
  // Five blocks are free but none for users, so 95 of 95 + 0 is full.
  EXPECT_EQ(FileSystemUseFromBlocks(4096, 100, 5, 0)->usedPercent, 100u);
  EXPECT_EQ(FileSystemUseFromBlocks(4096, 0, 0, 0), std::nullopt);
  EXPECT_EQ(FileSystemUseFromBlocks(0, 100, 0, 0), std::nullopt);
  // More free blocks than there are in all would wrap the unsigned subtraction, so no use is
  // given.
  EXPECT_EQ(FileSystemUseFromBlocks(4096, 100, 101, 0), std::nullopt);
}

TEST(Inet6AddressTest, WritesCompressedAddressesAndSkipsMalformedLines) {
  // The numbers are hexadecimal: prefix 80 is 128 and 40 is 64. The eth1 lines fail in turn for a
  // digit that is not hex, a prefix of 0x81 = 129 beyond 128, and an address that is too short.
  const auto addresses = ParseInet6Addresses(
      "00000000000000000000000000000001 01 80 10 80       lo\n"
      "fe80000000000000505400fffe123456 02 40 20 80     eth0\n"
      "20010db8000000000000000000000010 02 40 00 00     eth0\n"
      "2001zzb8000000000000000000000010 02 40 00 00     eth1\n"
      "20010db8000000000000000000000010 02 81 00 00     eth1\n"
      "20010db8 02 40 00 00     eth1\n");
  // eth1 has no entry at all, not an empty one.
  const TAddressesByInterface expected = {
      {"lo", {"::1/128"}}, {"eth0", {"fe80::5054:ff:fe12:3456/64", "2001:db8::10/64"}}};
  EXPECT_EQ(addresses, expected);
}

TEST(UsbIdsTest, NamesOnlyWhatIsWantedAndStopsAtTheOtherLists) {
  const std::string text =
      "# list\n"
      "0001  First Vendor\n"
      "\t0001  First Product\n"
      "\t\t01  an interface, not a product\n"
      "\t0002  Second Product\n"
      "0002  Unwanted Vendor\n"
      "\t0001  Unwanted Product\n"
      "C 00  A class list\n"
      "\t0003  not a product of vendor 0001\n"
      "0003  Bad\xff" "Name\r\n";
  // Product 0003 is asked for but appears only under the class list, so it gets no name. Vendor
  // 0003 comes after that list and is still found, with its bad byte replaced and its carriage
  // return removed.
  const auto names = ParseUsbIds(text, {{0x0001, 0x0001}, {0x0001, 0x0003}, {0x0003, 0x0001}});
  const std::map<unsigned, std::string> vendors = {{0x0001, "First Vendor"}, {0x0003, "Bad\xEF\xBF\xBD" "Name"}};
  const std::map<std::pair<unsigned, unsigned>, std::string> products = {{{0x0001, 0x0001}, "First Product"}};
  EXPECT_EQ(names.vendors, vendors);
  EXPECT_EQ(names.products, products);
}

// A type 17 structure of the given formatted length with its strings after it.
std::string MemoryDevice(std::size_t length, unsigned size, const std::string& strings) {
  std::string raw(length, '\0');
  raw[0] = 17;
  raw[1] = static_cast<char>(length);
  const auto put = [&](std::size_t at, unsigned value, std::size_t width) {
    // Writes the low byte first, as SMBIOS does: 2666 is 0x0A6A and goes in as 6A 0A. Bytes at or
    // past length are dropped, so a short structure simply lacks its later fields.
    for (std::size_t i = 0; i < width && at + i < length; ++i) raw[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(0x0C, size, 2);
  put(0x10, 1, 1);     // device locator: string 1
  put(0x12, 0x1A, 1);  // DDR4
  put(0x15, 2666, 2);
  put(0x17, 2, 1);     // manufacturer: string 2
  put(0x1A, 9, 1);     // part number: string 9, which does not exist
  return raw + strings;
}

TEST(SmbiosMemoryDeviceTest, DecodesSizesInTheirUnits) {
  // The explicit 14 keeps the NULs inside the literal: one after each string and one more that
  // ends the set.
  const auto megabytes = ParseSmbiosMemoryDevice(MemoryDevice(0x28, 4096, std::string("DIMM 0\0Maker\0\0", 14)));
  ASSERT_TRUE(megabytes);
  EXPECT_EQ(megabytes->sizeBytes, 4096ULL << 20);
  EXPECT_EQ(megabytes->deviceLocator, "DIMM 0");
  EXPECT_EQ(megabytes->manufacturer, "Maker");
  EXPECT_EQ(megabytes->partNumber, std::nullopt);
  EXPECT_EQ(megabytes->memoryType, "DDR4");
  EXPECT_EQ(megabytes->speed, 2666u);
  // With bit 15 set the size counts KiB instead of MiB, so this is 512 KiB.
  EXPECT_EQ(ParseSmbiosMemoryDevice(MemoryDevice(0x28, 0x8000 | 512, std::string("\0\0", 2)))->sizeBytes, 512u << 10);
}

TEST(SmbiosMemoryDeviceTest, ReadsNothingBeyondTheData) {
  const std::string strings("DIMM 0\0Maker\0\0", 14);
  // Too short for the size field, or an unknown size: no module.
  EXPECT_EQ(ParseSmbiosMemoryDevice(MemoryDevice(0x0D, 4096, strings)), std::nullopt);
  // 0xFFFF stands for an unknown size and must not be read as a KiB count, although its bit 15 is
  // set.
  EXPECT_EQ(ParseSmbiosMemoryDevice(MemoryDevice(0x28, 0xFFFF, strings)), std::nullopt);
  // The extended size lies beyond a short structure.
  EXPECT_EQ(ParseSmbiosMemoryDevice(MemoryDevice(0x15, 0x7FFF, strings)), std::nullopt);
  // Not a memory device, or no data at all.
  std::string other = MemoryDevice(0x28, 4096, strings);
  other[0] = 16;
  EXPECT_EQ(ParseSmbiosMemoryDevice(other), std::nullopt);
  EXPECT_EQ(ParseSmbiosMemoryDevice(""), std::nullopt);
  // A structure that ends inside its fields keeps what it holds: the locator, not the speed.
  const auto shortOne = ParseSmbiosMemoryDevice(MemoryDevice(0x12, 1024, strings));
  // At a length of 0x12 the locator at 0x10 is still inside; the type at 0x12 and the speed at
  // 0x15 are not.
  ASSERT_TRUE(shortOne);
  EXPECT_EQ(shortOne->deviceLocator, "DIMM 0");
  EXPECT_EQ(shortOne->speed, std::nullopt);
  EXPECT_EQ(shortOne->memoryType, std::nullopt);
  // A length byte beyond the data: nothing of the structure is trusted.
  std::string lying = MemoryDevice(0x28, 1024, "");
  // The structure now claims 240 bytes where only 40 are present.
  lying[1] = static_cast<char>(0xF0);
  EXPECT_EQ(ParseSmbiosMemoryDevice(lying), std::nullopt);
  // An unterminated string is not read.
  const auto cut = ParseSmbiosMemoryDevice(MemoryDevice(0x28, 1024, "DIMM"));
  // The size is sound, so the module is kept without its locator.
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->deviceLocator, std::nullopt);
}

TEST(CimDateTimeTest, WritesUniversalTime) {
  EXPECT_EQ(FormatCimDateTime(0), "19700101000000.000000+000");
  EXPECT_EQ(FormatCimDateTime(1797957965), "20261222164605.000000+000");
  // The fields are split so that, joined, they read 16:46:05 UTC.
  const std::vector<std::string> fields = {"16", ":46", ":05 UTC"};
  EXPECT_EQ(SampleTimeFields(1797957965), fields);
}

}  // namespace
