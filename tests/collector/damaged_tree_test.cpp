// The collector over small trees made for one fault each: files that are no regular files,
// files too long, numbers out of range, unreadable entries, refused reads.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "collector/cim_datetime.h"
#include "collector/inventory.h"
#include "collector/sysfs_files.h"
#include "support/temp_dir.h"
#include "tests/collector/namespace_dump.h"

namespace {

namespace fs = std::filesystem;

// Each test here builds a throwaway tree with one kind of damage, collects it, and checks which
// values survive. WriteTreeFile makes the parent folders and writes the bytes as given.
// PropertyLines then collects the whole tree and keeps the dump lines of one property, so an empty
// string means that the collection left the property out. It collects afresh on each call, so the
// files a check depends on must be written before it. Most tests also expect a healthy neighbour
// to survive, or an omission to be recorded, and not just a value to be missing.
void WriteTreeFile(const TTempDir& tree, const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(tree / path).parent_path());
  std::ofstream(tree / path, std::ios::binary) << text;
}

// The lines of the collection of tree that name the property.
std::string PropertyLines(const TTempDir& tree, const std::string& property) {
  const std::string dump = NInventoryTest::DumpNamespace(NInventory::CollectInventory(NInventory::FixtureRoots(tree.path)));
  std::string lines;
  std::size_t at = 0;
  // The four spaces are the indentation DumpNamespace gives a property line, and " (" opens its
  // type. Together they make the match exact: "Name" finds neither "KernelName" nor "ClassName".
  const std::string needle = "    " + property + " (";
  while ((at = dump.find(needle, at)) != std::string::npos) {
    // DumpNamespace ends each property with a newline, which gives the end of the match. The copy
    // starts at + 4 to drop the indentation, and the search goes on from the end of the line, so
    // repeated properties come out in dump order.
    const std::size_t end = dump.find('\n', at);
    lines += dump.substr(at + 4, end - at - 4) + "\n";
    at = end;
  }
  return lines;
}

TEST(BoundedReadTest, ReadsOnlyRegularFilesWithinTheCap) {
  TTempDir tree;
  WriteTreeFile(tree, "ten", "0123456789");
  WriteTreeFile(tree, "eleven", "0123456789a");
  // A plain blocking open of a FIFO for reading waits until somebody opens it for writing, and
  // nobody does here, so a reader without a guard would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((tree / "fifo").c_str(), 0600), 0);
  // The link names itself, so resolving it can never reach a file.
  ASSERT_EQ(symlink("loop", (tree / "loop").c_str()), 0);
  fs::create_directories(tree / "folder");
  // The cap is inclusive: ten bytes pass a cap of 10, eleven do not.
  EXPECT_EQ(NInventory::ReadWholeFile(tree / "ten", 10), "0123456789");
  EXPECT_EQ(NInventory::ReadWholeFile(tree / "eleven", 10), std::nullopt);  // left out, not cut
  EXPECT_EQ(NInventory::ReadWholeFile(tree / "fifo"), std::nullopt);  // never waits for a writer
  EXPECT_EQ(NInventory::ReadWholeFile(tree / "loop"), std::nullopt);
  EXPECT_EQ(NInventory::ReadWholeFile(tree / "folder"), std::nullopt);
  // The third argument receives the errno of the failed read, by which a caller tells a missing
  // file from a refused one.
  int error = 0;
  EXPECT_EQ(NInventory::ReadWholeFile(tree / "absent", 10, &error), std::nullopt);
  EXPECT_EQ(error, ENOENT);
}

