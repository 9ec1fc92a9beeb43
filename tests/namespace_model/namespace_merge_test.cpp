// Merging machines' namespaces: scoped objects, associations within a machine, names told apart, bad input.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_merge.h"

namespace {

using NCimreport::MergeNamespaces;
using NCimreport::ParseNamespaceText;
using NCimreport::TNamespaceFileError;
using NCimreport::TNamespaceSource;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMValue;

// A bare list of classes without the surrounding brackets, so that it can be placed inside a
// "classes" array. CIM_DiskDrive and CIM_DiskPartition inherit the key DeviceID from
// CIM_StorageExtent, while CIM_DataCollection has no key at all; the merge treats these two kinds
// differently.
const std::string diskClasses = R"json(
  {"name": "CIM_ComputerSystem", "properties": [{"name": "Name", "type": "string", "key": true}]},
  {"name": "CIM_StorageExtent", "properties": [{"name": "DeviceID", "type": "string", "key": true},
    {"name": "Size", "type": "uint64", "qualifiers": {"PUnit": "byte"}}]},
  {"name": "CIM_DiskDrive", "superClass": "CIM_StorageExtent"},
  {"name": "CIM_DiskPartition", "superClass": "CIM_StorageExtent"},
  {"name": "CIM_DataCollection", "properties": [{"name": "ElementName", "type": "string"}]},
  {"name": "CIM_MediaPartition", "association": true, "properties": [
    {"name": "GroupComponent", "type": "reference", "referenceClass": "CIM_DiskDrive"},
    {"name": "PartComponent", "type": "reference", "referenceClass": "CIM_DiskPartition"}]})json";

// A machine with one disk of the given size and one partition on it.
TNamespaceSource Machine(const std::string& file, const std::string& host, int size) {
  // Every machine gets the same DeviceID values, sda and sda1, so after a merge only the added
  // scope can tell their objects apart. The "id" entries are names within this file for "ends" to
  // refer to, in the order of the association's references: the disk as GroupComponent, then the
  // partition as PartComponent.
  const std::string text = R"json({"classes": [)json" + diskClasses + R"json(],
    "instances": [
      {"class": "CIM_ComputerSystem", "properties": {"Name": ")json" + host + R"json("}},
      {"id": "sda", "class": "CIM_DiskDrive", "properties": {"DeviceID": "sda", "Size": )json" +
                           std::to_string(size) + R"json(}},
      {"id": "sda1", "class": "CIM_DiskPartition", "properties": {"DeviceID": "sda1"}},
      {"class": "CIM_DataCollection", "properties": {"ElementName": "Load averages"}}],
    "associations": [{"class": "CIM_MediaPartition", "ends": ["sda", "sda1"]}]})json";
  return {file, ParseNamespaceText(text, file)};
}

// The path of the disk sda after a merge: its own key, then the three scope keys that the merge
// adds. The machine is the name the merge settled on, so it can be "web1 (b.json)" as well as a
// plain host.
std::string DiskPath(const std::string& machine) {
  return "CIM_DiskDrive.DeviceID=\"sda\",SystemCreationClassName=\"CIM_ComputerSystem\",SystemName=\"" + machine +
         "\",CreationClassName=\"CIM_DiskDrive\"";
}

// Keeps the order of the instances, so comparing the result also checks that the machines follow
// each other in the order of the sources.
std::vector<std::string> Values(const std::vector<PCIMInstance>& instances, const std::string& property) {
  std::vector<std::string> values;
  for (const PCIMInstance& instance : instances) values.push_back(instance->GetPropertyValue(property, {}).ToString());
  return values;
}

TEST(NamespaceMerge, OneNamespaceComesThroughUnchanged) {
  const TNamespaceSource only = Machine("a.json", "web1", 100);
  // A single source gives back its own namespace, so its objects get no scope keys and keep their
  // short paths.
  EXPECT_EQ(MergeNamespaces({only}), only.cimNamespace);
}

