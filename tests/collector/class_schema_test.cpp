// The class schemas against the classes that docs/inventory-classes.md describes, and against
// what a collection declares.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "collector/class_schema.h"
#include "collector/inventory.h"

namespace NInventory {

// Test output names a schema by its class.
void PrintTo(const TClassSchema& schema, std::ostream* stream) { *stream << schema.name; }

}  // namespace NInventory

namespace {

using NInventory::TClassSchema;
using NInventory::TPropertySchema;
using NORXNXA20::TCIMValue;

// The source directory comes from the build, so the document and the fixtures are found whatever
// directory the tests run in.
const std::string kSourceDir = CIMREPORT_SOURCE_DIR;

// Reads the document afresh at each call. If it cannot be opened the text is empty, and the
// searches for a class's block then fail.
std::string ReadDocument() {
  std::ifstream file(kSourceDir + "/docs/inventory-classes.md");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Gives the type as the document spells it. Only strings have an array form here; an array of
// another type would read like a single value. A Null type leaves the switch and gives "?".
std::string TypeText(const TPropertySchema& property) {
  switch (property.type) {
    case TCIMValue::TType::Boolean: return "boolean";
    case TCIMValue::TType::SignedInteger: return "sint64";
    case TCIMValue::TType::UnsignedInteger: return "uint64";
    case TCIMValue::TType::Real: return "real64";
    case TCIMValue::TType::DateTime: return "datetime";
    case TCIMValue::TType::Reference: return "ref `" + property.referencedClass + "`";
    case TCIMValue::TType::String:
      if (!property.IsArray()) return "string";
      return property.IsUnordered() ? "string[], unordered" : "string[]";
    case TCIMValue::TType::Null: break;
  }
  return "?";
}

// The heading and the table that the document holds for one class.
std::string DocumentBlock(const TClassSchema& schema) {
  std::string text = "### `" + schema.name + "`";
  if (!schema.superClass.empty()) text += " : `" + schema.superClass + "`";
  text += " — " + schema.displayName + (schema.isAssociation ? " (association)" : "") + "\n\n";
  text += "| Property | Type | Display name | Unit | Volatile | Needs attention when |\n|---|---|---|---|---|---|\n";
  // The block is searched for byte for byte, so the document has to follow this spacing exactly.
  // An empty unit, for instance, leaves two spaces between its bars, while "hertz * 10^6" stands
  // in backquotes.
  for (const TPropertySchema& property : schema.properties) {
    text += "| `" + property.name + "`" + (property.IsKey() ? " (key)" : "") + " | " + TypeText(property) + " | " +
            property.displayName + " | " + (property.unit.empty() ? "" : "`" + property.unit + "`") + " | " +
            (property.IsVolatile() ? "yes" : "") + " | " +
            (property.attention.empty() ? "" : "`" + property.attention + "`") + " |\n";
  }
  // The blank line at the end closes the table: a further row in the document, for a property that
  // the schema lacks, breaks the match.
  return text + "\n";
}

class ClassSchemaTest : public testing::TestWithParam<TClassSchema> {};

// Heading, header rows and properties must stand together and in schema order; on failure the
// message prints the expected block, ready to compare with the document.
TEST_P(ClassSchemaTest, DocumentDescribesTheClassAsItsSchemaDoes) {
  const std::string block = DocumentBlock(GetParam());
  EXPECT_NE(ReadDocument().find(block), std::string::npos) << "docs/inventory-classes.md lacks:\n" << block;
}

TEST_P(ClassSchemaTest, EveryPropertyHasADisplayNameWithoutAUnit) {
  for (const TPropertySchema& property : GetParam().properties) {
    EXPECT_FALSE(property.displayName.empty()) << property.name;
    // A parenthesis would mean a unit written into the name, as in "Speed (MHz)"; the unit has a
    // field of its own.
    EXPECT_EQ(property.displayName.find('('), std::string::npos) << property.displayName;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryClass, ClassSchemaTest, testing::ValuesIn(NInventory::InventorySchema()),
                         [](const testing::TestParamInfo<TClassSchema>& param) { return param.param.name; });

// The tests per class show that each schema class has its heading, so an equal count leaves no
// room for another one in the document. Searching on from at + 1 keeps a heading from being
// counted twice.
TEST(ClassSchemaDocumentTest, DescribesNoClassBeyondTheSchema) {
  const std::string document = ReadDocument();
  std::size_t headings = 0;
  for (std::size_t at = document.find("### `CIM_"); at != std::string::npos; at = document.find("### `CIM_", at + 1)) {
    ++headings;
  }
  EXPECT_EQ(headings, NInventory::InventorySchema().size());
}

// Only earlier entries are searched, so a superclass that comes later, or is not in the schema at
// all, fails alike. A class without a superclass may stand anywhere.
TEST(ClassSchemaDocumentTest, SuperClassesComeBeforeTheirSubClasses) {
  const auto& schema = NInventory::InventorySchema();
  for (std::size_t i = 0; i < schema.size(); ++i) {
    if (schema[i].superClass.empty()) continue;
    bool before = false;
    for (std::size_t j = 0; j < i; ++j) before = before || schema[j].name == schema[i].superClass;
    EXPECT_TRUE(before) << schema[i].name;
  }
}

TEST(ClassSchemaDeclarationTest, CollectedClassesCarryTheUnitAndVolatileQualifiers) {
  const auto nameSpace =
      NInventory::CollectInventory(NInventory::FixtureRoots(kSourceDir + "/tests/fixtures/sysroot"));
  const auto processor = nameSpace->GetClass("CIM_Processor", {});
  ASSERT_TRUE(processor);
  const auto findDeclaration = [&](const std::string& name) {
    for (const auto& declaration : processor->GetPropertyDecls({})) {
      if (declaration->GetPropertyName({}) == name) return declaration;
    }
    // Not found gives an empty handle, which the ASSERT_TRUE after each lookup catches before it
    // is used. The type is spelled through decltype because both returns of the lambda must agree.
    return decltype(processor->GetPropertyDecls({}))::value_type();
  };
  const auto current = findDeclaration("CurrentClockSpeed");
  ASSERT_TRUE(current);
  EXPECT_EQ(current->GetQualifier("PUnit", {}).ToString(), "hertz * 10^6");
  // Compared with the text of a true value, so the test does not depend on how a boolean is
  // written.
  EXPECT_EQ(current->GetQualifier("Volatile", {}).ToString(), TCIMValue::Boolean(true).ToString());
  EXPECT_EQ(current->GetQualifier("DisplayName", {}).ToString(), "Clock speed");
  const auto name = findDeclaration("Name");
  ASSERT_TRUE(name);
  // A property with no unit that is not volatile must give null for both qualifiers, not an empty
  // text or false.
  EXPECT_TRUE(name->GetQualifier("PUnit", {}).IsNull());
  EXPECT_TRUE(name->GetQualifier("Volatile", {}).IsNull());
}

}  // namespace
