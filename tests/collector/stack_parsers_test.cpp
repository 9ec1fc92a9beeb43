// The parsers of the storage stack, swap, network topology, power and pci.ids: tables of the
// kernel's spellings, odd values and damaged lines.
#include <gtest/gtest.h>

#include "collector/mount_table.h"
#include "collector/network_topology.h"
#include "collector/pci_ids.h"
#include "collector/power_supply.h"
#include "collector/storage_stack.h"
#include "collector/swap_areas.h"
#include "collector/udev_database.h"

namespace {

using namespace NInventory;
// Volume group first, logical volume second. Naming the pair lets a table row build the optional's
// value explicitly beside rows that hold nullopt.
typedef std::pair<std::string, std::string> TNames;

// Device mapper names double each dash that belongs to a name, so only a lone dash separates.
// "a--b--c-d--e" splits between c and d and gives "a-b-c" and "d-e". Later lone dashes stay in the
// second part, as in "root-tmeta". Without a lone dash, or with nothing on one side of it, there
// is no result.
TEST(LvmMapperNameTest, SplitsAtTheSingleDash) {
  const struct {
    const char* name;
    std::optional<TNames> expected;
  } cases[] = {
      {"vg0-root", TNames("vg0", "root")},
      {"my--vg-lv", TNames("my-vg", "lv")},
      {"vg-my--lv", TNames("vg", "my-lv")},
      {"a--b--c-d--e", TNames("a-b-c", "d-e")},
      {"vg0-root-tmeta", TNames("vg0", "root-tmeta")},
      {"nodash", std::nullopt},
      {"only--double", std::nullopt},
      {"-lv", std::nullopt},
      {"vg-", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLvmMapperName(c.name), c.expected) << c.name;
}

// The prefix ends at the first dash however many follow, so "part1-mpath-..." gives "part1" and
// not "mpath". An empty prefix counts as none.
TEST(DeviceMapperSubsystemTest, IsTheUuidPrefix) {
  const struct {
    const char* uuid;
    std::optional<std::string> expected;
  } cases[] = {
      {"LVM-Fx0vg0aaaabbbb", "LVM"},
      {"CRYPT-LUKS2-0123456789abcdef-luks", "CRYPT"},
      {"mpath-3600508b400105e210000900000490000", "mpath"},
      {"part1-mpath-3600508b4", "part1"},
      {"nodash", std::nullopt},
      {"-leading", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceMapperSubsystem(c.uuid), c.expected) << c.uuid;
}

// The percent is rounded down, so 999 of 1000 is 99 and 100 appears only when all is done. The two
// rows near 2^64 rule out shortcuts: multiplying by 100 in 64 bits overflows, and a double rounds
// both numbers to the same value and would give 100 instead of 99. A zero total, a count above the
// total, a sign or a word gives no result.
TEST(SyncProgressTest, IsTheShareDoneInWholePercent) {
  const struct {
    const char* completed;
    std::optional<std::uint64_t> expected;
  } cases[] = {
      {"468195328 / 936390656", 50},
      {"0 / 100", 0},
      {"100 / 100", 100},
      {"999 / 1000", 99},
      {"18446744073709551615 / 18446744073709551615", 100},
      {"18446744073709551614 / 18446744073709551615", 99},
      {"none", std::nullopt},
      {"5 / 0", std::nullopt},
      {"101 / 100", std::nullopt},
      {"x / 100", std::nullopt},
      {"-1 / 100", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SyncProgressPercent(c.completed), c.expected) << c.completed;
}

// The text is the new count, then the old one in parentheses while a reshape runs. The whole text
// has to fit that form: "11 (10) (9)" gives nothing at all rather than the 11 and 10 that could be
// read from its start.
TEST(RaidDisksTest, AReshapeGivesTheNewCountAndTheOldOne) {
  const struct {
    const char* text;
    std::optional<std::uint64_t> members, before;
  } cases[] = {
      {"2", 2, std::nullopt},
      {"11 (10)", 11, 10},
      {"4 (5)\n", 4, 5},  // shrinking
      {"", std::nullopt, std::nullopt},
      {"11 10", std::nullopt, std::nullopt},
      {"11 ()", std::nullopt, std::nullopt},
      {"11 (x)", std::nullopt, std::nullopt},
      {"x (10)", std::nullopt, std::nullopt},
      {"11 (10) (9)", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto count = ParseRaidDisks(c.text);
    // The member count is a plain value, so it is wrapped to give both branches one type;
    // reshapedFrom is already an optional and needs no wrapping.
    EXPECT_EQ(count ? std::optional<std::uint64_t>(count->members) : std::nullopt, c.members) << c.text;
    EXPECT_EQ(count ? count->reshapedFrom : std::nullopt, c.before) << c.text;
  }
}

// Detail lines belong to the array whose header came last, with or without a blank line between
// arrays. The final "4 blocks" line comes after "unused devices", which must end md127: were the
// line still credited to it, its size would be 4096 instead of absent.
TEST(MdStatTest, ReadsSizeBitmapAndProgressPerArray) {
  const auto arrays = ParseMdStat(
      "Personalities : [raid1] [raid6] [raid5] [raid4]\n"
      "md1 : active raid5 sdh[3] sdg[2] sdf[1] sde[0]\n"
      "      3906764800 blocks super 1.2 level 5, 512k chunk, algorithm 2 [4/4] [UUUU]\n"
      "      [=>...................]  reshape =  8.2% (160262144/1953382400) finish=211.7min speed=141098K/sec\n"
      "      bitmap: 2/15 pages [8KB], 65536KB chunk\n"
      "\n"
      "md2 : active raid1 sdb3[1] sda3[0]\n"
      "      1024 blocks super 1.2 [2/2] [UU]\n"
      "      \tresync=DELAYED\n"
      "md127 : inactive sdx[0](S)\n"
      "      99999999999999999999 blocks super 1.2\n"
      "      [>....................]  recovery =  0.0% (x/100) finish=1.0min\n"
      "unused devices: <none>\n"
      "      4 blocks of no array\n");
  // Three entries show that neither "Personalities" nor "unused devices" is taken for an array.
  // The assertion also guards the at() calls below, which throw on a missing name.
  ASSERT_EQ(arrays.size(), 3u);
  const TMdStatArray& reshaping = arrays.at("md1");
  // Blocks in this table are 1 KiB each, so sizes are multiplied by 1024.
  EXPECT_EQ(reshaping.sizeBytes, 3906764800ULL * 1024);
  EXPECT_EQ(reshaping.action, "reshape");
  // 160262144 of 1953382400 is 8.2 percent, cut to 8.
  EXPECT_EQ(reshaping.progressPercent, 8u);
  EXPECT_EQ(reshaping.bitmap, "2/15 pages [8KB], 65536KB chunk");
  const TMdStatArray& delayed = arrays.at("md2");
  EXPECT_EQ(delayed.sizeBytes, 1048576u);
  // A delayed resync is waiting, not running, and so reports no action.
  EXPECT_EQ(delayed.action, std::nullopt);
  EXPECT_EQ(delayed.bitmap, std::nullopt);
  const TMdStatArray& damaged = arrays.at("md127");
  EXPECT_EQ(damaged.sizeBytes, std::nullopt);  // beyond a count of bytes
  EXPECT_EQ(damaged.action, "recovery");
  // The line does print "0.0%", yet its counts "(x/100)" cannot be read, and no progress is given.
  // The action on the same line survives.
  EXPECT_EQ(damaged.progressPercent, std::nullopt);
}

// The mount point alone decides which entry is hidden: /dev/sdb1 is kept twice because its two
// points differ, while /dev/sda1 goes because a later entry took /boot/efi. The joined string
// checks the order of the survivors as well.
TEST(MountsInUseTest, TheLastMountOnAPointHidesTheOthers) {
  // The size must equal the number of rows in the table below, because the loop is bounded by this
  // vector and indexes the table.
  std::vector<TMountEntry> mounts(4);
  const char* const table[][2] = {{"/dev/sda1", "/boot/efi"}, {"/dev/sda2", "/"}, {"/dev/sdb1", "/boot/efi"},
                                  {"/dev/sdb1", "/srv"}};
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    mounts[i].source = table[i][0];
    mounts[i].mountPoint = table[i][1];
  }
  std::string kept;
  for (const TMountEntry& mount : MountsInUse(mounts)) kept += mount.source + " " + mount.mountPoint + ";";
  EXPECT_EQ(kept, "/dev/sda2 /;/dev/sdb1 /boot/efi;/dev/sdb1 /srv;");
  // The octal escape \040 becomes a blank, and a line with too few fields is dropped without harm
  // to the one after it.
  const auto fromProcMounts = ParseProcMounts("/dev/sda1 /mnt/my\\040disk ext4 rw 0 0\nshort line\nproc /proc proc rw 0 0\n");
  ASSERT_EQ(fromProcMounts.size(), 2u);
  EXPECT_EQ(fromProcMounts[0].mountPoint, "/mnt/my disk");
  // /proc/mounts carries no device numbers, so HoldsData has to tell ext4 on /dev/sda1 from proc
  // without a major number.
  EXPECT_FALSE(fromProcMounts[0].numbered);
  EXPECT_TRUE(HoldsData(fromProcMounts[0]));
  EXPECT_FALSE(HoldsData(fromProcMounts[1]));
}

// A name needs exactly sixteen hex digits, with or without "0x" and in either case, and comes out
// in lower case with a colon between bytes. Fifteen digits, a stray "g" or "0x0" give nothing. A
// port state loses its leading number and its line end; one that has a number but no word after it
// gives nothing.
TEST(StorageNetworkNamesTest, WorldWideNamesAndPortStates) {
  const struct {
    const char* text;
    std::optional<std::string> expected;
  } names[] = {
      {"0x21000024ff4a1b2c\n", "21:00:00:24:ff:4a:1b:2c"},
      {"0x21000024FF4A1B2C", "21:00:00:24:ff:4a:1b:2c"},
      {"21000024ff4a1b2c", "21:00:00:24:ff:4a:1b:2c"},
      {"0x0", std::nullopt},
      {"0x21000024ff4a1b2", std::nullopt},
      {"0x21000024ff4a1b2g", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : names) EXPECT_EQ(WorldWideName(c.text), c.expected) << c.text;
  EXPECT_EQ(WithoutStateNumber("4: ACTIVE\n"), "ACTIVE");
  EXPECT_EQ(WithoutStateNumber("5: LinkUp"), "LinkUp");
  EXPECT_EQ(WithoutStateNumber("DOWN"), "DOWN");
  EXPECT_EQ(WithoutStateNumber("1: "), std::nullopt);
}

// Only lines that start with "E:" and have a key before the "=" count. An empty value is kept as
// an entry, so EMPTY is present, while "EID_BROKEN" fails for want of the colon.
TEST(UdevEntryTest, ReadsThePropertiesOnly) {
  const auto properties = ParseUdevEntry(
      "S:disk/by-id/scsi-3600a0980\nI:1797860000\nE:ID_MODEL=FIXTURE_LUN\nE:ID_SERIAL_SHORT=3600a0980\n"
      "E:=no key\nE:EMPTY=\nG:systemd\nEID_BROKEN=1\n");
  const std::map<std::string, std::string> expected = {
      {"ID_MODEL", "FIXTURE_LUN"}, {"ID_SERIAL_SHORT", "3600a0980"}, {"EMPTY", ""}};
  EXPECT_EQ(properties, expected);
}

// An escape is \x with two hex digits, and whatever falls short of that stays as written. Decoding
// must be a single pass: \x5cx20 turns into a backslash followed by "x20", and a second pass would
// make a blank of it.
TEST(UdevEntryTest, DecodesItsEscapesAndNothingElse) {
  const struct {
    const char* encoded;
    const char* decoded;
  } cases[] = {
      {"FIXTURE\\x20HDD\\x20\\x20", "FIXTURE HDD  "},
      {"a\\x2fb\\x2Fc", "a/b/c"},  // either case of hex digit
      {"C:\\path", "C:\\path"},     // a backslash before no escape
      {"end\\x2", "end\\x2"},       // an escape cut short
      {"\\xZZ", "\\xZZ"},
      {"\\x5cx20", "\\x20"},        // decoded once
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUdevEscapes(c.encoded), c.decoded) << c.encoded;
}

// The device's own text where udev kept it encoded, else udev's plain one with its underscores.
TEST(UdevEntryTest, PrefersTheEncodedVariant) {
  const auto properties = ParseUdevEntry(
      "E:ID_MODEL=FIXTURE_HDD\nE:ID_MODEL_ENC=FIXTURE\\x20HDD\\x20\\x20\\x20\\x20\\x20\n"
      "E:ID_VENDOR=ATA\nE:ID_VENDOR_ENC=\\x20\\x20\nE:ID_SERIAL_SHORT=HD2T0001\nE:ID_BLANK=  \n");
  // The encoded text decodes to the model followed by five blanks, which are trimmed. Trimming
  // also empties the vendor's encoded variant, hence the fall back to the plain "ATA" below. A
  // plain value of blanks ends up like an absent key.
  EXPECT_EQ(UdevPropertyText(properties, "ID_MODEL"), "FIXTURE HDD");
  EXPECT_EQ(UdevPropertyText(properties, "ID_VENDOR"), "ATA");  // an encoded variant of blanks only
  EXPECT_EQ(UdevPropertyText(properties, "ID_SERIAL_SHORT"), "HD2T0001");  // none encoded
  EXPECT_EQ(UdevPropertyText(properties, "ID_BLANK"), std::nullopt);
  EXPECT_EQ(UdevPropertyText(properties, "ID_ABSENT"), std::nullopt);
}

// Sizes are in KiB, so 8388604 becomes 8589930496 bytes. A line with too few fields is dropped,
// but one with all five stays even when its numbers are unusable: /huge is kept without size or
// use.
TEST(SwapsTest, ReadsAreasInBytesAndSkipsTheHeaderAndShortLines) {
  const auto areas = ParseSwaps(
      "Filename\tType\tSize\tUsed\tPriority\n"
      "/dev/dm-1 partition 8388604 1024 -2\n"
      "/swap\\040file file 1048572 0 5\n"
      "/short partition 1\n"
      "/huge file 18446744073709551615 x 1\n");
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0].name, "/dev/dm-1");
  EXPECT_EQ(areas[0].type, "partition");
  EXPECT_EQ(areas[0].sizeBytes, 8589930496u);
  EXPECT_EQ(areas[0].usedBytes, 1048576u);
  // Priorities are signed; the kernel hands out negative ones itself.
  EXPECT_EQ(areas[0].priority, -2);
  EXPECT_EQ(areas[1].name, "/swap file");
  EXPECT_EQ(areas[1].priority, 5);
  EXPECT_EQ(areas[2].sizeBytes, std::nullopt);  // too many KiB for a count of bytes
  EXPECT_EQ(areas[2].usedBytes, std::nullopt);
  EXPECT_TRUE(ParseSwaps("").empty());
}

// A major other than 0 means a block device and is enough whatever the type. With major 0 the type
// must decide, since nfs4 and btrfs share that number with proc and tmpfs.
TEST(MountHoldsDataTest, BlockDevicesNetworkAndPoolFileSystemsHoldData) {
  const struct {
    unsigned major;
    const char* type;
    bool holdsData;
  } cases[] = {
      {8, "ext4", true},   {253, "xfs", true},   {0, "nfs4", true},    {0, "nfs", true},     {0, "cifs", true},
      {0, "zfs", true},    {0, "btrfs", true},   {0, "fuse.sshfs", true}, {0, "proc", false}, {0, "sysfs", false},
      {0, "tmpfs", false}, {0, "cgroup2", false}, {0, "overlay", false}, {0, "devtmpfs", false},
  };
  for (const auto& c : cases) {
    TMountEntry mount;
    mount.major = c.major;
    mount.type = c.type;
    EXPECT_EQ(HoldsData(mount), c.holdsData) << c.major << " " << c.type;
  }
}

// The percent is used / (used + available), rounded up, with used = blocks - free. With 100
// blocks, 60 free and 55 available, that is 40 of 95, or 42.1, hence 43. In the row of huge counts
// the share is barely above one half, so an exact result is 51, and used times 100 no longer fits
// 64 bits. More free than blocks would wrap the subtraction. Size and percent are given together
// or not at all.
TEST(FileSystemUseTest, BlocksThatDoNotFitAreLeftOut) {
  const struct {
    const char* name;
    std::uint64_t fragment, blocks, free, available;
    std::optional<std::uint64_t> size, percent;
  } cases[] = {
      {"half used", 4096, 100, 50, 50, 409600, 50},
      {"reserved blocks round up", 4096, 100, 60, 55, 409600, 43},
      {"largest size that fits", 1, UINT64_MAX, 0, 0, UINT64_MAX, 100},
      {"size beyond 64 bits", 4096, UINT64_MAX / 1024, 0, 0, std::nullopt, std::nullopt},
      {"huge counts keep the percent exact", 1, UINT64_MAX, UINT64_MAX / 2, UINT64_MAX / 2, UINT64_MAX, 51},
      {"more available than blocks", 4096, 100, 100, 101, std::nullopt, std::nullopt},
      {"more free than blocks", 4096, 100, 101, 0, std::nullopt, std::nullopt},
      {"no blocks", 4096, 0, 0, 0, std::nullopt, std::nullopt},
      {"no fragment size", 0, 100, 0, 0, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto use = FileSystemUseFromBlocks(c.fragment, c.blocks, c.free, c.available);
    EXPECT_EQ(use ? std::optional<std::uint64_t>(use->sizeBytes) : std::nullopt, c.size) << c.name;
    EXPECT_EQ(use ? std::optional<std::uint64_t>(use->usedPercent) : std::nullopt, c.percent) << c.name;
  }
}

// The name must be the parent's name, a dot and plain decimal digits up to 4095, the largest
// 12-bit value. "eth1.100" fails on parent eth0, and "+5" fails although a lenient number parser
// would accept its sign.
TEST(NetworkTopologyTest, VlanIdsComeFromNamesOnTheirParent) {
  const struct {
    const char* name;
    const char* parent;
    std::optional<std::uint64_t> expected;
  } cases[] = {
      {"bond0.100", "bond0", 100}, {"eth0.4095", "eth0", 4095}, {"eth0.0", "eth0", 0},
      {"eth0.4096", "eth0", std::nullopt}, {"vlan100", "eth0", std::nullopt}, {"eth0.", "eth0", std::nullopt},
      {"eth0.1x", "eth0", std::nullopt},   {"eth1.100", "eth0", std::nullopt}, {"eth0.+5", "eth0", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(VlanIdFromName(c.name, c.parent), c.expected) << c.name;
}

TEST(NetworkTopologyTest, UeventKeysAndAddressOrigins) {
  const std::string uevent = "DEVTYPE=vlan\nINTERFACE=bond0.100\nIFINDEX=5\n";
  EXPECT_EQ(UeventValue(uevent, "DEVTYPE"), "vlan");
  EXPECT_EQ(UeventValue(uevent, "IFINDEX"), "5");
  // The key has to match from the start of a line: "TYPE" must not be found inside "DEVTYPE=vlan".
  EXPECT_EQ(UeventValue(uevent, "TYPE"), std::nullopt);
  EXPECT_EQ(UeventValue("", "DEVTYPE"), std::nullopt);
  // A missing origin counts as permanent, the same as 0.
  EXPECT_TRUE(AddressIsPermanent(std::nullopt));
  EXPECT_TRUE(AddressIsPermanent(0));
  EXPECT_FALSE(AddressIsPermanent(1));  // random
  EXPECT_FALSE(AddressIsPermanent(2));  // stolen, as a bond takes its first member's
  EXPECT_FALSE(AddressIsPermanent(3));  // set
}

// Covers what a name cannot tell: vlan7 on eth1 has its id and parent only here. Padding around
// the bars is trimmed, and both header lines are passed over although the first has a bar too. An
// id of 4096 or an empty parent drops the whole row.
TEST(NetworkTopologyTest, TheKernelsVlanTableNamesIdAndParent) {
  const auto vlans = ParseVlanConfig(
      "VLAN Dev name\t | VLAN ID\n"
      "Name-Type: VLAN_NAME_TYPE_RAW_PLUS_VID_NO_PAD\n"
      "bond0.100      | 100  | bond0\n"
      "vlan7          | 7  | eth1\n"
      "broken line\n"
      "big            | 4096  | eth0\n"
      "noparent       | 5  | \n");
  ASSERT_EQ(vlans.size(), 2u);
  EXPECT_EQ(vlans.at("bond0.100").id, 100u);
  EXPECT_EQ(vlans.at("bond0.100").parent, "bond0");
  EXPECT_EQ(vlans.at("vlan7").id, 7u);
  EXPECT_EQ(vlans.at("vlan7").parent, "eth1");
  EXPECT_TRUE(ParseVlanConfig("").empty());
}

// Half a percent rounds up: 1 of 200 is 0.5 and gives 1, while 1 of 201 gives 0. The result is not
// capped, so a battery above its design shows 105. An empty one is a true 0, whereas a zero or
// missing design gives no value. The UINT64_MAX row needs arithmetic that survives multiplying by
// 100.
TEST(BatteryHealthTest, IsFullOfDesignRoundedToNearest) {
  const struct {
    std::optional<std::uint64_t> full, design, expected;
  } cases[] = {
      {51300000, 57000000, 90}, {57000000, 57000000, 100}, {60000000, 57000000, 105}, {1, 200, 1},
      {1, 201, 0},              {0, 57000000, 0},          {5, 0, std::nullopt},     {std::nullopt, 5, std::nullopt},
      {5, std::nullopt, std::nullopt}, {UINT64_MAX, UINT64_MAX, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BatteryHealthPercent(c.full, c.design), c.expected)
        << c.full.value_or(0) << " of " << c.design.value_or(0);
  }
}

// Indentation ties a line to the last vendor, device or class above it, so a line that cannot be
// read must also end that context. Otherwise subsystem 000e would land under 10fb, device 0001
// under an earlier vendor, and the subclass "00" of the bad class under class 03.
TEST(PciIdsTest, NamesVendorsDevicesSubsystemsAndClasses) {
  const TPciNames names(
      "# comment\n"
      "8086  Intel Corporation\n"
      "\t10fb  82599ES 10-Gigabit SFI/SFP+ Network Connection\n"
      "\t\t8086 000c  Ethernet Server Adapter X520-2\n"
      "\t\tzzzz 000d  Bad subsystem\n"
      "\tzzzz  Bad device\n"
      "\t\t8086 000e  Subsystem of a bad device\n"
      "1af4  Red Hat, Inc.\r\n"
      "12  Short vendor\n"
      "10de  \n"
      "not an entry at all\n"
      "\t0001  Device after a bad line\n"
      "C 01  Mass storage controller\n"
      "\t06  SATA controller\n"
      "\t\t01  AHCI 1.0\n"
      "C 03  Display controller\n"
      "C zz  Bad class\n"
      "\t00  Subclass of a bad class\n");
  EXPECT_EQ(names.VendorName(0x8086), "Intel Corporation");
  EXPECT_EQ(names.VendorName(0x1af4), "Red Hat, Inc.");
  EXPECT_EQ(names.VendorName(0x10de), std::nullopt);  // a vendor line without a name
  // A vendor id must have four digits, so "12" is not read as 0x0012.
  EXPECT_EQ(names.VendorName(0x0012), std::nullopt);
  EXPECT_EQ(names.DeviceName(0x8086, 0x10fb), "82599ES 10-Gigabit SFI/SFP+ Network Connection");
  EXPECT_EQ(names.DeviceName(0x8086, 0x10fc), std::nullopt);
  EXPECT_EQ(names.DeviceName(0x1af4, 0x0001), std::nullopt);  // its line follows a line that is no vendor
  EXPECT_EQ(names.SubsystemName(0x8086, 0x10fb, 0x8086, 0x000c), "Ethernet Server Adapter X520-2");
  EXPECT_EQ(names.SubsystemName(0x8086, 0x10fb, 0x8086, 0x000e), std::nullopt);  // under the bad device line
  EXPECT_EQ(names.SubsystemName(0x8086, 0x10fc, 0x8086, 0x000c), std::nullopt);
  // The high byte is the class and the low byte the subclass.
  EXPECT_EQ(names.ClassName(0x0106), "SATA controller");
  EXPECT_EQ(names.ClassName(0x0101), "Mass storage controller");  // no subclass named: the class
  // Still the class name: "Subclass of a bad class" was not attached to 03 as its subclass 00.
  EXPECT_EQ(names.ClassName(0x0300), "Display controller");
  EXPECT_EQ(names.ClassName(0x0400), std::nullopt);
  // A default-constructed table answers each lookup with nothing, so callers can do without the
  // file.
  EXPECT_EQ(TPciNames().VendorName(0x8086), std::nullopt);
}

// The escape byte 0x1B comes out as the four visible characters \x1B, which keeps a name from
// steering the terminal it is printed on. The printable rest of the sequence, "[2J", is left as it
// is.
TEST(PciIdsTest, NamesAreSanitised) {
  const TPciNames names("1234  Evil\x1b[2J Vendor\n");
  EXPECT_EQ(names.VendorName(0x1234), "Evil\\x1B[2J Vendor");
}

}  // namespace