TEST(NamespaceMerge, EachObjectCarriesItsMachineAndAssociationsStayWithin) {
  const PCIMNamespace merged = MergeNamespaces({Machine("a.json", "web1", 100), Machine("b.json", "db1", 200)});
  EXPECT_EQ(Values(merged->GetInstances("CIM_ComputerSystem", {}), "Name"), (std::vector<std::string>{"web1", "db1"}));
  // A computer system already names its machine by its own key Name, and gets its class name
  // beside it.
  EXPECT_EQ(Values(merged->GetInstances("CIM_ComputerSystem", {}), "CreationClassName"),
            (std::vector<std::string>{"CIM_ComputerSystem", "CIM_ComputerSystem"}));
  EXPECT_EQ(Values(merged->GetInstances("CIM_DiskDrive", {}), "SystemName"), (std::vector<std::string>{"web1", "db1"}));
  // CIM_DataCollection has no keys, yet its instances must still say which machine they belong to.
  EXPECT_EQ(Values(merged->GetInstances("CIM_DataCollection", {}), "SystemName"),
            (std::vector<std::string>{"web1", "db1"}));
  // Both machines have a disk sda. The size 200 proves that SystemName in the path selected the
  // one from db1, not the one of size 100 from web1.
  const PCIMInstance disk = merged->GetInstance(DiskPath("db1"), {});
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->GetPropertyValue("Size", {}), TCIMValue::Unsigned(200));
  // The scope property is marked by a qualifier on its declaration, which tells it from the
  // properties the files declare themselves. The qualifiers from the files, such as PUnit below,
  // must survive next to it.
  EXPECT_EQ(disk->GetClass({})->GetPropertyDecl("SystemName", {})->GetQualifier("MachineScope", {}),
            TCIMValue::Boolean(true));
  EXPECT_EQ(disk->GetClass({})->GetPropertyDecl("Size", {})->GetQualifier("PUnit", {}), TCIMValue("byte"));
  // The partitions have equal DeviceID values too, so an association joined by the old keys could
  // reach the wrong machine. Starting at db1's disk must give db1's partition and nothing else.
  const std::vector<PCIMInstance> partitions =
      merged->GetAssociators(disk->GetObjectPath({}), "CIM_MediaPartition", "CIM_DiskPartition", {});
  EXPECT_EQ(Values(partitions, "SystemName"), std::vector<std::string>{"db1"});
  // One association for each machine, neither lost nor doubled.
  EXPECT_EQ(merged->GetInstances("CIM_MediaPartition", {}).size(), 2u);
}

// Keys that a subclass brings take the scope with them; a class without keys carries it plainly.
TEST(NamespaceMerge, ScopeJoinsTheKeysWhereTheyStart) {
  // The root CIM_ManagedElement has no key here; keys start one level down, in CIM_LogicalDevice
  // and CIM_ComputerSystem. CIM_Note never gets one, so its two instances differ only in an
  // ordinary property.
  auto machine = [](const std::string& host) {
    const std::string text = R"json({"classes": [
      {"name": "CIM_ManagedElement", "properties": [{"name": "ElementName", "type": "string"}]},
      {"name": "CIM_LogicalDevice", "superClass": "CIM_ManagedElement",
       "properties": [{"name": "DeviceID", "type": "string", "key": true}]},
      {"name": "CIM_Processor", "superClass": "CIM_LogicalDevice"},
      {"name": "CIM_ComputerSystem", "superClass": "CIM_ManagedElement",
       "properties": [{"name": "Name", "type": "string", "key": true}]},
      {"name": "CIM_Note", "superClass": "CIM_ManagedElement"}],
     "instances": [{"class": "CIM_ComputerSystem", "properties": {"Name": ")json" + host + R"json("}},
      {"class": "CIM_Processor", "properties": {"DeviceID": "CPU0"}},
      {"class": "CIM_Note", "properties": {"ElementName": "a"}}, {"class": "CIM_Note", "properties": {"ElementName": "b"}}]})json";
    return TNamespaceSource{host + ".json", ParseNamespaceText(text, host + ".json")};
  };
  const PCIMNamespace merged = MergeNamespaces({machine("web1"), machine("db1")});
  // CIM_Processor declares nothing itself. It gets DeviceID and the scope keys through
  // CIM_LogicalDevice, where the keys start.
  EXPECT_TRUE(merged->GetInstance(
      "CIM_Processor.DeviceID=\"CPU0\",SystemCreationClassName=\"CIM_ComputerSystem\",SystemName=\"db1\","
      "CreationClassName=\"CIM_Processor\"", {}));
  // The path of a system holds Name and CreationClassName but no SystemName, since Name is already
  // the machine.
  EXPECT_TRUE(merged->GetInstance("CIM_ComputerSystem.Name=\"db1\",CreationClassName=\"CIM_ComputerSystem\"", {}));
  // Two notes for each machine, so each host appears twice, and the notes of one machine stay
  // together.
  EXPECT_EQ(Values(merged->GetInstances("CIM_Note", {}), "SystemName"),
            (std::vector<std::string>{"web1", "web1", "db1", "db1"}));
  // The scope must not be declared on the common root: the classes below it take it up in
  // different ways, as keys, as a plain property or, for the system, through its Name.
  EXPECT_FALSE(merged->GetClass("CIM_ManagedElement", {})->GetPropertyDecl("SystemName", {}));
}

