// Namespace files that declare the same classes share one definition of each: a file read after
// another adopts the classes the other built where they read alike in it, and builds its own
// where they do not, with the same namespace and the same messages as if it were read alone.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "namespace_model/namespace_file.h"

namespace {

using NCimreport::FormatNamespaceText;
using NCimreport::ParseNamespaceText;
using NCimreport::TNamespaceFileError;
using NORXNXA20::PCIMNamespace;

// Class names of these tests alone: the classes kept from other files have other names.
const std::string base = R"({"name": "T_SharedBase", "properties": [{"name": "Id", "type": "string", "key": true}]})";
const std::string disk =
    R"({"name": "T_SharedDisk", "superClass": "T_SharedBase", "qualifiers": {"DisplayName": "Disk"},)"
    R"( "properties": [{"name": "Size", "type": "uint64", "qualifiers": {"PUnit": "byte"}}]})";
const std::string link =
    R"({"name": "T_SharedLink", "association": true, "properties": [)"
    R"({"name": "From", "type": "reference", "referenceClass": "T_SharedDisk"},)"
    R"({"name": "To", "type": "reference", "referenceClass": "T_SharedDisk"}]})";

std::string Namespace(const std::string& classes, const std::string& size) {
  return R"({"classes": [)" + classes +
         R"(], "instances": [{"id": "a", "class": "T_SharedDisk", "properties": {"Id": "a", "Size": )" + size +
         R"(}}, {"id": "b", "class": "T_SharedDisk", "properties": {"Id": "b"}}],)"
         R"( "associations": [{"class": "T_SharedLink", "ends": ["a", "b"]}]})";
}

std::string Declarations(const PCIMNamespace& model, const std::string& className) {
  std::string text;
  for (const auto& declaration : model->GetClass(className, {})->GetPropertyDecls({})) {
    text += declaration->GetPropertyName({}) + "(" + declaration->GetClassOrigin({}) + ") ";
  }
  return text;
}

TEST(NamespaceFileClassSharing, FilesOfTheSameClassesShareThemAndKeepTheirOwnInstances) {
  const PCIMNamespace first = ParseNamespaceText(Namespace(base + "," + disk + "," + link, "1"), "first.json");
  const PCIMNamespace second = ParseNamespaceText(Namespace(base + "," + disk + "," + link, "2"), "second.json");
  for (const char* className : {"T_SharedBase", "T_SharedDisk", "T_SharedLink"}) {
    EXPECT_EQ(first->GetClass(className, {}), second->GetClass(className, {})) << className;
  }
  EXPECT_EQ(second->GetClass("T_SharedDisk", {})->GetQualifier("DisplayName", {}).ToString(), "Disk");
  EXPECT_EQ(Declarations(second, "T_SharedDisk"), "Id(T_SharedBase) Size(T_SharedDisk) ");
  EXPECT_EQ(first->GetInstance(R"(T_SharedDisk.Id="a")", {})->GetPropertyValue("Size", {}).ToString(), "1");
  EXPECT_EQ(second->GetInstance(R"(T_SharedDisk.Id="a")", {})->GetPropertyValue("Size", {}).ToString(), "2");
  EXPECT_EQ(second->GetAssociators(R"(T_SharedDisk.Id="a")", "", "", {}).size(), 1u);
}

// The subclass's entry is the same, but the class above it is not: it is built anew, under the
// super class of its own file.
TEST(NamespaceFileClassSharing, AClassUnderAnotherSuperClassIsBuiltAnew) {
  const PCIMNamespace first = ParseNamespaceText(Namespace(base + "," + disk + "," + link, "1"), "first.json");
  const std::string widerBase =
      R"({"name": "T_SharedBase", "properties": [{"name": "Id", "type": "string", "key": true},)"
      R"( {"name": "Label", "type": "string"}]})";
  const PCIMNamespace wider = ParseNamespaceText(Namespace(widerBase + "," + disk + "," + link, "3"), "wider.json");
  EXPECT_NE(first->GetClass("T_SharedDisk", {}), wider->GetClass("T_SharedDisk", {}));
  EXPECT_EQ(Declarations(wider, "T_SharedDisk"), "Id(T_SharedBase) Label(T_SharedBase) Size(T_SharedDisk) ");
  EXPECT_EQ(Declarations(first, "T_SharedDisk"), "Id(T_SharedBase) Size(T_SharedDisk) ");
}

// Entries that an earlier file read well are refused where they do not hold in this one, with
// the message of a file read alone.
TEST(NamespaceFileClassSharing, AnEntryReadBeforeIsStillRefusedWhereItDoesNotHold) {
  const PCIMNamespace first = ParseNamespaceText(Namespace(base + "," + disk + "," + link, "1"), "first.json");
  struct TCase {
    const char* name;
    std::string classes;
    std::string message;
  };
  const TCase cases[] = {
      {"its super class missing", disk,
       "lone.json: /classes/0/superClass: unknown super class 'T_SharedBase'"},
      {"a class it refers to missing", base + "," + link,
       "lone.json: /classes/1/properties/0/referenceClass: unknown class 'T_SharedDisk'"},
      {"defined twice", base + "," + base, "lone.json: /classes/1/name: class 'T_SharedBase' is defined already"},
  };
  for (const TCase& bad : cases) {
    try {
      ParseNamespaceText(R"({"classes": [)" + bad.classes + "]}", "lone.json");
      ADD_FAILURE() << bad.name << ": read";
    } catch (const TNamespaceFileError& error) {
      EXPECT_EQ(error.what(), bad.message) << bad.name;
    }
  }
}

// The classes kept for later files take a bounded room: files of ever new classes let the oldest
// go, and a file read again after them builds its classes anew.
TEST(NamespaceFileClassSharing, TheClassesKeptTakeABoundedRoom) {
  const std::string text = Namespace(base + "," + disk + "," + link, "5");
  const PCIMNamespace first = ParseNamespaceText(text, "first.json");
  EXPECT_EQ(ParseNamespaceText(text, "again.json")->GetClass("T_SharedDisk", {}), first->GetClass("T_SharedDisk", {}));
  // Sixty classes of 64 KiB each, each in a file of its own.
  for (int i = 0; i < 60; ++i) {
    ParseNamespaceText(R"({"classes": [{"name": "T_Bulky)" + std::to_string(i) + R"(", "qualifiers": {"Description": ")" +
                           std::string(std::size_t{64} << 10, 'x') + R"("}}]})",
                       "bulky.json");
  }
  EXPECT_NE(ParseNamespaceText(text, "late.json")->GetClass("T_SharedDisk", {}), first->GetClass("T_SharedDisk", {}));
}

// Files read on threads at once share the classes as files read one after another do.
TEST(NamespaceFileClassSharing, FilesReadAtOnceOnThreadsShareTheClasses) {
  const std::string text = Namespace(base + "," + disk + "," + link, "4");
  const std::string expected = FormatNamespaceText(*ParseNamespaceText(text, "first.json"));
  std::vector<std::string> formatted(4);
  std::vector<PCIMNamespace> lastRead(formatted.size());
  std::vector<std::thread> readers;
  for (std::size_t i = 0; i < formatted.size(); ++i) {
    readers.emplace_back([&, i] {
      for (int round = 0; round < 20; ++round) lastRead[i] = ParseNamespaceText(text, "thread.json");
      formatted[i] = FormatNamespaceText(*lastRead[i]);
    });
  }
  for (std::thread& reader : readers) reader.join();
  for (std::size_t i = 0; i < formatted.size(); ++i) {
    EXPECT_EQ(formatted[i], expected) << i;
    EXPECT_EQ(lastRead[i]->GetClass("T_SharedDisk", {}), lastRead[0]->GetClass("T_SharedDisk", {})) << i;
  }
}

}  // namespace
