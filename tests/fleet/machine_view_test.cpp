// The views of machines read one after the other: they share the wrappers of the classes their
// namespaces share, and see each namespace's own classes where they differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory_report/fleet_machines.h"
#include "inventory_report/machine_view.h"
#include "platform/nxacore/cim_model.h"

namespace {

using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMValue;
using NORXNXA20::TNamespaceBuilder;
using TType = NORXNXA20::TCIMValue::TType;

const char kMachine[] = "db01";

// A disk class whose machine is told by a scope property, with the declarations given after it.
void DefineDisk(TNamespaceBuilder& builder, const std::vector<std::string>& properties) {
  TNamespaceBuilder::TClassBuilder disk = builder.DefineClass("CIM_DiskDrive");
  disk.Key("DeviceID", TType::String);
  disk.Property("SystemName", TType::String).PropertyQualifier(NReportDriver::MachineScopeQualifier, TCIMValue::Boolean(true));
  for (const std::string& property : properties) disk.Property(property, TType::String);
}

PCIMNamespace Machine(const PCIMNamespace& classes, const std::string& disk) {
  TNamespaceBuilder builder("root/fleet", classes);
  builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue(disk)}, {"SystemName", TCIMValue(kMachine)}});
  return builder.Build();
}

std::vector<std::string> DeclaredNames(const PCIMNamespace& view) {
  std::vector<std::string> names;
  for (const auto& declaration : view->GetClass("CIM_DiskDrive", {})->GetPropertyDecls({})) {
    names.push_back(declaration->GetPropertyName({}));
  }
  return names;
}

TEST(MachineViewsReadOneAfterTheOther, ShareTheClassesTheirNamespacesShareAndNoOther) {
  TNamespaceBuilder definitions("root/fleet");
  DefineDisk(definitions, {"Model"});
  const PCIMNamespace shared = definitions.Build();
  TNamespaceBuilder otherDefinitions("root/fleet");
  DefineDisk(otherDefinitions, {"Model", "Serial"});  // another version's class of the same name
  const PCIMNamespace other = otherDefinitions.Build();

  const auto classes = NReportDriver::TMachineView::SharedClasses();
  const PCIMNamespace first = NReportDriver::FindMachineView(Machine(shared, "sda"), kMachine, classes);
  const NORXNXA20::PCIMClass firstClass = first->GetClass("CIM_DiskDrive", {});
  EXPECT_EQ(DeclaredNames(first), (std::vector<std::string>{"DeviceID", "Model"}));

  const PCIMNamespace second = NReportDriver::FindMachineView(Machine(shared, "sdb"), kMachine, classes);
  EXPECT_EQ(second->GetClass("CIM_DiskDrive", {}), firstClass);  // wrapped once for both
  EXPECT_EQ(second->GetInstances("CIM_DiskDrive", {}).front()->GetPropertyValue("DeviceID", {}).ToString(), "sdb");

  const PCIMNamespace third = NReportDriver::FindMachineView(Machine(other, "sdc"), kMachine, classes);
  EXPECT_NE(third->GetClass("CIM_DiskDrive", {}), firstClass);
  EXPECT_EQ(DeclaredNames(third), (std::vector<std::string>{"DeviceID", "Model", "Serial"}));
  const auto disk = third->GetInstances("CIM_DiskDrive", {}).front();
  EXPECT_EQ(disk->GetClass({}), third->GetClass("CIM_DiskDrive", {}));
  EXPECT_TRUE(disk->GetPropertyValue("SystemName", {}).IsNull());  // the scope property stays hidden

  // Back to the shared classes: the other version's wrapper is not taken for them.
  const PCIMNamespace fourth = NReportDriver::FindMachineView(Machine(shared, "sdd"), kMachine, classes);
  EXPECT_EQ(DeclaredNames(fourth), (std::vector<std::string>{"DeviceID", "Model"}));
  EXPECT_EQ(DeclaredNames(first), (std::vector<std::string>{"DeviceID", "Model"}));
}

}  // namespace