TEST(NamespaceMerge, TheSameMachineTwiceIsToldApartByFileName) {
  // Two of the three files describe web1. Both get their file name added, without the folder, and
  // not just the second one; db1 is unique and stays as it is.
  const PCIMNamespace merged =
      MergeNamespaces({Machine("in/a.json", "web1", 100), Machine("in/b.json", "web1", 200), Machine("c.json", "db1", 1)});
  EXPECT_EQ(Values(merged->GetInstances("CIM_ComputerSystem", {}), "Name"),
            (std::vector<std::string>{"web1 (a.json)", "web1 (b.json)", "db1"}));
  // The longer name must also reach the keys of the machine's other objects, or the two disks
  // would have one path. Size 200 shows that the disk is the one from in/b.json.
  EXPECT_EQ(merged->GetInstance(DiskPath("web1 (b.json)"), {})->GetPropertyValue("Size", {}), TCIMValue::Unsigned(200));
}

TEST(NamespaceMerge, FilesOfOneNameInTwoFoldersAreToldApartByPath) {
  // Here the file name alone would give "web1 (a.json)" twice, so the path as given is used
  // instead.
  const PCIMNamespace merged = MergeNamespaces({Machine("x/a.json", "web1", 1), Machine("y/a.json", "web1", 2)});
  EXPECT_EQ(Values(merged->GetInstances("CIM_ComputerSystem", {}), "Name"),
            (std::vector<std::string>{"web1 (x/a.json)", "web1 (y/a.json)"}));
  try {
    // With the same path and the same host nothing is left to tell the two apart, so the merge
    // refuses them.
    MergeNamespaces({Machine("x/a.json", "web1", 1), Machine("x/a.json", "web1", 1)});
    // Without this line a merge that throws nothing would pass the test unnoticed.
    FAIL() << "merged";
  } catch (const TNamespaceFileError& error) {
    EXPECT_EQ(std::string(error.what()), "x/a.json: the same file is given twice");
  }
}

TEST(NamespaceMerge, AMachineWithoutSystemIsNamedAfterItsFile) {
  // The file has no CIM_ComputerSystem and so no host name to take.
  const PCIMNamespace other = ParseNamespaceText(
      R"json({"classes": [{"name": "CIM_Memory", "properties": [{"name": "TotalBytes", "type": "uint64"}]}],
              "instances": [{"class": "CIM_Memory", "properties": {"TotalBytes": 5}}]})json",
      "spare.json");
  const PCIMNamespace merged = MergeNamespaces({Machine("a.json", "web1", 100), {"dir/spare.json", other}});
  // The folder and the extension are dropped: "dir/spare.json" becomes "spare". The other machine
  // has no CIM_Memory, so this is the only value.
  EXPECT_EQ(Values(merged->GetInstances("CIM_Memory", {}), "SystemName"), std::vector<std::string>{"spare"});
}

