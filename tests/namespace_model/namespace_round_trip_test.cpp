// Writing a namespace file and reading it back gives the same namespace.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "cli/namespace_file_save.h"
#include "namespace_model/namespace_file.h"
#include "platform/nxacore/cim_model.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

using namespace NORXNXA20;
using NCimreport::FormatNamespaceText;
using NCimreport::LoadNamespaceFile;
using NCimreport::ParseNamespaceText;
using NCimreport::SaveNamespaceFile;
typedef TCIMValue::TType TType;

PCIMNamespace BuildServer() {
  TNamespaceBuilder builder("root/test");
  // The calls in a chain depend on their order. A qualifier given before the first property
  // belongs to the class; DisplayName and PropertyQualifier belong to the property named just
  // before them, here ElementName.
  builder.DefineClass("CIM_ManagedElement")
      .Qualifier("Description", TCIMValue("root class"))
      .Property("ElementName", TType::String)
      .DisplayName("Label")
      .PropertyQualifier("MaxLen", TCIMValue::Signed(64))
      .PropertyQualifier("Values", TCIMValue::Array(TType::String, {TCIMValue("a"), TCIMValue("b")}));
  builder.DefineClass("CIM_LogicalDevice", "CIM_ManagedElement").Key("DeviceID", TType::String);
  // Between them these properties cover the scalar types, and the last two, with true as third
  // argument, are arrays.
  builder.DefineClass("CIM_DiskDrive", "CIM_LogicalDevice")
      .Property("Size", TType::UnsignedInteger)
      .Property("Temperature", TType::SignedInteger)
      .Property("Load", TType::Real)
      .Property("Removable", TType::Boolean)
      .Property("Installed", TType::DateTime)
      .Property("Flags", TType::String, true)
      .Property("Readings", TType::Real, true);
  builder.DefineClass("CIM_DiskPartition", "CIM_LogicalDevice");
  builder.DefineClass("CIM_Slot").Key("Number", TType::UnsignedInteger);
  // Has no key, so its instances are told apart by a running number in their path.
  builder.DefineClass("CIM_OperatingSystem").Property("Name", TType::String);
  builder.DefineAssociation("CIM_Dependency")
      .Reference("Antecedent", "CIM_LogicalDevice")
      .Reference("Dependent", "CIM_LogicalDevice")
      .Property("Order", TType::UnsignedInteger);
  // Declares no references itself; both ends come from CIM_Dependency.
  builder.DefineAssociation("CIM_MediaPartition", "CIM_Dependency");
  // The values sit at the edges of what a text format can keep: a key with quotes inside, the
  // largest 64-bit number, which a double cannot hold exactly, a negative number, the fraction
  // 0.1, an empty array and a property that is present but null. The returned path is what
  // Associate takes as an end.
  std::string sda = builder.AddInstance(
      "CIM_DiskDrive", {{"DeviceID", TCIMValue("sda \"main\"")},
                        {"Size", TCIMValue::Unsigned(18446744073709551615u)},
                        {"Temperature", TCIMValue::Signed(-40)},
                        {"Load", TCIMValue::Real(0.1)},
                        {"Removable", TCIMValue::Boolean(false)},
                        {"Installed", TCIMValue::DateTime("20261222164605.000000+000")},
                        {"Flags", TCIMValue::Array(TType::String, {})},
                        {"Readings", TCIMValue::Array(TType::Real, {TCIMValue::Real(1e-7), TCIMValue::Real(2.5)})},
                        {"ElementName", TCIMValue()}});
  std::string sda1 = builder.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue("sda1")}});
  std::string sda2 = builder.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue("sda2")}});
  builder.AddInstance("CIM_Slot", {{"Number", TCIMValue::Unsigned(3)}});
  builder.AddInstance("CIM_OperatingSystem", {{"Name", TCIMValue("Linux")}});
  // The second instance without a key, and without any values; its path ends in @2.
  builder.AddInstance("CIM_OperatingSystem", {});
  // The partition sda2 is linked before sda1, against the order in which they were added, so that
  // a change in the order of associations shows up. This link also has a value of its own.
  builder.Associate("CIM_MediaPartition", sda, sda2, {{"Order", TCIMValue::Unsigned(2)}});
  builder.Associate("CIM_MediaPartition", sda, sda1);
  builder.Associate("CIM_Dependency", sda1, sda2);
  return builder.Build();
}

