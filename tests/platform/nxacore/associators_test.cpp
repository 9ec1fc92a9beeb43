// GetAssociators: the instances an association links to a given one, in the order added.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/nxacore/cim_model.h"

namespace {

using namespace NORXNXA20;
typedef TCIMValue::TType TType;

std::string Disk(const std::string& id) { return "CIM_DiskDrive.DeviceID=\"" + id + "\""; }
std::string Partition(const std::string& id) { return "CIM_DiskPartition.DeviceID=\"" + id + "\""; }
std::string FileSystem(const std::string& id) { return "CIM_FileSystem.Name=\"" + id + "\""; }

// Reduces instances to their object paths, keeping order and repeats, so one vector comparison
// checks which instances were found, how often and in what order.
std::vector<std::string> Paths(const std::vector<PCIMInstance>& instances) {
  std::vector<std::string> paths;
  for (const PCIMInstance& instance : instances) paths.push_back(instance->GetObjectPath({}));
  return paths;
}

class Associators : public testing::Test {
 protected:
  // Builds the links the tests walk: sda leads to sda2, sda1, /srv and itself, sdb to sdb1, and
  // sda2 to the file system "/". Super classes come before their subclasses and instances before
  // the links that name them.
  void SetUp() override {
    TNamespaceBuilder builder;
    builder.DefineClass("CIM_LogicalDevice").Key("DeviceID", TType::String);
    builder.DefineClass("CIM_DiskDrive", "CIM_LogicalDevice");
    builder.DefineClass("CIM_StorageExtent", "CIM_LogicalDevice");
    builder.DefineClass("CIM_DiskPartition", "CIM_StorageExtent");
    builder.DefineClass("CIM_FileSystem").Key("Name", TType::String);
    builder.DefineAssociation("CIM_Dependency")
        .Reference("Antecedent", "CIM_LogicalDevice")
        .Reference("Dependent", "CIM_LogicalDevice");
    builder.DefineAssociation("CIM_MediaPartition", "CIM_Dependency");
    // CIM_FileSystem is no CIM_LogicalDevice, so this association stands on its own and not under
    // CIM_Dependency; a search for CIM_Dependency therefore does not reach file systems.
    builder.DefineAssociation("CIM_ResidesOnExtent")
        .Reference("Antecedent", "CIM_LogicalDevice")
        .Reference("Dependent", "CIM_FileSystem");
    for (const char* id : {"sda", "sdb"}) builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue(id)}});
    for (const char* id : {"sda1", "sda2", "sdb1"}) builder.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue(id)}});
    for (const char* id : {"/", "/srv"}) builder.AddInstance("CIM_FileSystem", {{"Name", TCIMValue(id)}});
    // Added out of name order, to see that the order of addition is kept.
    builder.Associate("CIM_MediaPartition", Disk("sda"), Partition("sda2"));
    builder.Associate("CIM_MediaPartition", Disk("sdb"), Partition("sdb1"));
    builder.Associate("CIM_MediaPartition", Disk("sda"), Partition("sda1"));
    builder.Associate("CIM_ResidesOnExtent", Partition("sda2"), FileSystem("/"));
    builder.Associate("CIM_ResidesOnExtent", Disk("sda"), FileSystem("/srv"));
    // Both ends are the same disk. This link is added last, so sda comes last in the results that
    // include it.
    builder.Associate("CIM_Dependency", Disk("sda"), Disk("sda"));
    model = builder.Build();
  }
  // An empty association or result stands for no filter on that side.
  std::vector<std::string> Find(const std::string& path, const std::string& association, const std::string& result) {
    return Paths(model->GetAssociators(path, association, result, {}));
  }
  PCIMNamespace model;
};

TEST_F(Associators, FromTheFirstEndInTheOrderAdded) {
  EXPECT_EQ(Find(Disk("sda"), "CIM_MediaPartition", "CIM_DiskPartition"),
            (std::vector<std::string>{Partition("sda2"), Partition("sda1")}));
  EXPECT_EQ(Find(Disk("sdb"), "CIM_MediaPartition", "CIM_DiskPartition"), std::vector<std::string>{Partition("sdb1")});
}