// A later version's disk classes: a super class above the extents, and a property more.
TNamespaceSource LaterMachine(const std::string& file, const std::string& host) {
  // CIM_StorageExtent here also has a DisplayName qualifier on Size, which the class list above
  // lacks. Partitions, collections and the association are absent, so the merge also meets classes
  // that only one file declares.
  const std::string text = R"json({"classes": [
      {"name": "CIM_ComputerSystem", "properties": [{"name": "Name", "type": "string", "key": true}]},
      {"name": "CIM_Element", "properties": [{"name": "Caption", "type": "string"}]},
      {"name": "CIM_StorageExtent", "superClass": "CIM_Element", "properties": [
        {"name": "DeviceID", "type": "string", "key": true},
        {"name": "Size", "type": "uint64", "qualifiers": {"PUnit": "byte", "DisplayName": "Size"}},
        {"name": "WWN", "type": "string"}]},
      {"name": "CIM_DiskDrive", "superClass": "CIM_StorageExtent"}],
    "instances": [
      {"class": "CIM_ComputerSystem", "properties": {"Name": ")json" + host + R"json("}},
      {"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "Size": 7, "WWN": "naa.1", "Caption": "fast"}}]})json";
  return {file, ParseNamespaceText(text, file)};
}

TEST(NamespaceMerge, ClassesOfTwoVersionsAreJoined) {
  // The joined classes must not depend on which version comes first, so the same checks run in
  // both orders.
  for (const bool laterFirst : {false, true}) {
    std::vector<TNamespaceSource> sources = {Machine("a.json", "web1", 100), LaterMachine("b.json", "web2")};
    if (laterFirst) std::swap(sources[0], sources[1]);
    const PCIMNamespace merged = MergeNamespaces(sources);
    const NORXNXA20::PCIMClass extent = merged->GetClass("CIM_StorageExtent", {});
    // In a.json CIM_StorageExtent has no super class. The one from the later version fills the gap
    // even when a.json is read first.
    EXPECT_EQ(extent->GetSuperClassName({}), "CIM_Element");
    // A qualifier found in one file only is added to the joined declaration; it is no
    // disagreement.
    EXPECT_EQ(extent->GetPropertyDecl("Size", {})->GetQualifier("DisplayName", {}).IsNull(), false);
    const std::vector<PCIMInstance> disks = merged->GetInstances("CIM_DiskDrive", {});
    ASSERT_EQ(disks.size(), 2u);
    for (const PCIMInstance& disk : disks) {
      // The machine is recognised by its name and not by its position, which changes with the
      // order of the sources.
      const bool later = disk->GetPropertyValue("SystemName", {}).ToString() == "web2";
      // Both disks now share a class that declares WWN and Caption, but a.json gave no values for
      // them. They must read as null on web1 and be filled on web2.
      EXPECT_EQ(disk->GetPropertyValue("WWN", {}).IsNull(), !later);
      EXPECT_EQ(disk->GetPropertyValue("Caption", {}).IsNull(), !later);
    }
  }
}

TEST(NamespaceMerge, AMachineOfAnotherVersionSaysHowItDiffers) {
  const PCIMNamespace merged = MergeNamespaces({Machine("a.json", "web1", 100), LaterMachine("b.json", "web2")});
  for (const PCIMInstance& system : merged->GetInstances("CIM_ComputerSystem", {})) {
    // Just the system of the later version is examined; the one from a.json is passed over.
    if (system->GetPropertyValue("Name", {}).ToString() != "web2") continue;
    std::vector<std::string> differences;
    // The differences are kept as an array of texts in a property of the computer system, one
    // entry for each difference.
    for (const TCIMValue& text : system->GetPropertyValue("SchemaDifferences", {}).GetElements()) {
      differences.push_back(text.ToString());
    }
    // Neither file here declares Manufacturer, so the third entry shows that a machine is not
    // compared merely with the other files of the merge. The list may hold more entries than these
    // three.
    for (const char* expected : {"CIM_StorageExtent: super class CIM_Element", "CIM_StorageExtent: WWN unknown",
                                 "CIM_ComputerSystem: no Manufacturer"}) {
      EXPECT_NE(std::find(differences.begin(), differences.end(), expected), differences.end()) << expected;
    }
    // Leaves the test once web2 has been checked, so the failure below is reached only when no
    // system of that name came through.
    return;
  }
  FAIL() << "no system web2";
}

// One case of two files that cannot be joined. The name becomes part of the test's name, so it
// must be unique and made of letters and digits. The message is compared whole, including both
// file names.
struct TDisagreement {
  std::string name;
  std::string classes;  // the second file's declarations, replacing CIM_StorageExtent's
  std::string message;
};

// Holds no state of its own; it exists so that the test below runs once for each case.
class NamespaceMergeDisagreement : public testing::TestWithParam<TDisagreement> {};

TEST_P(NamespaceMergeDisagreement, NamesTheFileAndThePlace) {
  // The classes are a bare list, like the shared one above, and get their brackets here. The
  // second file has no instances, so whatever the merge objects to lies in the declarations.
  const std::string text = R"json({"classes": [)json" + GetParam().classes + "]}";
  // Parsed outside the try block, because each case must be valid on its own. A fault found while
  // parsing would fail the test instead of passing for a merge fault.
  const TNamespaceSource second{"b.json", ParseNamespaceText(text, "b.json")};
  try {
    // The order matters: a.json sets the declarations and b.json is the one blamed for departing
    // from them.
    MergeNamespaces({Machine("a.json", "web1", 1), second});
    FAIL() << "merged";
  } catch (const TNamespaceFileError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// The same declaration of DeviceID as in a.json. Cases that use it agree on the key, so the fault
// they meet is the one they are meant to show.
const std::string key = R"json({"name": "DeviceID", "type": "string", "key": true})json";

// These cases mark where joining ends. A qualifier missing on one side is added, but PUnit "bit"
// against "byte" is a contradiction. A super class may be slipped in above a class, but CIM_Thing
// and CIM_StorageExtent are unrelated, so CIM_DiskDrive cannot have both. A property is also
// compared with what the class inherits: b.json declares Size on CIM_DiskDrive as a string, while
// a.json has it as uint64 one level up.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamespaceMergeDisagreement,
    testing::Values(
        TDisagreement{"Type", R"json({"name": "CIM_StorageExtent", "properties": [)json" + key +
                                  R"json(, {"name": "Size", "type": "string", "qualifiers": {"PUnit": "byte"}}]})json",
                      "b.json: class 'CIM_StorageExtent': property 'Size': string, but uint64 in a.json"},
        TDisagreement{"Qualifier", R"json({"name": "CIM_StorageExtent", "properties": [)json" + key +
                                       R"json(, {"name": "Size", "type": "uint64", "qualifiers": {"PUnit": "bit"}}]})json",
                      "b.json: class 'CIM_StorageExtent': property 'Size': qualifier 'PUnit': 'bit', but 'byte' in a.json"},
        TDisagreement{"KeyOrNot", R"json({"name": "CIM_StorageExtent", "properties": [{"name": "DeviceID", "type": "string"}]})json",
                      "b.json: class 'CIM_StorageExtent': property 'DeviceID': string, but string key in a.json"},
        TDisagreement{"UnrelatedSuperClasses",
                      R"json({"name": "CIM_Thing", "properties": [)json" + key + R"json(]},
                             {"name": "CIM_DiskDrive", "superClass": "CIM_Thing"})json",
                      "b.json: class 'CIM_DiskDrive': super class 'CIM_Thing', but 'CIM_StorageExtent' in a.json"},
        TDisagreement{"PropertyOfTheSuperClassOfAnotherType",
                      R"json({"name": "CIM_StorageExtent", "properties": [)json" + key + R"json(]},
                             {"name": "CIM_DiskDrive", "superClass": "CIM_StorageExtent", "properties": [
                               {"name": "Size", "type": "string"}]})json",
                      "b.json: class 'CIM_DiskDrive': property 'Size': string, but uint64 on 'CIM_StorageExtent' in a.json"},
        TDisagreement{"Association", R"json({"name": "CIM_MediaPartition"})json",
                      "b.json: class 'CIM_MediaPartition': not an association, but an association in a.json"},
        TDisagreement{"AssociationWithAnotherReference",
                      R"json({"name": "CIM_StorageExtent", "properties": [)json" + key + R"json(]},
                             {"name": "CIM_DiskDrive", "superClass": "CIM_StorageExtent"},
                             {"name": "CIM_MediaPartition", "association": true, "properties": [
                               {"name": "Whole", "type": "reference", "referenceClass": "CIM_DiskDrive"}]})json",
                      "b.json: class 'CIM_MediaPartition': reference 'Whole', which the association does not have in "
                      "a.json"}),
    [](const testing::TestParamInfo<TDisagreement>& testCase) { return testCase.param.name; });

}  // namespace

