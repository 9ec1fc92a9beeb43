// What a machine has none of, recorded only where its sources show it: small trees, one case each.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "collector/inventory.h"
#include "host/cim_value.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using NORXNXA20::TCIMValue;

// One entry to create below the temporary tree. An empty text would still make a file; only
// nullptr makes a folder.
struct TTreeFile {
  const char* path;
  const char* text;  // nullptr: a folder
};

// A small tree and the omissions that its collection must record for one class. The name becomes
// part of the test's name, so it has to be unique and made of letters and digits. An empty lines
// vector is an expectation too: nothing may be claimed about the class.
struct TAbsenceCase {
  const char* name;
  std::vector<TTreeFile> files;
  const char* className;          // whose omissions are compared
  std::vector<std::string> lines;  // "REASON SOURCE|SOURCE", none when nothing is said
};

void PrintTo(const TAbsenceCase& absenceCase, std::ostream* out) { *out << absenceCase.name; }

// The class's omissions in the collection of the tree, as "REASON SOURCES".
std::vector<std::string> AbsenceLines(const TTempDir& tree, const std::string& className) {
  const auto nameSpace = NInventory::CollectInventory(NInventory::FixtureRoots(tree.path.string()));
  std::vector<std::string> lines;
  // A collection that records no omission at all may lack the omission class, so its presence is
  // checked before its instances are asked for; the result is then simply empty.
  const std::vector<std::string> classes = nameSpace->GetClassNames({});
  if (std::find(classes.begin(), classes.end(), "CIM_InventoryOmission") == classes.end()) return lines;
  for (const auto& omission : nameSpace->GetInstances("CIM_InventoryOmission", {})) {
    // The collection can hold omissions for other classes as well, since these trees are nearly
    // empty; each case looks only at its own.
    if (omission->GetPropertyValue("ClassName", {}).ToString() != className) continue;
    const TCIMValue sources = omission->GetPropertyValue("Sources", {});
    std::string line = omission->GetPropertyValue("Reason", {}).ToString();
    // Without an array of sources the line is the reason alone. With one, the sources follow in
    // their stored order, as in "absent /sys/class/hwmon|/sys/class/thermal", so a change of that
    // order fails the comparison.
    if (sources.IsArray()) {
      std::string joined;
      for (const TCIMValue& source : sources.GetElements()) joined += (joined.empty() ? "" : "|") + source.ToString();
      line += " " + joined;
    }
    lines.push_back(line);
  }
  return lines;
}

class AbsenceTest : public testing::TestWithParam<TAbsenceCase> {};

// Builds the case's tree in a fresh directory, collects from it and compares the whole list of
// lines, so an additional or repeated omission fails as much as a lacking one.
TEST_P(AbsenceTest, IsRecordedOnlyWhereTheSourcesShowIt) {
  TTempDir tree;
  for (const TTreeFile& file : GetParam().files) {
    const fs::path path = tree.path / file.path;
    // Folders that exist already are accepted, so a case may list a folder and also files beneath
    // it.
    if (file.text == nullptr) {
      fs::create_directories(path);
    } else {
      // Parent folders are made first because opening a file for writing does not create them.
      // Binary mode keeps the text byte for byte.
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << file.text;
    }
  }
  EXPECT_EQ(AbsenceLines(tree, GetParam().className), GetParam().lines);
}

// A tree with its /sys and /proc, and nothing more than each case adds.
std::vector<TTreeFile> Tree(std::vector<TTreeFile> files) {
  // The two folders go in front of the case's own files. Cases that do not use this helper have
  // neither folder, which is what sets NoProcNoRaidClaim, expecting nothing, apart from NoMdStat,
  // expecting "absent /proc/mdstat".
  files.insert(files.begin(), {{"sys", nullptr}, {"proc", nullptr}});
  return files;
}

// Two lines in mountinfo form, where the file system type follows the lone "-": sysfs and proc.
// Neither is a file system on a disk, so the table is readable and yet shows none.
const char* const kOnlyPseudoMounts =
    "21 1 0:20 / /sys rw,nosuid - sysfs sysfs rw\n"
    "22 1 0:21 / /proc rw,nosuid - proc proc rw\n";

