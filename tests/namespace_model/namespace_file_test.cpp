// Reading namespace files: what a good file gives, and the one-line message of each bad one.
#include <string>

#include <gtest/gtest.h>

#include "namespace_model/namespace_file.h"
#include "text_rules/terminal_text.h"
#include "support/temp_dir.h"

namespace {

using NCimreport::LoadNamespaceFile;
using NCimreport::ParseNamespaceText;
using NCimreport::TNamespaceFileError;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMValue;

// Two classes, an association between them, and the start of an instances list that each case
// of the table below completes.
const std::string classes = R"json({"classes": [
  {"name": "CIM_DiskDrive", "properties": [
    {"name": "DeviceID", "type": "string", "key": true},
    {"name": "Size", "type": "uint64", "qualifiers": {"DisplayName": "Size (bytes)"}},
    {"name": "Temperature", "type": "sint64"},
    {"name": "Load", "type": "real64"},
    {"name": "Removable", "type": "boolean"},
    {"name": "Installed", "type": "datetime"},
    {"name": "Flags", "type": "string", "array": true}]},
  {"name": "CIM_DiskPartition", "properties": [{"name": "DeviceID", "type": "string", "key": true}]},
  {"name": "CIM_MediaPartition", "association": true, "properties": [
    {"name": "Antecedent", "type": "reference", "referenceClass": "CIM_DiskDrive"},
    {"name": "Dependent", "type": "reference", "referenceClass": "CIM_DiskPartition"},
    {"name": "Order", "type": "uint64"}]}],
 "instances": [
  {"id": "sda", "class": "CIM_DiskDrive", "properties": {"DeviceID": "sda"}},
  {"id": "sda1", "class": "CIM_DiskPartition", "properties": {"DeviceID": "sda1"}})json";

// The text before it already lists two instances and leaves the list open, so the added one has
// the index 2, and faults in it are told under /instances/2. The brackets that close the list and
// the whole object are added here.
std::string WithInstance(const std::string& instance) { return classes + ",\n  " + instance + "]}"; }
// The instances list is closed first, so the ends of an association can name the ids sda and sda1.
// The argument may hold several entries with commas between them; the first has the index 0, and a
// repeated second one is told as /associations/1.
std::string WithAssociation(const std::string& association) {
  return classes + "],\n \"associations\": [" + association + "]}";
}

// Reads two texts built on the same classes: the first checks the values of an instance by type,
// the second the way from one instance to another through an association.
TEST(NamespaceFile, ReadsClassesInstancesAndAssociations) {
  // The properties are given in another order than the class declares them, with the key in the
  // middle, so the reading must go by name and not by position.
  PCIMNamespace model = ParseNamespaceText(
      WithInstance(R"({"id": "sdb", "class": "CIM_DiskDrive", "properties": {"Flags": ["ssd", "boot"], "Size": 512,
          "DeviceID": "sdb", "Temperature": -5, "Load": 0.25, "Removable": true,
          "Installed": "20261222164605.000000+000"}})"),
      "good.json");
  // The text has no "namespace" member, so this is the name a file gets when it gives none.
  EXPECT_EQ(model->GetName({}), "root/cimv2");
  // The instance is looked up by its object path, made of the class name and the key property, and
  // not by the "id" of the file, which the associations use to name their ends.
  PCIMInstance disk = model->GetInstance(R"(CIM_DiskDrive.DeviceID="sdb")", {});
  // An ASSERT, because the lines below dereference the instance.
  ASSERT_TRUE(disk);
  // The declared type decides the kind of the value: the JSON integer 512 must become an unsigned
  // value here because Size is a uint64, as -5 below must become a signed one for a sint64.
  EXPECT_EQ(disk->GetPropertyValue("Size", {}), TCIMValue::Unsigned(512));
  EXPECT_EQ(disk->GetPropertyValue("Temperature", {}), TCIMValue::Signed(-5));
  // 0.25 is a power of two and has an exact binary form, so the comparison for equality holds
  // without a tolerance.
  EXPECT_EQ(disk->GetPropertyValue("Load", {}), TCIMValue::Real(0.25));
  EXPECT_EQ(disk->GetPropertyValue("Removable", {}), TCIMValue::Boolean(true));
  EXPECT_EQ(disk->GetPropertyValue("Installed", {}), TCIMValue::DateTime("20261222164605.000000+000"));
  // The elements keep the order of the file, and the text of an array value joins them with
  // commas.
  EXPECT_EQ(disk->GetPropertyValue("Flags", {}).ToString(), "ssd,boot");
  // The qualifier belongs to the declaration of the property, so it is reached through the class
  // of the instance.
  EXPECT_EQ(disk->GetClass({})->GetPropertyDecl("Size", {})->GetQualifier("DisplayName", {}), TCIMValue("Size (bytes)"));

  // This replaces the first namespace; the new one holds just sda and sda1, without sdb. The order
  // of the ends matters: the first fills the reference Antecedent, which needs a drive, the second
  // Dependent, which needs a partition. The table below has the same ends swapped as a fault.
  model = ParseNamespaceText(WithAssociation(R"({"class": "CIM_MediaPartition", "ends": ["sda", "sda1"],
      "properties": {"Order": 1}})"), "good.json");
  // Starts at the drive and follows CIM_MediaPartition to the instances of CIM_DiskPartition at
  // its other end.
  std::vector<PCIMInstance> partitions =
      model->GetAssociators(R"(CIM_DiskDrive.DeviceID="sda")", "CIM_MediaPartition", "CIM_DiskPartition", {});
  // An ASSERT, because the next line takes the first element, which an empty list does not have.
  ASSERT_EQ(partitions.size(), 1u);
  EXPECT_EQ(partitions[0]->GetObjectPath({}), R"(CIM_DiskPartition.DeviceID="sda1")");
  // The association is itself an instance of its class and carries its own value, here Order,
  // beside the two references that came from "ends".
  EXPECT_EQ(model->GetInstances("CIM_MediaPartition", {})[0]->GetPropertyValue("Order", {}), TCIMValue::Unsigned(1));
}