TEST(DamagedTreeTest, AFifoInPlaceOfAFileIsSkipped) {
  TTempDir tree;
  // The kernel name comes from a regular file, so its line below shows that the collection ran to
  // its end past three FIFOs.
  WriteTreeFile(tree, "proc/sys/kernel/ostype", "Linux\n");
  fs::create_directories(tree / "proc/self");
  ASSERT_EQ(mkfifo((tree / "proc/meminfo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((tree / "proc/cpuinfo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((tree / "proc/self/mountinfo").c_str(), 0600), 0);
  EXPECT_EQ(PropertyLines(tree, "TotalBytes"), "");
  EXPECT_EQ(PropertyLines(tree, "KernelName"), "KernelName (string) = Linux\n");
}

TEST(DamagedTreeTest, MemoryCountsBeyondBytesAreLeftOut) {
  TTempDir tree;
  // The counts are in KiB and are multiplied by 1024. One more than the first, 2^54, would give
  // 2^64 bytes and wrap to 0. The last number is already beyond 64 bits before it is scaled.
  WriteTreeFile(tree, "proc/meminfo",
                "MemTotal: 18014398509481983 kB\nMemAvailable: 18014398509481984 kB\nSwapTotal: 99999999999999999999 kB\n");
  // 2^54 - 1 KiB is the largest count whose bytes fit in 64 bits.
  EXPECT_EQ(PropertyLines(tree, "TotalBytes"), "TotalBytes (uint64) = 18446744073709550592\n");
  EXPECT_EQ(PropertyLines(tree, "AvailableBytes"), "");
  EXPECT_EQ(PropertyLines(tree, "SwapTotalBytes"), "");
}

// The largest accepted uptime, 9223372036854774784, is 2^63 - 1024, the last double below 2^63. It
// is kept while the boot time derived from it is dropped, so the two properties are judged
// separately.
TEST(DamagedTreeTest, UptimesOutOfRangeAreLeftOutWithTheBootTimeTheyWouldGive) {
  const struct {
    const char* uptime;
    const char* expected;
  } cases[] = {
      {"12345.67 1.00", "UptimeSeconds (uint64) = 12345\nLastBootUpTime (datetime) = 20261221111415.000000+000\n"},
      {"9223372036854775807 1", ""},  // rounds to 2^63 as a double
      {"9223372036854774784 1", "UptimeSeconds (uint64) = 9223372036854774784\n"},  // no boot time before year 1
      {"inf 1", ""},
      {"nan 1", ""},
      {"-5 1", ""},
      {"1e999 1", ""},
      {"x 1", ""},
  };
  // Each case gets a tree of its own, so no file of an earlier case can reach a later one.
  for (const auto& c : cases) {
    TTempDir tree;
    WriteTreeFile(tree, "proc/sys/kernel/ostype", "Linux\n");
    WriteTreeFile(tree, "proc/uptime", c.uptime);
    // A fixed collection time makes the boot time repeatable. 1797864000 is 2026-12-21 14:40:00
    // UTC; 12345 whole seconds (3:25:45) earlier is 11:14:15, as the first case expects.
    WriteTreeFile(tree, "fixture/now", "1797864000\n");
    EXPECT_EQ(PropertyLines(tree, "UptimeSeconds") + PropertyLines(tree, "LastBootUpTime"), c.expected) << c.uptime;
  }
}

// The two accepted values are the first second of year 1 and the last of year 9999, the range a
// four-digit year can hold. Their neighbours one second outside give no value, and neither do the
// extremes of 64 bits.
TEST(DamagedTreeTest, TimesOutsideTheYearsOneToNineThousandAreLeftOut) {
  const struct {
    std::int64_t seconds;
    std::optional<std::string> expected;
  } cases[] = {
      {-62135596801LL, std::nullopt},
      {-62135596800LL, "00010101000000.000000+000"},
      {253402300799LL, "99991231235959.000000+000"},
      {253402300800LL, std::nullopt},
      {INT64_MAX, std::nullopt},
      {INT64_MIN, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(NInventory::FormatCimDateTime(c.seconds), c.expected) << c.seconds;
  EXPECT_EQ(NInventory::SampleTimeFields(253402300800LL), std::nullopt);

  TTempDir tree;
  WriteTreeFile(tree, "proc/sys/kernel/ostype", "Linux\n");
  WriteTreeFile(tree, "proc/stat", "btime 9223372036854775807\n");
  WriteTreeFile(tree, "proc/loadavg", "0.5 0.4 0.3 1/100 5\n");
  // This collection time lies past year 9999. The load averages are well formed, yet the last
  // check expects them to be left out along with the time.
  WriteTreeFile(tree, "fixture/now", "300000000000\n");
  EXPECT_EQ(PropertyLines(tree, "LastBootUpTime"), "");
  EXPECT_EQ(PropertyLines(tree, "DateTimeOfCollection"), "");
  EXPECT_EQ(PropertyLines(tree, "LoadAverage1Minute"), "");
}

TEST(DamagedTreeTest, AnUnreadablePciEntryCostsOnlyItself) {
  TTempDir tree;
  const std::string devices = "sys/bus/pci/devices/";
  WriteTreeFile(tree, devices + "0000:00:02.0/vendor", "0x8086\n");
  WriteTreeFile(tree, devices + "0000:00:02.0/device", "0x1234\n");
  WriteTreeFile(tree, devices + "0000:00:02.0/class", "0x030000\n");
  // A PCI vendor number has 16 bits, so 0xffff is the largest possible and this five-digit one is
  // refused.
  WriteTreeFile(tree, devices + "0000:00:03.0/vendor", "0xfffff\n");  // out of range
  WriteTreeFile(tree, devices + "0000:00:03.0/device", "0x1234\n");
  WriteTreeFile(tree, devices + "0000:00:03.0/class", "0x030000\n");
  WriteTreeFile(tree, devices + "0000:00:04.0/device", "0x1234\n");  // no vendor
  WriteTreeFile(tree, devices + "not-an-address/vendor", "0x8086\n");
  // Below the "C 03" line the indented entries belong to a class and not to vendor 8086. The last
  // line has no number at all and must not spoil the names read before it.
  WriteTreeFile(tree, "usr/share/misc/pci.ids", "8086  Intel\n\t1234  Fixture\nC 03  Display controller\n\tbroken\n");
  // The one good device is listed twice because two instances carry its address. The other three
  // folders add no line.
  EXPECT_EQ(PropertyLines(tree, "DeviceID"), "DeviceID (string) = 0000:00:02.0\nDeviceID (string) = 0000:00:02.0\n");
  // "localhost" is the name of the computer system; "Fixture" is the product name looked up as
  // 8086:1234.
  EXPECT_EQ(PropertyLines(tree, "Name"), "Name (string) = localhost\nName (string) = Fixture\n");
}

TEST(DamagedTreeTest, AnEntryNameThatIsNoUtf8IsEscaped) {
  TTempDir tree;
  // A type 17 structure of 0x15 bytes: a 1024 MiB module, no strings.
  std::string raw(0x15, '\0');
  raw[0] = 17;
  raw[1] = 0x15;
  // The size is a little-endian word at 0x0C: bytes 00 04 make 0x0400, or 1024 MiB, which is
  // 1073741824 bytes.
  raw[0x0C] = 0x00;
  raw[0x0D] = 0x04;
  // The folder name becomes the tag. 0xFF can occur nowhere in UTF-8 and turns into U+FFFD, while
  // the control byte 0x1B is written out as \x1B. The two NULs end the empty set of strings.
  WriteTreeFile(tree, "sys/firmware/dmi/entries/17-\xff\x1b/raw", raw + std::string(2, '\0'));
  EXPECT_EQ(PropertyLines(tree, "Tag"), "Tag (string) = 17-\xEF\xBF\xBD\\x1B\n");
  EXPECT_EQ(PropertyLines(tree, "Capacity"), "Capacity (uint64) = 1073741824\n");
}

// Root reads whatever its mode says; a sysfs attribute that has no read at all refuses even
// root, and stands in for a file that only root may read.
const char* const kWriteOnlyAttribute = "/sys/bus/pci/rescan";

TEST(DamagedTreeTest, AReadRefusedForLackOfPrivilegesIsRecorded) {
  int error = 0;
  // Only the error matters here, so the text is discarded. Where the attribute is missing or
  // readable there is no refusal to test, and the test is skipped.
  NInventory::ReadWholeFile(kWriteOnlyAttribute, 16, &error);
  if (!NInventory::IsPermissionError(error)) GTEST_SKIP() << kWriteOnlyAttribute << " does not refuse a read here";
  TTempDir tree;
  WriteTreeFile(tree, "sys/class/dmi/id/sys_vendor", "Fixture\n");
  // The links lead out of the tree to the attribute of the running system, so the refusal comes
  // from the kernel and holds for root too.
  ASSERT_EQ(symlink(kWriteOnlyAttribute, (tree / "sys/class/dmi/id/product_serial").c_str()), 0);
  ASSERT_EQ(symlink(kWriteOnlyAttribute, (tree / "sys/class/dmi/id/board_serial").c_str()), 0);
  fs::create_directories(tree / "sys/firmware/dmi/entries/17-0");
  ASSERT_EQ(symlink(kWriteOnlyAttribute, (tree / "sys/firmware/dmi/entries/17-0/raw").c_str()), 0);
  fs::create_directories(tree / "sys/firmware/dmi/entries/17-1");
  // Two modules are refused, yet the list below has a single entry for CIM_PhysicalMemory, with an
  // empty property name because the whole class is withheld.
  ASSERT_EQ(symlink(kWriteOnlyAttribute, (tree / "sys/firmware/dmi/entries/17-1/raw").c_str()), 0);
  const std::string dump = NInventoryTest::DumpNamespace(NInventory::CollectInventory(NInventory::FixtureRoots(tree.path)));
  const std::size_t omissions = dump.find("class CIM_InventoryOmission\n");
  ASSERT_NE(omissions, std::string::npos) << dump;
  // The + 1 keeps the newline before the next class. If no class follows, find gives npos, npos +
  // 1 wraps to 0, and 0 minus the offset is a huge count, so substr takes the rest of the dump.
  EXPECT_EQ(dump.substr(omissions, dump.find("\nclass ", omissions) + 1 - omissions),
            "class CIM_InventoryOmission\n"
            "  CIM_InventoryOmission.ClassName=\"CIM_ComputerSystem\",PropertyName=\"SerialNumber\"\n"
            "    ClassName (string) = CIM_ComputerSystem\n"
            "    PropertyName (string) = SerialNumber\n"
            "    Reason (string) = root\n"
            "  CIM_InventoryOmission.ClassName=\"CIM_ComputerSystem\",PropertyName=\"BoardSerialNumber\"\n"
            "    ClassName (string) = CIM_ComputerSystem\n"
            "    PropertyName (string) = BoardSerialNumber\n"
            "    Reason (string) = root\n"
            "  CIM_InventoryOmission.ClassName=\"CIM_PhysicalMemory\",PropertyName=\"\"\n"
            "    ClassName (string) = CIM_PhysicalMemory\n"
            "    PropertyName (string) = \n"
            "    Reason (string) = root\n"
            // What the tree has none of, beside what it withholds.
            "  CIM_InventoryOmission.ClassName=\"CIM_Battery\",PropertyName=\"\"\n"
            "    ClassName (string) = CIM_Battery\n"
            "    PropertyName (string) = \n"
            "    Reason (string) = absent\n"
            "    Sources (string[]) = [/sys/class/power_supply]\n"
            "  CIM_InventoryOmission.ClassName=\"CIM_NumericSensor\",PropertyName=\"\"\n"
            "    ClassName (string) = CIM_NumericSensor\n"
            "    PropertyName (string) = \n"
            "    Reason (string) = absent\n"
            "    Sources (string[]) = [/sys/class/hwmon|/sys/class/thermal]\n");
}

}  // namespace

namespace {

// A zone's limit is the lowest of its critical trip points, none without one; a trip point whose
// temperature is no number sets none.
TEST(ThermalZoneLimitTest, IsItsLowestCriticalTripPoint) {
  TTempDir tree;
  const std::string zones = "sys/class/thermal/";
  // In the first zone 105500 wins over 110000, and the lower 90000 does not count because it is
  // passive. The second has no critical point. In the third, "hot" is no number, which leaves
  // -5000: a negative limit is valid.
  const std::vector<std::vector<std::pair<std::string, std::string>>> trips = {
      {{"passive", "90000"}, {"critical", "110000"}, {"critical", "105500"}},
      {{"passive", "90000"}, {"hot", "100000"}},
      {{"critical", "hot"}, {"critical", "-5000"}}};
  for (std::size_t zone = 0; zone < trips.size(); ++zone) {
    const std::string folder = zones + "thermal_zone" + std::to_string(zone) + "/";
    WriteTreeFile(tree, folder + "type", "zone" + std::to_string(zone) + "\n");
    WriteTreeFile(tree, folder + "temp", "40000\n");
    for (std::size_t trip = 0; trip < trips[zone].size(); ++trip) {
      const std::string prefix = folder + "trip_point_" + std::to_string(trip) + "_";
      WriteTreeFile(tree, prefix + "type", trips[zone][trip].first + "\n");
      WriteTreeFile(tree, prefix + "temp", trips[zone][trip].second + "\n");
    }
  }
  // Three zones give two lines, in zone order; the zone without a critical point has no such
  // property at all.
  EXPECT_EQ(PropertyLines(tree, "CriticalReading"),
            "CriticalReading (sint64) = 105500\nCriticalReading (sint64) = -5000\n");
}

}  // namespace
