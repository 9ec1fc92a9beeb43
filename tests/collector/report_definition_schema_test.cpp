// The report shows what the collector writes: every class and property that the built-in report
// definition names is one of the class schema's, so that a property renamed in the schema cannot
// leave a column of the report empty without a test failing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "collector/class_schema.h"
#include "inventory_report/report_definition.h"

namespace {

// Whether the class or one of its super classes declares the property.
bool Declares(std::string className, const std::string& property) {
  while (!className.empty()) {
    const NInventory::TClassSchema& schema = NInventory::FindClassSchema(className);
    for (const NInventory::TPropertySchema& declared : schema.properties) {
      if (declared.name == property) return true;
    }
    className = schema.superClass;
  }
  return false;
}

void ExpectDeclared(const std::string& className, const std::string& property, const std::string& where) {
  try {
    EXPECT_TRUE(Declares(className, property)) << where << ": " << className << "." << property;
  } catch (const std::invalid_argument&) {
    ADD_FAILURE() << where << ": " << className << " has no schema";
  }
}

TEST(ReportDefinitionSchema, EveryPropertyTheReportShowsIsInTheSchema) {
  const TReportDefinition& definition = TReportDefinition::BuiltIn();
  for (const TClassDefinition& shown : definition.Classes()) {
    for (const TColumnDefinition& column : shown.columns) {
      ExpectDeclared(column.associationTarget.empty() ? shown.className : column.associationTarget, column.property,
                     "column");
      if (!column.associationClass.empty()) {
        EXPECT_NO_THROW(NInventory::FindClassSchema(column.associationClass)) << column.associationClass;
      }
    }
    for (const TClassDefinition::TWrappedColumn& wrapped : shown.wrapped) {
      ExpectDeclared(shown.className, wrapped.property, "wrapped");
    }
    for (const std::string& key : shown.sortKeys) ExpectDeclared(shown.className, key, "sort key");
    if (!shown.readingProperty.empty()) ExpectDeclared(shown.className, shown.readingProperty, "reading");
  }
}

}  // namespace