// The numbers below are those of examples/server.json, so a change to the processors of the
// example, or to the partitions of its drive sda, has to be followed here.
TEST(NamespaceFile, ReadsTheExampleServer) {
  // Reads from disk through LoadNamespaceFile, where the other tests of good input pass a text to
  // ParseNamespaceText.
  PCIMNamespace model = LoadNamespaceFile(std::string(CIMREPORT_SOURCE_DIR) + "/examples/server.json");
  EXPECT_EQ(model->GetInstances("CIM_Processor", {}).size(), 2u);
  EXPECT_EQ(model->GetAssociators(R"(CIM_DiskDrive.DeviceID="sda")", "CIM_MediaPartition", "CIM_DiskPartition", {}).size(), 2u);
}

// The text is a std::string built with an explicit length where a case holds a NUL byte, since a
// plain literal would end there. The message is the full line, beginning with the source name that
// is passed to ParseNamespaceText.
struct TBadFile {
  const char* name;
  std::string text;
  std::string message;
};

// A message names its place in one of two ways. A fault of the JSON text, or a member given twice,
// has a line and a column, such as bad.json:2:27 for the second "X"; a fault of the content has a
// JSON pointer, such as /instances/2/properties/Size. In a pointer, ~ is written as ~0 and / as
// ~1, so the property a/b~c appears as a~1b~0c.
TEST(NamespaceFile, EachBadFileGivesOneLineNamingPlaceAndFault) {
  // Some neighbouring cases differ by a small step that changes the message. 9223372036854775808
  // is one past the greatest sint64 but still a whole number, so it is out of range, while 1.5 is
  // a real number and has the wrong kind. When a text has two faults of syntax the earlier one is
  // told: the NUL byte after {"a" 1} yields to the missing colon at 1:6.
  const TBadFile cases[] = {
      {"empty file", "", "bad.json:1:1: not valid JSON: syntax error while parsing value - unexpected end of input; "
                         "expected '[', '{', or a literal"},
      {"syntax error on line 3", "{\n  \"classes\": [\n    {\"name\": \"A\",}\n  ]\n}\n",
       "bad.json:3:18: not valid JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
      {"cut short", "{\"classes\": [", "bad.json:1:14: not valid JSON: syntax error while parsing value - "
                                       "unexpected end of input; expected '[', '{', or a literal"},
      {"bad byte shown escaped", "{\"a\": \"\xff\"}",
       "bad.json:1:8: not valid JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
       "last read: '\"\\xFF'"},
      {"member twice at the top", "{\"classes\": [],\n \"classes\": []}",
       "bad.json:2:2: member 'classes' is given twice"},
      {"member twice deep inside", "{\"instances\": [{\"class\": \"A\",\n   \"properties\": {\"X\": 1, \"X\": 2}}]}",
       "bad.json:2:27: member 'X' is given twice"},
      {"escaped name twice", R"({"a\"b": 1, "a\u0022b": 2})", "bad.json:1:13: member 'a\"b' is given twice"},
      {"NUL byte after the value", std::string("{}\0{\"bogus\": [", 13), "bad.json:1:3: not valid JSON: a NUL byte"},
      {"NUL byte in a name", std::string("{\"namespace\":\n \"a\0b\"}", 19), "bad.json:2:4: not valid JSON: a NUL byte"},
      {"NUL byte after a syntax error", std::string("{\"a\" 1}\0", 9),
       "bad.json:1:6: not valid JSON: syntax error while parsing object separator - unexpected number literal; "
       "expected ':'"},
      // With the name first, the lists are read entry by entry while the text is parsed; a fault
      // found on the way still yields to a syntax error, a member twice or an unknown member after it.
      {"fault of an entry read on the way", R"({"namespace": "n", "classes": [{"name": "A"}, {"name": "A"}]})",
       "bad.json: /classes/1/name: class 'A' is defined already"},
      {"syntax error after a fault of an entry", R"({"namespace": "n", "classes": [{"name": "A"}, {"name": "A"}], ])",
       "bad.json:1:63: not valid JSON: syntax error while parsing object key - unexpected ']'; expected string literal"},
      {"member twice after a fault of an entry",
       R"({"namespace": "n", "classes": [{"name": "A"}, {"name": "A"}], "instances": [{"class": "A", "class": "A"}]})",
       "bad.json:1:92: member 'class' is given twice"},
      {"unknown member after a fault of an entry", R"({"namespace": "n", "classes": [{"name": "A"}, {"name": "A"}], "x": 1})",
       "bad.json: (top level): unknown member 'x'"},
      {"name after the lists", R"({"classes": [{"name": "A"}], "namespace": ""})", "bad.json: /namespace: must not be empty"},
      {"instances before their classes", R"({"namespace": "n", "instances": [{"class": "A", "properties": {"X": 1}}],
         "classes": [{"name": "A", "properties": [{"name": "X", "type": "string"}]}]})",
       "bad.json: /instances/0/properties/X: expected string, found an integer"},
      {"deeply nested value", R"({"namespace": "n", "classes": [{"name": "A", "properties": [{"name": "X", "type": "string", "array": true}]}],
         "instances": [{"class": "A", "properties": {"X": [)" + std::string(100000, '[') + std::string(100000, ']') + "]}}]}",
       "bad.json: /instances/0/properties/X/0: expected string, found an array"},
      {"top level array", "[1]", "bad.json: (top level): expected an object, found an array"},
      {"unknown top level member", R"({"class": []})", "bad.json: (top level): unknown member 'class'"},
      {"classes not a list", R"({"classes": {}})", "bad.json: /classes: expected an array, found an object"},
      {"class without name", R"({"classes": [{"properties": []}]})", "bad.json: /classes/0: missing member 'name'"},
      {"class twice", R"({"classes": [{"name": "A"}, {"name": "A"}]})",
       "bad.json: /classes/1/name: class 'A' is defined already"},
      {"unknown super class", R"({"classes": [{"name": "A", "superClass": "B"}]})",
       "bad.json: /classes/0/superClass: unknown super class 'B'"},
      {"association under a plain class", R"({"classes": [{"name": "A"}, {"name": "L", "superClass": "A", "association": true}]})",
       "bad.json: /classes/1: class 'L' and its super class 'A' must both be associations or both not"},
      {"unknown type", R"({"classes": [{"name": "A", "properties": [{"name": "X", "type": "uint16"}]}]})",
       "bad.json: /classes/0/properties/0/type: unknown type 'uint16'; the types are boolean, sint64, uint64, real64, "
       "string, datetime, reference"},
      {"flag not boolean", R"({"classes": [{"name": "A", "properties": [{"name": "X", "type": "string", "key": 1}]}]})",
       "bad.json: /classes/0/properties/0/key: expected a boolean, found an integer"},
      {"array key", R"({"classes": [{"name": "A", "properties": [{"name": "X", "type": "string", "key": true, "array": true}]}]})",
       "bad.json: /classes/0/properties/0/array: a key property cannot be an array"},
      {"property twice", R"({"classes": [{"name": "A", "properties": [{"name": "X", "type": "string"}, {"name": "X", "type": "string"}]}]})",
       "bad.json: /classes/0/properties/1: property 'A.X' is declared already"},
      {"reference in a plain class", R"({"classes": [{"name": "A", "properties": [{"name": "R", "type": "reference", "referenceClass": "A"}]}]})",
       "bad.json: /classes/0/properties/0: property 'A.R' is a reference, but class 'A' is not an association"},
      {"reference to unknown class", R"({"classes": [{"name": "L", "association": true, "properties": [{"name": "R", "type": "reference", "referenceClass": "B"}]}]})",
       "bad.json: /classes/0/properties/0/referenceClass: unknown class 'B'"},
      {"reference class on a string", R"({"classes": [{"name": "A", "properties": [{"name": "X", "type": "string", "referenceClass": "A"}]}]})",
       "bad.json: /classes/0/properties/0/referenceClass: only a property of type 'reference' has a reference class"},
      {"empty array qualifier", R"({"classes": [{"name": "A", "qualifiers": {"Values": []}}]})",
       "bad.json: /classes/0/qualifiers/Values: an array qualifier needs at least one element"},
      {"control characters of a name escaped", WithInstance(R"({"class": "A\u001b[2J\nB\u009b"})"),
       "bad.json: /instances/2/class: unknown class 'A\\x1B[2J\\x0AB\\xC2\\x9B'"},
      {"unknown class of instance", WithInstance(R"({"class": "CIM_Disk"})"),
       "bad.json: /instances/2/class: unknown class 'CIM_Disk'"},
      {"association among the instances", WithInstance(R"({"class": "CIM_MediaPartition"})"),
       "bad.json: /instances/2/class: class 'CIM_MediaPartition' is an association; list its instances under /associations"},
      {"unknown property", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "Speed": 1}})"),
       "bad.json: /instances/2/properties/Speed: class 'CIM_DiskDrive' has no property 'Speed'"},
      {"text for a number", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "Size": "big"}})"),
       "bad.json: /instances/2/properties/Size: expected uint64, found a string"},
      {"negative unsigned", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "Size": -1}})"),
       "bad.json: /instances/2/properties/Size: expected uint64, found the negative number -1"},
      {"real for an integer", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "Temperature": 1.5}})"),
       "bad.json: /instances/2/properties/Temperature: expected sint64, found a real number"},
      {"signed out of range", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "Temperature": 9223372036854775808}})"),
       "bad.json: /instances/2/properties/Temperature: 9223372036854775808 is out of the range of sint64"},
      {"bad datetime", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "Installed": "2026-12-22"}})"),
       "bad.json: /instances/2/properties/Installed: '2026-12-22' is not a CIM datetime such as '20261222164605.000000+000'"},
      {"scalar for an array", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "Flags": "ssd"}})"),
       "bad.json: /instances/2/properties/Flags: expected an array of string, found a string"},
      {"bad array element", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "Flags": ["ssd", 2]}})"),
       "bad.json: /instances/2/properties/Flags/1: expected string, found an integer"},
      {"array for a scalar", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "Removable": [true]}})"),
       "bad.json: /instances/2/properties/Removable: expected boolean, found an array"},
      {"missing key", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"Size": 1}})"),
       "bad.json: /instances/2: instance of class 'CIM_DiskDrive' lacks its key property 'DeviceID'"},
      {"same keys twice", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sda"}})"),
       R"(bad.json: /instances/2: instance 'CIM_DiskDrive.DeviceID="sda"' exists already)"},
      {"id twice", WithInstance(R"({"id": "sda", "class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb"}})"),
       "bad.json: /instances/2/id: id 'sda' is taken already by /instances/0"},
      {"pointer token escaped", WithInstance(R"({"class": "CIM_DiskDrive", "properties": {"DeviceID": "sdb", "a/b~c": 1}})"),
       "bad.json: /instances/2/properties/a~1b~0c: class 'CIM_DiskDrive' has no property 'a/b~c'"},
      {"plain class as association", WithAssociation(R"({"class": "CIM_DiskDrive", "ends": ["sda", "sda1"]})"),
       "bad.json: /associations/0/class: class 'CIM_DiskDrive' is not an association"},
      {"one end", WithAssociation(R"({"class": "CIM_MediaPartition", "ends": ["sda"]})"),
       "bad.json: /associations/0/ends: expected an array of two instance ids"},
      {"no ends", WithAssociation(R"({"class": "CIM_MediaPartition"})"),
       "bad.json: /associations/0: missing member 'ends'"},
      {"reference to a missing instance", WithAssociation(R"({"class": "CIM_MediaPartition", "ends": ["sda", "sdb1"]})"),
       "bad.json: /associations/0/ends/1: no instance has the id 'sdb1'"},
      {"ends swapped", WithAssociation(R"({"class": "CIM_MediaPartition", "ends": ["sda1", "sda"]})"),
       "bad.json: /associations/0/ends/0: instance 'sda1' is a CIM_DiskPartition, but reference 'Antecedent' of "
       "CIM_MediaPartition needs a CIM_DiskDrive"},
      {"reference among the properties",
       WithAssociation(R"({"class": "CIM_MediaPartition", "ends": ["sda", "sda1"], "properties": {"Dependent": "sda1"}})"),
       "bad.json: /associations/0/properties/Dependent: reference 'Dependent' is given by the association's 'ends'"},
      {"association twice",
       WithAssociation(R"({"class": "CIM_MediaPartition", "ends": ["sda", "sda1"]}, {"class": "CIM_MediaPartition", "ends": ["sda", "sda1"]})"),
       R"(bad.json: /associations/1: instance 'CIM_MediaPartition.Antecedent="CIM_DiskDrive.DeviceID=\x5C"sda\x5C"",Dependent="CIM_DiskPartition.DeviceID=\x5C"sda1\x5C""' exists already)"},
  };
  // The checks are EXPECTs and the exception is caught for each case, so one wrong message does
  // not hide the others.
  for (const TBadFile& test : cases) {
    try {
      // Only a TNamespaceFileError is caught below; an exception of another type leaves the loop
      // and fails the test.
      ParseNamespaceText(test.text, "bad.json");
      ADD_FAILURE() << test.name << ": accepted";
    } catch (const TNamespaceFileError& error) {
      // As standard error shows it: every message goes out through ShowControls.
      const std::string shown = NCoreText::ShowControls(error.what());
      // The backslashes of an object path appear as \x5C in the expected text: in the last case
      // the path of each end stands quoted inside the path of the association, with its own quotes
      // escaped by backslashes.
      EXPECT_EQ(shown, test.message) << test.name;
      // A name from the file may hold a line break, as the class name with \n in the table does.
      // It must come out as \x0A, or the message would spread over two lines.
      EXPECT_EQ(shown.find('\n'), std::string::npos) << test.name;
    }
  }
}