TEST(NamespaceRoundTrip, ReadingTheWrittenTextGivesTheSameNamespace) {
  PCIMNamespace original = BuildServer();
  std::string text = FormatNamespaceText(*original);
  PCIMNamespace reread = ParseNamespaceText(text, "written.json");
  // Equal texts alone prove little, since a value lost in the first writing would be missing from
  // both. The checks below therefore compare the reread objects with the original ones.
  EXPECT_EQ(FormatNamespaceText(*reread), text);

  EXPECT_EQ(reread->GetName({}), "root/test");
  EXPECT_EQ(reread->GetClassNames({}), original->GetClassNames({}));
  const std::string sda = R"(CIM_DiskDrive.DeviceID="sda \"main\"")";
  PCIMInstance disk = reread->GetInstance(sda, {});
  ASSERT_TRUE(disk);
  for (const PCIMProperty& property : original->GetInstance(sda, {})->GetProperties({})) {
    EXPECT_EQ(disk->GetPropertyValue(property->GetName({}), {}), property->GetValue({})) << property->GetName({});
  }
  // A null value would also be read from a property that was never set, so its presence is asked
  // for separately.
  EXPECT_TRUE(disk->HasProperty("ElementName", {}));
  // Numbering must survive although the second system was written without any properties.
  EXPECT_TRUE(reread->GetInstance("CIM_OperatingSystem.@2", {}));
  std::vector<PCIMInstance> partitions = reread->GetAssociators(sda, "CIM_MediaPartition", "CIM_DiskPartition", {});
  // The plain CIM_Dependency between the two partitions must not count here, and sda2 must still
  // come first.
  ASSERT_EQ(partitions.size(), 2u);
  EXPECT_EQ(partitions[0]->GetObjectPath({}), R"(CIM_DiskPartition.DeviceID="sda2")");
  EXPECT_EQ(partitions[1]->GetObjectPath({}), R"(CIM_DiskPartition.DeviceID="sda1")");
  // Asked of the subclass, so this also checks that declarations are inherited after reading. The
  // qualifiers keep the order in which they were defined.
  PCIMPropertyDecl label = reread->GetClass("CIM_DiskDrive", {})->GetPropertyDecl("ElementName", {});
  EXPECT_EQ(label->GetQualifierNames({}), (std::vector<std::string>{"DisplayName", "MaxLen", "Values"}));
  EXPECT_EQ(label->GetQualifier("MaxLen", {}), TCIMValue::Signed(64));
  EXPECT_EQ(reread->GetClass("CIM_ManagedElement", {})->GetQualifier("Description", {}), TCIMValue("root class"));
}

TEST(NamespaceRoundTrip, TheWrittenFormat) {
  TNamespaceBuilder builder;
  builder.DefineClass("CIM_DiskDrive").Key("DeviceID", TType::String).Property("Flags", TType::String, true).DisplayName("Flags");
  builder.DefineClass("CIM_DiskPartition").Key("DeviceID", TType::String);
  builder.DefineAssociation("CIM_MediaPartition")
      .Reference("Antecedent", "CIM_DiskDrive")
      .Reference("Dependent", "CIM_DiskPartition");
  std::string disk = builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sda")},
                                                           {"Flags", TCIMValue::Array(TType::String, {TCIMValue("ssd")})}});
  std::string partition = builder.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue("sda1")}});
  builder.Associate("CIM_MediaPartition", disk, partition);
  // The text is compared to the last character, final line break included. Settings that are off,
  // such as "key" or "array", are left out instead of being written as false. An object's id is
  // its class and a number, and associations refer to objects by these ids, not by their paths.
  EXPECT_EQ(FormatNamespaceText(*builder.Build()), R"({
  "namespace": "root/cimv2",
  "classes": [
    {
      "name": "CIM_DiskDrive",
      "properties": [
        {
          "name": "DeviceID",
          "type": "string",
          "key": true
        },
        {
          "name": "Flags",
          "type": "string",
          "array": true,
          "qualifiers": {
            "DisplayName": "Flags"
          }
        }
      ]
    },
    {
      "name": "CIM_DiskPartition",
      "properties": [
        {
          "name": "DeviceID",
          "type": "string",
          "key": true
        }
      ]
    },
    {
      "name": "CIM_MediaPartition",
      "association": true,
      "properties": [
        {
          "name": "Antecedent",
          "type": "reference",
          "referenceClass": "CIM_DiskDrive"
        },
        {
          "name": "Dependent",
          "type": "reference",
          "referenceClass": "CIM_DiskPartition"
        }
      ]
    }
  ],
  "instances": [
    {
      "id": "CIM_DiskDrive#1",
      "class": "CIM_DiskDrive",
      "properties": {
        "DeviceID": "sda",
        "Flags": [
          "ssd"
        ]
      }
    },
    {
      "id": "CIM_DiskPartition#1",
      "class": "CIM_DiskPartition",
      "properties": {
        "DeviceID": "sda1"
      }
    }
  ],
  "associations": [
    {
      "class": "CIM_MediaPartition",
      "ends": [
        "CIM_DiskDrive#1",
        "CIM_DiskPartition#1"
      ]
    }
  ]
}
)");
}