// The cases keep three outcomes apart. "absent" means that the source itself does not exist,
// "none" that it exists and shows no such thing, and no line that something was found or could not
// be understood. For RAID these are no mdstat, an mdstat without arrays, and the line "md0 : ?".
// The sources matter too: with no mount table both candidates are named, otherwise just the one
// that the tree holds.
INSTANTIATE_TEST_SUITE_P(
    Trees, AbsenceTest,
    testing::Values(
        // Without /sys and /proc nothing is known of what they would hold.
        TAbsenceCase{"NoSysNoDmiClaim", {}, "CIM_ComputerSystem", {}},
        TAbsenceCase{"NoProcNoRaidClaim", {}, "CIM_RAIDDevice", {}},
        TAbsenceCase{"NoDmiFolder", Tree({}), "CIM_ComputerSystem", {"absent /sys/class/dmi/id"}},
        TAbsenceCase{"DmiFolder", Tree({{"sys/class/dmi/id/sys_vendor", "Fixture\n"}}), "CIM_ComputerSystem", {}},
        TAbsenceCase{"NoSmbiosTable", Tree({}), "CIM_PhysicalMemory", {"absent /sys/firmware/dmi/entries"}},
        TAbsenceCase{"SmbiosTableWithoutMemoryDevices", Tree({{"sys/firmware/dmi/entries/0-0/raw", "x"}}),
                     "CIM_PhysicalMemory", {"none /sys/firmware/dmi/entries"}},
        // Listed but not understood: the machine may well have modules.
        TAbsenceCase{"MemoryDeviceNotUnderstood", Tree({{"sys/firmware/dmi/entries/17-0/raw", "x"}}),
                     "CIM_PhysicalMemory", {}},
        TAbsenceCase{"NoPowerSupplyFolder", Tree({}), "CIM_Battery", {"absent /sys/class/power_supply"}},
        TAbsenceCase{"MainsOnly", Tree({{"sys/class/power_supply/AC/type", "Mains\n"}}), "CIM_Battery",
                     {"none /sys/class/power_supply"}},
        TAbsenceCase{"SupplyOfNoKnownType", Tree({{"sys/class/power_supply/AC/online", "1\n"}}), "CIM_Battery", {}},
        TAbsenceCase{"Battery", Tree({{"sys/class/power_supply/BAT0/type", "Battery\n"}}), "CIM_Battery", {}},
        TAbsenceCase{"NoSensorFolders", Tree({}), "CIM_NumericSensor",
                     {"absent /sys/class/hwmon|/sys/class/thermal"}},
        TAbsenceCase{"NoChipAndOnlyACoolingDevice",
                     Tree({{"sys/class/hwmon", nullptr}, {"sys/class/thermal/cooling_device0/type", "Processor\n"}}),
                     "CIM_NumericSensor", {"none /sys/class/hwmon|/sys/class/thermal"}},
        // A chip whose channels give nothing readable may have sensors all the same.
        TAbsenceCase{"ChipWithoutReadings", Tree({{"sys/class/hwmon/hwmon0/name", "fixchip\n"}}), "CIM_NumericSensor",
                     {}},
        TAbsenceCase{"NoMdStat", Tree({}), "CIM_RAIDDevice", {"absent /proc/mdstat"}},
        TAbsenceCase{"MdStatWithoutArrays",
                     Tree({{"proc/mdstat", "Personalities : \nunused devices: <none>\n"}}), "CIM_RAIDDevice",
                     {"none /proc/mdstat"}},
        TAbsenceCase{"MdStatArrayNotUnderstood", Tree({{"proc/mdstat", "Personalities : [raid1]\nmd0 : ?\n"}}),
                     "CIM_RAIDDevice", {}},
        TAbsenceCase{"NoMountTable", Tree({}), "CIM_FileSystem", {"absent /proc/self/mountinfo|/proc/mounts"}},
        TAbsenceCase{"OnlyPseudoFileSystemsMounted", Tree({{"proc/self/mountinfo", kOnlyPseudoMounts}}),
                     "CIM_FileSystem", {"none /proc/self/mountinfo"}},
        TAbsenceCase{"OnlyPseudoFileSystemsInProcMounts",
                     Tree({{"proc/mounts", "sysfs /sys sysfs rw 0 0\nproc /proc proc rw 0 0\n"}}), "CIM_FileSystem",
                     {"none /proc/mounts"}},
        TAbsenceCase{"ADiskMounted", Tree({{"proc/self/mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"}}),
                     "CIM_FileSystem", {}}),
    [](const testing::TestParamInfo<TAbsenceCase>& param) { return std::string(param.param.name); });

}  // namespace