// EXPECT_THROW can check the type of an exception but not its text. Each call therefore sits in an
// inner try block that compares the message and throws the exception on for the outer check.
TEST(NamespaceFile, UnreadableFilesNameTheSystemError) {
  // One directory serves both cases: it holds no missing.json, and it is itself a path that exists
  // but is not a file.
  TTempDir directory;
  EXPECT_THROW(
      {
        try {
          // The path lies in the new directory, so the open must fail because the file is not
          // there, and not for some other reason.
          LoadNamespaceFile(directory / "missing.json");
        } catch (const TNamespaceFileError& error) {
          // The / binds more tightly than the +, so the path is put together first and the rest of
          // the message is added to it. The part after the last colon is the system's own text for
          // a file that does not exist.
          EXPECT_EQ(error.what(), directory / "missing.json" + ": cannot open file: No such file or directory");
          // Without this the exception would end in the inner handler, and EXPECT_THROW would
          // report that nothing was thrown.
          throw;
        }
      },
      TNamespaceFileError);
  // The directory exists, so the message tells what kind of file is accepted instead of giving a
  // system error. A pipe is named as accepted beside a regular file.
  EXPECT_THROW(
      {
        try {
          LoadNamespaceFile(directory.path.string());
        } catch (const TNamespaceFileError& error) {
          EXPECT_EQ(error.what(), directory.path.string() + ": not a regular file or a pipe");
          // Thrown on for the outer check, as in the first case; a load that succeeds never gets
          // here and fails at EXPECT_THROW.
          throw;
        }
      },
      TNamespaceFileError);
}

}  // namespace