TEST(NamespaceRoundTrip, SavedFileLoadsBack) {
  TTempDir directory;
  PCIMNamespace original = BuildServer();
  SaveNamespaceFile(*original, directory / "saved.json");
  // Both sides are formatted anew, so this compares what was loaded and not the bytes on the disk.
  EXPECT_EQ(FormatNamespaceText(*LoadNamespaceFile(directory / "saved.json")), FormatNamespaceText(*original));
}

TEST(NamespaceRoundTrip, ExampleServerSurvives) {
  // The build supplies the source folder, so the test does not depend on the directory it is run
  // from.
  PCIMNamespace example = LoadNamespaceFile(std::string(CIMREPORT_SOURCE_DIR) + "/examples/server.json");
  std::string text = FormatNamespaceText(*example);
  // The example's own layout may differ from the written one, so the comparison starts from the
  // first written text.
  EXPECT_EQ(FormatNamespaceText(*ParseNamespaceText(text, "example.json")), text);
}

TEST(NamespaceRoundTrip, StringsThatAreNotUtf8AreSavedWithTheirStrayBytesEscaped) {
  TNamespaceBuilder builder("root/test");
  builder.DefineClass("CIM_PhysicalMemory").Key("Tag", TType::String).Property("Names", TType::String, true);
  // Three kinds of bytes: 0xFF can never occur in UTF-8, C2 B0 is a complete character, and E2 82
  // is the start of a three-byte character whose end is missing.
  builder.AddInstance("CIM_PhysicalMemory",
                      {{"Tag", TCIMValue("DIMM\xff\x01")},
                       {"Names", TCIMValue::Array(TType::String, {TCIMValue("ok \xC2\xB0"), TCIMValue("\xE2\x82")})}});
  const std::string text = FormatNamespaceText(*builder.Build());
  // The stray byte turns into the four characters \xFF, whose backslash JSON doubles. The byte 01
  // is valid UTF-8 but a control character, so it takes the usual JSON escape.
  EXPECT_NE(text.find(R"("Tag": "DIMM\\xFF\u0001")"), std::string::npos) << text;
  // A complete character is written as it is, without an escape.
  EXPECT_NE(text.find("\"ok \xC2\xB0\",\n"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("\\xE2\\x82")"), std::string::npos) << text;
  // The escape is not undone on reading: the string now really holds the characters \xFF. Writing
  // it again therefore changes nothing more.
  EXPECT_EQ(FormatNamespaceText(*ParseNamespaceText(text, "saved.json")), text);
}

TEST(NamespaceRoundTrip, AFailedSaveKeepsThePreviousFile) {
  TTempDir directory;
  std::ofstream(directory / "saved.json") << "previous";
  std::string message;
  try {
    // A file size limit stands for a full disk, also for root.
    TFileSizeLimit limit(1024);
    // The server's text is longer than 1024 bytes, so the write fails part of the way. The limit
    // ends with the try block and does not touch the checks below.
    SaveNamespaceFile(*BuildServer(), directory / "saved.json");
  } catch (const std::runtime_error& error) {
    message = error.what();
  }
  EXPECT_EQ(message, "cannot write " + directory / "saved.json" + ": File too large");
  // The old content must be whole, so the new text may not be written straight over the file.
  EXPECT_EQ(ReadFile(directory / "saved.json"), "previous");
  // A single entry in the folder means that the failed save left no half-written file beside the
  // old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path), std::filesystem::directory_iterator()), 1);
}

TEST(NamespaceRoundTrip, SaveNamesTheFileItCannotCreate) {
  TTempDir directory;
  try {
    // Saving does not create missing folders. The message names the path that was asked for,
    // followed by the system's reason.
    SaveNamespaceFile(*BuildServer(), directory / "no/such/dir.json");
    ADD_FAILURE() << "saved";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), "cannot write " + directory / "no/such/dir.json" + ": No such file or directory");
  }
}

}  // namespace