namespace {

// Paths and values of every instance, class by class.
std::string Describe(const PCIMNamespace& cimNamespace) {
  // Puts a namespace into one text, so that two of them can be compared with a single check. The
  // order of classes, instances and properties counts as well as their values.
  std::string text;
  for (const std::string& className : cimNamespace->GetClassNames({})) {
    for (const PCIMInstance& instance : cimNamespace->GetInstances(className, {})) {
      text += instance->GetObjectPath({});
      for (const NORXNXA20::PCIMProperty& property : instance->GetProperties({})) {
        text += " " + property->GetName({}) + "=" + property->GetValue({}).ToString();
      }
      text += "\n";
    }
  }
  return text;
}

}  // namespace

// A plan given what Read read of each source ahead plans as one that reads the sources itself,
// through files of one version, of another, and of the first again.
TEST(NamespaceMerge, APlanOfSourcesReadAheadIsThePlanOfTheSources) {
  using NCimreport::TMergePlan;
  using NCimreport::TPlacedSource;
  // The versions alternate, so a plan has to return to classes it has met before. The last file
  // repeats the host web1, so that names must be told apart in both plans too.
  const std::vector<TNamespaceSource> sources = {Machine("a.json", "web1", 1), Machine("b.json", "web2", 2),
                                                 LaterMachine("c.json", "web3"), Machine("d.json", "web4", 4),
                                                 LaterMachine("e.json", "web1")};
  // Files of one version share their classes, which a plan then takes at a glance.
  ASSERT_EQ(TMergePlan::Read(sources[0]).classes, TMergePlan::Read(sources[1]).classes);
  // One plan reads each source itself, the other is handed a finished reading. Both get the
  // sources in the same order.
  TMergePlan reading;
  TMergePlan readAhead;
  for (const TNamespaceSource& source : sources) {
    reading.Add(source);
    const TMergePlan::TSourceReading read = TMergePlan::Read(source);
    EXPECT_EQ(read.machineName, NCimreport::MachineNameOf(source)) << source.fileName;
    readAhead.Add(source, read);
    // Compared after every source and not only at the end, so a difference is reported at the file
    // that causes it.
    EXPECT_EQ(readAhead.Generation(), reading.Generation()) << source.fileName;
  }
  // Settling comes after the last source has been added and before names, differences or merged
  // namespaces are asked for. A name can depend on a later file: web1 from a.json needs its file
  // name only because e.json is also web1.
  reading.Settle();
  readAhead.Settle();
  std::vector<TPlacedSource> placed;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(readAhead.MachineName(i), reading.MachineName(i));
    EXPECT_EQ(readAhead.Differences(i), reading.Differences(i));
    // Each source is paired with its position in the order of adding, by which the plan knows it.
    placed.push_back({i, sources[i]});
  }
  EXPECT_EQ(Describe(readAhead.Merge(placed)), Describe(reading.Merge(placed)));
  // The plan used step by step must also agree with the single call that merges everything at
  // once. Merging a second time from the same plan must give the same result.
  EXPECT_EQ(Describe(readAhead.Merge(placed)), Describe(MergeNamespaces(sources)));
}