// Links are followed from either end: starting at the Dependent gives the Antecedent, without the
// caller saying which end it holds.
TEST_F(Associators, FromTheSecondEnd) {
  EXPECT_EQ(Find(Partition("sda1"), "CIM_MediaPartition", "CIM_DiskDrive"), std::vector<std::string>{Disk("sda")});
  EXPECT_EQ(Find(FileSystem("/"), "CIM_ResidesOnExtent", "CIM_DiskPartition"), std::vector<std::string>{Partition("sda2")});
}

TEST_F(Associators, FilteredByAssociationAndResultClass) {
  EXPECT_EQ(Find(Disk("sda"), "CIM_ResidesOnExtent", "CIM_FileSystem"), std::vector<std::string>{FileSystem("/srv")});
  // Both filters must hold for the same link: the one CIM_ResidesOnExtent link of sda leads to a
  // file system, so asking for partitions gives nothing.
  EXPECT_TRUE(Find(Disk("sda"), "CIM_ResidesOnExtent", "CIM_DiskPartition").empty());
  EXPECT_TRUE(Find(Partition("sda1"), "CIM_ResidesOnExtent", "CIM_FileSystem").empty());
  // An association class that was not defined gives an empty result, not an exception.
  EXPECT_TRUE(Find(Disk("sda"), "CIM_NoSuchAssociation", "CIM_DiskPartition").empty());
}

TEST_F(Associators, SubclassesCountAsTheirSuperClass) {
  // CIM_MediaPartition is a CIM_Dependency, and a partition a CIM_StorageExtent.
  EXPECT_EQ(Find(Disk("sda"), "CIM_Dependency", "CIM_StorageExtent"),
            (std::vector<std::string>{Partition("sda2"), Partition("sda1")}));
  // Disks and partitions are both logical devices, so the link of sda to itself joins the two
  // partitions.
  EXPECT_EQ(Find(Disk("sda"), "CIM_Dependency", "CIM_LogicalDevice"),
            (std::vector<std::string>{Partition("sda2"), Partition("sda1"), Disk("sda")}));
}

// With no filter the order runs across associations: for sda the first, third, fifth and sixth
// links added; the second belongs to sdb and the fourth to sda2.
TEST_F(Associators, EmptyFiltersMatchEverything) {
  EXPECT_EQ(Find(Disk("sda"), "", ""),
            (std::vector<std::string>{Partition("sda2"), Partition("sda1"), FileSystem("/srv"), Disk("sda")}));
}

// The disk is at both ends of one link, yet it must not be listed once for each end.
TEST_F(Associators, AnInstanceLinkedToItselfAppearsOnce) {
  EXPECT_EQ(Find(Disk("sda"), "CIM_Dependency", "CIM_DiskDrive"), std::vector<std::string>{Disk("sda")});
}

TEST_F(Associators, UnknownPathHasNone) { EXPECT_TRUE(Find(Disk("sdz"), "", "").empty()); }

// Puts all links on one disk, so that both a long result from the hub and a lookup of a single
// partition among many are exercised.
TEST(ManyInstances, LookupsFindEachOfAHundredThousand) {
  const int count = 100000;
  TNamespaceBuilder builder;
  builder.DefineClass("CIM_DiskDrive").Key("DeviceID", TType::String).Property("Size", TType::UnsignedInteger);
  builder.DefineClass("CIM_DiskPartition").Key("DeviceID", TType::String);
  builder.DefineAssociation("CIM_MediaPartition")
      .Reference("Antecedent", "CIM_DiskDrive")
      .Reference("Dependent", "CIM_DiskPartition");
  builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("hub")}});
  for (int i = 0; i < count; ++i) {
    std::string id = "p" + std::to_string(i);
    // AddInstance returns the path of the new instance, which Associate needs to name the end.
    std::string path = builder.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue(id)}});
    builder.Associate("CIM_MediaPartition", Disk("hub"), path);
  }
  PCIMNamespace model = builder.Build();
  std::vector<PCIMInstance> partitions = model->GetAssociators(Disk("hub"), "CIM_MediaPartition", "CIM_DiskPartition", {});
  ASSERT_EQ(partitions.size(), static_cast<std::size_t>(count));
  // Links were added in counting order, so index 54321 must hold p54321.
  EXPECT_EQ(partitions[54321]->GetObjectPath({}), Partition("p54321"));
  EXPECT_EQ(Paths(model->GetAssociators(Partition("p99999"), "CIM_MediaPartition", "CIM_DiskDrive", {})),
            std::vector<std::string>{Disk("hub")});
}

}  // namespace
