// Display names of property declarations and the labels of column headers.
#include <gtest/gtest.h>

#include <string>

#include "writer/namespace_cell_fixture.h"

namespace {

using NORXNXA20::TCIMValue;
typedef TCIMValue::TType TType;

// One class declares the three cases: Speed with a display name, Mtu with an empty one and
// DeviceID with none. The helpers ask the writer for the name of a declaration or for the header
// label of a column over that class.
class DisplayNamesTest : public TNamespaceCellTest {
 protected:
  void SetUp() override {
    NORXNXA20::TNamespaceBuilder builder;
    builder.DefineClass("CIM_Port")
        .Key("DeviceID", TType::String)
        .Property("Speed", TType::UnsignedInteger)
        .DisplayName("Link speed")
        .Property("Mtu", TType::UnsignedInteger)
        .DisplayName("");
    Open(builder.Build());
    portClass = writerNamespace->GetClass("CIM_Port", {});
  }

  std::string DisplayName(const std::string& property) {
    return writer.GetDisplayName(portClass->GetPropertyDecl(property, {}));
  }

  // An empty label stands for a column that brings none of its own, which lets the writer fall
  // back to the declaration.
  std::string Label(const std::string& property, const std::string& label) {
    TReportProperty column = Column(property, "10");
    column.label = label;
    return writer.GetTableHeaderLabel(*portClass, column, {});
  }

  NORXNXA20::PCIMClass portClass;
};

TEST_F(DisplayNamesTest, DisplayNameIsTheQualifierElseThePropertyName) {
  EXPECT_EQ(DisplayName("Speed"), "Link speed");
  EXPECT_EQ(DisplayName("DeviceID"), "DeviceID");
  EXPECT_EQ(DisplayName("Mtu"), "Mtu");  // an empty qualifier names nothing
}

TEST_F(DisplayNamesTest, HeaderLabelIsTheColumnsLabelElseTheDisplayNameElseThePropertyName) {
  EXPECT_EQ(Label("Speed", "Rate"), "Rate");
  EXPECT_EQ(Label("Speed", ""), "Link speed");
  EXPECT_EQ(Label("DeviceID", ""), "DeviceID");
  // CIM_Port has no such property, so there is no declaration to ask and the column's own property
  // name is shown.
  EXPECT_EQ(Label("Undeclared", ""), "Undeclared");
}

}  // namespace
