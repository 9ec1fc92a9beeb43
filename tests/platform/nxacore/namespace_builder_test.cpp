// TNamespaceBuilder: what it builds, and every refusal with its message, leaving the builder as it was.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/nxacore/cim_model.h"

namespace {

using namespace NORXNXA20;
typedef TCIMValue::TType TType;

// An object path is the class name, a dot and the key with its value in quotes. Raw strings keep
// those quotes readable.
const std::string sdaPath = R"(CIM_DiskDrive.DeviceID="sda")";
const std::string sda1Path = R"(CIM_DiskPartition.DeviceID="sda1")";

// Fills a builder with the classes and instances that most tests here start from. Several refusals
// depend on its shape: CIM_LogicalDevice has subclasses, CIM_DiskDrive has an instance,
// CIM_Service has no property and CIM_HalfLink has a single reference. Changing it also changes
// the class lists and descriptions expected further down.
void DefineStorage(TNamespaceBuilder& builder) {
  builder.DefineClass("CIM_ManagedElement")
      .Qualifier("Description", TCIMValue("root"))
      .Property("ElementName", TType::String)
      .DisplayName("Label");
  builder.DefineClass("CIM_LogicalDevice", "CIM_ManagedElement").Key("DeviceID", TType::String);
  // PropertyQualifier and DisplayName apply to the property declared just before them, so both
  // belong to Size and neither to Flags. The last argument of Flags makes it an array.
  builder.DefineClass("CIM_DiskDrive", "CIM_LogicalDevice")
      .Property("Size", TType::UnsignedInteger)
      .PropertyQualifier("Units", TCIMValue("bytes"))
      .DisplayName("Size (bytes)")
      .Property("Flags", TType::String, true);
  builder.DefineClass("CIM_DiskPartition", "CIM_LogicalDevice").Property("Size", TType::UnsignedInteger);
  builder.DefineClass("CIM_OperatingSystem").Property("Name", TType::String);
  builder.DefineClass("CIM_Service");
  builder.DefineAssociation("CIM_MediaPartition")
      .Reference("Antecedent", "CIM_DiskDrive")
      .Reference("Dependent", "CIM_DiskPartition");
  // One reference is accepted when the class is defined; the lack of a second only shows when
  // Associate is called.
  builder.DefineAssociation("CIM_HalfLink").Reference("Only", "CIM_DiskDrive");
  builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sda")}});
  builder.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue("sda1")}});
  // A link is itself an instance of the association class, with a path made from its two ends.
  builder.Associate("CIM_MediaPartition", sdaPath, sda1Path);
}

// Classes with their declarations and every instance with its properties, to see that a refused
// call changed nothing.
std::string Describe(const ICIMNamespace& model) {
  std::string text;
  // GetInstances gives only instances of exactly the named class, so each instance is printed
  // once, under its own class.
  for (const std::string& className : model.GetClassNames({})) {
    text += className + ":";
    for (const PCIMPropertyDecl& declaration : model.GetClass(className, {})->GetPropertyDecls({})) {
      text += " " + declaration->GetPropertyName({});
      for (const std::string& qualifier : declaration->GetQualifierNames({})) text += "[" + qualifier + "]";
    }
    text += "\n";
    for (const PCIMInstance& instance : model.GetInstances(className, {})) {
      text += "  " + instance->GetObjectPath({});
      // Lists only the properties an instance was given, so one that is declared but was not given
      // does not show up in the text.
      for (const PCIMProperty& property : instance->GetProperties({})) {
        text += " " + property->GetName({}) + "=" + property->GetValue({}).ToString();
      }
      text += "\n";
    }
  }
  return text;
}

// One call that must throw std::invalid_argument, with the exact message expected.
struct TRefusal {
  const char* name;
  std::function<void(TNamespaceBuilder&)> call;
  std::string message;
};

TEST(NamespaceBuilder, RefusalsNameTheItemAndChangeNothing) {
  TNamespaceBuilder reference;
  DefineStorage(reference);
  // Build takes the content out of the builder, so the text to compare against is made once and
  // kept.
  const std::string unchanged = Describe(*reference.Build());

  // Each row breaks one rule on top of DefineStorage. A name counts as taken if a super class
  // declares it, as ElementName shows. Properties come too late once the class has subclasses, and
  // keys once it has instances, since paths and inherited declarations are settled by then. A null
  // key is refused like an absent one.
  const TRefusal refusals[] = {
      {"class twice", [](TNamespaceBuilder& b) { b.DefineClass("CIM_DiskDrive"); },
       "class 'CIM_DiskDrive' is defined already"},
      {"unknown super class", [](TNamespaceBuilder& b) { b.DefineClass("CIM_X", "CIM_Missing"); },
       "super class 'CIM_Missing' of class 'CIM_X' is not defined"},
      {"class without name", [](TNamespaceBuilder& b) { b.DefineClass(""); }, "a class needs a name"},
      {"association under a plain class", [](TNamespaceBuilder& b) { b.DefineAssociation("CIM_A", "CIM_ManagedElement"); },
       "class 'CIM_A' and its super class 'CIM_ManagedElement' must both be associations or both not"},
      {"plain class under an association", [](TNamespaceBuilder& b) { b.DefineClass("CIM_B", "CIM_MediaPartition"); },
       "class 'CIM_B' and its super class 'CIM_MediaPartition' must both be associations or both not"},
      {"extend unknown class", [](TNamespaceBuilder& b) { b.ExtendClass("CIM_Missing"); }, "unknown class 'CIM_Missing'"},
      {"property twice", [](TNamespaceBuilder& b) { b.ExtendClass("CIM_DiskDrive").Property("Size", TType::String); },
       "property 'CIM_DiskDrive.Size' is declared already"},
      {"inherited property again",
       [](TNamespaceBuilder& b) { b.ExtendClass("CIM_DiskDrive").Property("ElementName", TType::String); },
       "property 'CIM_DiskDrive.ElementName' is declared already"},
      {"property after subclasses",
       [](TNamespaceBuilder& b) { b.ExtendClass("CIM_LogicalDevice").Property("Status", TType::String); },
       "property 'CIM_LogicalDevice.Status' comes too late: class 'CIM_LogicalDevice' has subclasses already"},
      {"key after instances", [](TNamespaceBuilder& b) { b.ExtendClass("CIM_DiskDrive").Key("Serial", TType::String); },
       "property 'CIM_DiskDrive.Serial' comes too late: class 'CIM_DiskDrive' has instances already"},
      {"reference outside an association",
       [](TNamespaceBuilder& b) { b.ExtendClass("CIM_OperatingSystem").Reference("Disk", "CIM_DiskDrive"); },
       "property 'CIM_OperatingSystem.Disk' is a reference, but class 'CIM_OperatingSystem' is not an association"},
      {"reference to unknown class",
       [](TNamespaceBuilder& b) { b.ExtendClass("CIM_HalfLink").Reference("Other", "CIM_Missing"); },
       "property 'CIM_HalfLink.Other' refers to unknown class 'CIM_Missing'"},
      {"third reference",
       [](TNamespaceBuilder& b) { b.ExtendClass("CIM_MediaPartition").Reference("Third", "CIM_DiskDrive"); },
       "property 'CIM_MediaPartition.Third' would be a third reference of association 'CIM_MediaPartition'"},
      {"null type", [](TNamespaceBuilder& b) { b.ExtendClass("CIM_OperatingSystem").Property("N", TType::Null); },
       "property 'CIM_OperatingSystem.N' needs a type other than null"},
      {"reference type without class",
       [](TNamespaceBuilder& b) { b.ExtendClass("CIM_OperatingSystem").Property("R", TType::Reference); },
       "property 'CIM_OperatingSystem.R' is a reference without a class"},
      {"property without name", [](TNamespaceBuilder& b) { b.ExtendClass("CIM_OperatingSystem").Property("", TType::String); },
       "a property of class 'CIM_OperatingSystem' needs a name"},
      {"qualifier before any property", [](TNamespaceBuilder& b) { b.ExtendClass("CIM_Service").DisplayName("x"); },
       "qualifier 'DisplayName' needs a property of class 'CIM_Service' declared before it"},
      {"instance of unknown class", [](TNamespaceBuilder& b) { b.AddInstance("CIM_Missing", {}); },
       "unknown class 'CIM_Missing'"},
      {"unknown property",
       [](TNamespaceBuilder& b) { b.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sdb")}, {"Speed", TCIMValue::Unsigned(1)}}); },
       "class 'CIM_DiskDrive' has no property 'Speed'"},
      {"value of wrong type",
       [](TNamespaceBuilder& b) { b.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sdb")}, {"Size", TCIMValue("big")}}); },
       "property 'CIM_DiskDrive.Size' is declared unsigned integer but given string"},
      {"scalar for an array",
       [](TNamespaceBuilder& b) { b.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sdb")}, {"Flags", TCIMValue("x")}}); },
       "property 'CIM_DiskDrive.Flags' is declared array of string but given string"},
      {"missing key", [](TNamespaceBuilder& b) { b.AddInstance("CIM_DiskDrive", {{"Size", TCIMValue::Unsigned(1)}}); },
       "instance of class 'CIM_DiskDrive' lacks its key property 'DeviceID'"},
      {"null key", [](TNamespaceBuilder& b) { b.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue()}}); },
       "instance of class 'CIM_DiskDrive' lacks its key property 'DeviceID'"},
      {"duplicate path", [](TNamespaceBuilder& b) { b.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sda")}}); },
       R"(instance 'CIM_DiskDrive.DeviceID="sda"' exists already)"},
      {"property given twice",
       [](TNamespaceBuilder& b) {
         // Each Size would be accepted alone; only the repetition is wrong, and neither value may
         // win silently.
         b.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sdb")}, {"Size", TCIMValue::Unsigned(1)},
                                         {"Size", TCIMValue::Unsigned(2)}});
       },
       "property 'CIM_DiskDrive.Size' is given twice"},
      {"association to a missing instance",
       [](TNamespaceBuilder& b) { b.Associate("CIM_MediaPartition", R"(CIM_DiskDrive.DeviceID="sdx")", sda1Path); },
       R"(property 'CIM_MediaPartition.Antecedent' refers to missing instance 'CIM_DiskDrive.DeviceID="sdx"')"},
      {"association ends swapped", [](TNamespaceBuilder& b) { b.Associate("CIM_MediaPartition", sda1Path, sdaPath); },
       R"(property 'CIM_MediaPartition.Antecedent' must refer to an instance of 'CIM_DiskDrive', not to 'CIM_DiskPartition.DeviceID="sda1"')"},
      {"associate a plain class", [](TNamespaceBuilder& b) { b.Associate("CIM_DiskDrive", sdaPath, sda1Path); },
       "class 'CIM_DiskDrive' is not an association"},
      {"association with one reference", [](TNamespaceBuilder& b) { b.Associate("CIM_HalfLink", sdaPath, sda1Path); },
       "association 'CIM_HalfLink' declares 1 reference properties instead of two"},
      {"association twice", [](TNamespaceBuilder& b) { b.Associate("CIM_MediaPartition", sdaPath, sda1Path); },
       R"(instance 'CIM_MediaPartition.Antecedent="CIM_DiskDrive.DeviceID=\"sda\"",Dependent="CIM_DiskPartition.DeviceID=\"sda1\""' exists already)"},
  };
  for (const TRefusal& refusal : refusals) {
    // Every row gets a builder of its own, so one wrongly accepted call cannot disturb the rows
    // after it.
    TNamespaceBuilder builder;
    DefineStorage(builder);
    try {
      refusal.call(builder);
      // ADD_FAILURE records the failure and goes on, where FAIL would leave the test and skip the
      // remaining rows.
      ADD_FAILURE() << refusal.name << ": accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), refusal.message) << refusal.name;
    }
    // Runs after an accepted call too. A call that throws halfway, with a class or property
    // already entered, would show here as a different description.
    EXPECT_EQ(Describe(*builder.Build()), unchanged) << refusal.name;
  }
}

TEST(NamespaceBuilder, ObjectPathsFromKeysOrARunningNumber) {
  TNamespaceBuilder builder;
  builder.DefineClass("CIM_Slot").Key("Chassis", TType::String).Key("Number", TType::UnsignedInteger);
  builder.DefineClass("CIM_OperatingSystem").Property("Name", TType::String);
  // The keys are given in reverse, but the path follows their declaration order. Quotes and
  // backslashes in strings get a backslash before them, so rack "A"\1 becomes rack \"A\"\\1, while
  // the number stands without quotes.
  EXPECT_EQ(builder.AddInstance("CIM_Slot", {{"Number", TCIMValue::Unsigned(3)}, {"Chassis", TCIMValue(R"(rack "A"\1)")}}),
            R"(CIM_Slot.Chassis="rack \"A\"\\1",Number=3)");
  // Characters to escape first, last and side by side.
  EXPECT_EQ(builder.AddInstance("CIM_Slot", {{"Chassis", TCIMValue(R"("\)")}, {"Number", TCIMValue::Unsigned(4)}}),
            R"(CIM_Slot.Chassis="\"\\",Number=4)");
  // Without a key the path is an @ and a running number from 1. The two slots added before do not
  // count towards it.
  EXPECT_EQ(builder.AddInstance("CIM_OperatingSystem", {}), "CIM_OperatingSystem.@1");
  EXPECT_EQ(builder.AddInstance("CIM_OperatingSystem", {{"Name", TCIMValue("Linux")}}), "CIM_OperatingSystem.@2");
  PCIMNamespace model = builder.Build();
  // The numbered path finds the instance just as a path made from keys does.
  EXPECT_EQ(model->GetInstance("CIM_OperatingSystem.@2", {})->GetPropertyValue("Name", {}), TCIMValue("Linux"));
}

TEST(NamespaceBuilder, InstancePropertiesComeInDeclarationOrder) {
  TNamespaceBuilder builder;
  DefineStorage(builder);
  // The values are deliberately out of declaration order, and Size is given as null, which is not
  // the same as leaving it out.
  builder.AddInstance("CIM_DiskDrive", {{"Flags", TCIMValue::Array(TType::String, {TCIMValue("ssd")})},
                                        {"Size", TCIMValue()},
                                        {"DeviceID", TCIMValue("sdb")},
                                        {"ElementName", TCIMValue("Data disk")}});
  PCIMNamespace model = builder.Build();
  PCIMInstance disk = model->GetInstance(R"(CIM_DiskDrive.DeviceID="sdb")", {});
  ASSERT_TRUE(disk);
  std::vector<std::string> names;
  for (const PCIMProperty& property : disk->GetProperties({})) names.push_back(property->GetName({}));
  // Inherited declarations come first, from the topmost class down, so ElementName leads although
  // it was given last.
  EXPECT_EQ(names, (std::vector<std::string>{"ElementName", "DeviceID", "Size", "Flags"}));

  PCIMProperty size = disk->GetProperty("Size", {});
  ASSERT_TRUE(size);
  // A property given as null exists, and its type comes from the declaration because the null
  // value carries none.
  EXPECT_TRUE(size->IsNull({}));
  EXPECT_EQ(size->GetType({}), TType::UnsignedInteger);
  EXPECT_EQ(size->GetInstancePath({}), R"(CIM_DiskDrive.DeviceID="sdb")");
  // The property points to the very declaration its class holds.
  EXPECT_EQ(size->GetDeclaration({}), disk->GetClass({})->GetPropertyDecl("Size", {}));
  EXPECT_TRUE(disk->GetProperty("Flags", {})->IsArray({}));
  EXPECT_EQ(disk->GetPropertyValue("Flags", {}).ToString(), "ssd");

  PCIMInstance sda = model->GetInstance(sdaPath, {});
  // sda was never given Size: there is no property object and HasProperty says no, yet
  // GetPropertyValue answers null and does not throw. A caller who must tell this from a given
  // null has to ask HasProperty.
  EXPECT_FALSE(sda->HasProperty("Size", {}));
  EXPECT_FALSE(sda->GetProperty("Size", {}));
  EXPECT_TRUE(sda->GetPropertyValue("Size", {}).IsNull());
  // A name the class does not declare is answered with no, like one that was not given.
  EXPECT_FALSE(sda->HasProperty("NoSuchProperty", {}));
  EXPECT_EQ(sda->GetClassName({}), "CIM_DiskDrive");
  EXPECT_EQ(sda->GetClass({})->GetClassName({}), "CIM_DiskDrive");
}

TEST(NamespaceBuilder, ClassesInheritDeclarationsWithTheirOrigin) {
  TNamespaceBuilder builder;
  DefineStorage(builder);
  PCIMNamespace model = builder.Build();
  PCIMClass disk = model->GetClass("CIM_DiskDrive", {});
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->GetSuperClassName({}), "CIM_LogicalDevice");
  EXPECT_FALSE(disk->IsAssociation({}));
  std::vector<std::string> declared;
  for (const PCIMPropertyDecl& declaration : disk->GetPropertyDecls({})) {
    // The origin is the class that first declared the property, not the one being asked.
    declared.push_back(declaration->GetClassOrigin({}) + "." + declaration->GetPropertyName({}));
  }
  EXPECT_EQ(declared, (std::vector<std::string>{"CIM_ManagedElement.ElementName", "CIM_LogicalDevice.DeviceID",
                                                "CIM_DiskDrive.Size", "CIM_DiskDrive.Flags"}));
  EXPECT_TRUE(disk->GetPropertyDecl("DeviceID", {})->IsKey({}));
  EXPECT_FALSE(disk->GetPropertyDecl("Size", {})->IsKey({}));
  EXPECT_FALSE(disk->GetPropertyDecl("Missing", {}));
  EXPECT_TRUE(model->GetClass("CIM_ManagedElement", {})->GetQualifier("Description", {}) == TCIMValue("root"));
  // Qualifiers of a class stay with that class. Those of a property travel with its declaration,
  // as the inherited "Label" of ElementName shows below.
  EXPECT_TRUE(disk->GetQualifier("Description", {}).IsNull());

  PCIMPropertyDecl size = disk->GetPropertyDecl("Size", {});
  // DisplayName is stored as an ordinary qualifier, in the order it was added.
  EXPECT_EQ(size->GetQualifierNames({}), (std::vector<std::string>{"Units", "DisplayName"}));
  EXPECT_EQ(size->GetQualifier("DisplayName", {}), TCIMValue("Size (bytes)"));
  EXPECT_TRUE(size->HasQualifier("Units", {}));
  EXPECT_FALSE(size->HasQualifier("Description", {}));
  EXPECT_TRUE(size->GetQualifier("Description", {}).IsNull());
  // Only references name a class; for other properties the name is empty.
  EXPECT_TRUE(size->GetReferenceClass({}).empty());
  EXPECT_EQ(disk->GetPropertyDecl("ElementName", {})->GetQualifier("DisplayName", {}), TCIMValue("Label"));

  PCIMClass link = model->GetClass("CIM_MediaPartition", {});
  EXPECT_TRUE(link->IsAssociation({}));
  PCIMPropertyDecl antecedent = link->GetPropertyDecl("Antecedent", {});
  EXPECT_EQ(antecedent->GetType({}), TType::Reference);
  EXPECT_EQ(antecedent->GetReferenceClass({}), "CIM_DiskDrive");
  // Reference makes its property a key without being asked to, which is how the path of an
  // association instance comes to consist of both ends.
  EXPECT_TRUE(antecedent->IsKey({}));
}

// A chain as deep as a class may be: each level adds a key and a property, which the deepest
// class and its instance have in order; one level more is refused with its reason.
// Declarations are found by name however many a class has, its own and inherited alike, as its
// index grows.
TEST(NamespaceBuilder, AClassOfManyPropertiesFindsEachByName) {
  TNamespaceBuilder builder;
  auto wide = builder.DefineClass("CIM_Wide").Key("Id", TType::String);
  // All of these are added before the subclass is defined, since the wide class takes no more
  // properties after that.
  for (int i = 0; i < 300; ++i) wide.Property("P" + std::to_string(i), TType::SignedInteger);
  auto narrow = builder.DefineClass("CIM_Narrow", "CIM_Wide");
  for (int i = 0; i < 40; ++i) narrow.Property("Q" + std::to_string(i), TType::SignedInteger);
  TNamespaceBuilder::TPropertyValues values{{"Id", TCIMValue("one")}};
  // Counts down from 299 in steps of three, ending at 2, so exactly the numbers with remainder 2
  // are given: 100 values, in the reverse of their declaration order.
  for (int i = 299; i >= 0; i -= 3) values.emplace_back("P" + std::to_string(i), TCIMValue::Signed(i));
  // The even numbers from 0 to 38, 20 values, offset by 1000 so that a mix-up with the other
  // series would be seen.
  for (int i = 0; i < 40; i += 2) values.emplace_back("Q" + std::to_string(i), TCIMValue::Signed(1000 + i));
  builder.AddInstance("CIM_Narrow", values);
  const PCIMNamespace built = builder.Build();
  const PCIMInstance instance = built->GetInstance(R"(CIM_Narrow.Id="one")", {});
  ASSERT_TRUE(instance);
  for (int i = 0; i < 300; ++i) {
    const std::string name = "P" + std::to_string(i);
    EXPECT_EQ(instance->HasProperty(name, {}), i % 3 == 2) << name;
    if (i % 3 == 2) {
      EXPECT_EQ(instance->GetPropertyValue(name, {}).GetSigned(), i);
    }
    // Asked through the subclass, the declaration still names the class it came from.
    EXPECT_EQ(built->GetClass("CIM_Narrow", {})->GetPropertyDecl(name, {})->GetClassOrigin({}), "CIM_Wide");
  }
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Q" + std::to_string(i);
    EXPECT_EQ(instance->HasProperty(name, {}), i % 2 == 0) << name;
    // Properties of a subclass must not leak up into its super class.
    EXPECT_FALSE(built->GetClass("CIM_Wide", {})->GetPropertyDecl(name, {})) << name;
  }
  // One past the last declared number, a name very like the existing ones.
  EXPECT_FALSE(built->GetClass("CIM_Narrow", {})->GetPropertyDecl("P300", {}));
  // One key, 100 of the first series and 20 of the second make 121.
  EXPECT_EQ(instance->GetProperties({}).size(), 121u);
  EXPECT_EQ(instance->GetProperties({}).back()->GetInstancePath({}), R"(CIM_Narrow.Id="one")");
  // Index 0 holds the key, so index 1 is the first given property in declaration order: P2,
  // although P299 was passed earlier.
  EXPECT_EQ(instance->GetProperties({})[1]->GetDeclaration({})->GetPropertyName({}), "P2");
}

TEST(NamespaceBuilder, ChainsOfSuperClassesReachTheirLimit) {
  TNamespaceBuilder builder;
  builder.DefineClass("C0").Key("K0", TType::String).Property("P0", TType::UnsignedInteger);
  // C64 has C0 to C63 above it, exactly 64 super classes, which is still allowed.
  const int deepest = 64;
  for (int level = 1; level <= deepest; ++level) {
    const std::string n = std::to_string(level);
    builder.DefineClass("C" + n, "C" + std::to_string(level - 1)).Key("K" + n, TType::String).Property("P" + n, TType::UnsignedInteger);
  }
  TNamespaceBuilder::TPropertyValues values;
  std::vector<std::string> expected;
  std::string path = "C64.";
  for (int level = 0; level <= deepest; ++level) {
    const std::string n = std::to_string(level);
    // Values go in with the property before the key, the reverse of the declarations, so the order
    // expected below cannot come from the input.
    values.emplace_back("P" + n, TCIMValue::Unsigned(static_cast<std::uint64_t>(level)));
    values.emplace_back("K" + n, TCIMValue("k" + n));
    // Within a level the key was declared first, and the levels run from the top class down.
    expected.insert(expected.end(), {"C" + n + ".K" + n, "C" + n + ".P" + n});
    // The path carries the keys of all 65 levels, starting C64.K0="k0",K1="k1". Only the first
    // goes without a comma.
    path += (level == 0 ? "K" : ",K") + n + "=\"k" + n + "\"";
  }
  EXPECT_EQ(builder.AddInstance("C64", values), path);
  try {
    // C65 would have 65 classes above it, one too many. The builder is used on afterwards, so the
    // refusal must leave it intact.
    builder.DefineClass("C65", "C64");
    ADD_FAILURE() << "a class below 65 super classes was defined";
  } catch (const std::invalid_argument& refusal) {
    EXPECT_STREQ(refusal.what(), "class 'C65' would have more than 64 super classes above it, the most a class may have");
  }
  PCIMNamespace model = builder.Build();
  std::vector<std::string> declared;
  for (const PCIMPropertyDecl& declaration : model->GetClass("C64", {})->GetPropertyDecls({})) {
    declared.push_back(declaration->GetClassOrigin({}) + "." + declaration->GetPropertyName({}));
  }
  EXPECT_EQ(declared, expected);
  PCIMInstance instance = model->GetInstance(path, {});
  ASSERT_TRUE(instance);
  // The value set for the topmost class is reached through the deepest instance.
  EXPECT_EQ(instance->GetPropertyValue("P0", {}), TCIMValue::Unsigned(0));
  EXPECT_EQ(instance->GetPropertyValue("K64", {}), TCIMValue("k64"));
  EXPECT_TRUE(model->GetClass("C64", {})->GetPropertyDecl("K0", {})->IsKey({}));
}

TEST(NamespaceBuilder, NamespaceListsClassesAndExactInstances) {
  TNamespaceBuilder builder("root/test");
  DefineStorage(builder);
  PCIMNamespace model = builder.Build();
  EXPECT_EQ(model->GetName({}), "root/test");
  // Classes are listed in the order they were defined, plain ones and associations in one list.
  EXPECT_EQ(model->GetClassNames({}),
            (std::vector<std::string>{"CIM_ManagedElement", "CIM_LogicalDevice", "CIM_DiskDrive", "CIM_DiskPartition",
                                      "CIM_OperatingSystem", "CIM_Service", "CIM_MediaPartition", "CIM_HalfLink"}));
  EXPECT_FALSE(model->GetClass("CIM_Missing", {}));
  EXPECT_TRUE(model->GetInstances("CIM_LogicalDevice", {}).empty());  // exact class only
  ASSERT_EQ(model->GetInstances("CIM_DiskDrive", {}).size(), 1u);
  EXPECT_EQ(model->GetInstances("CIM_DiskDrive", {})[0]->GetObjectPath({}), sdaPath);
  // An association's links can be listed like any other instances.
  EXPECT_EQ(model->GetInstances("CIM_MediaPartition", {}).size(), 1u);
  // An unknown path gives an empty pointer, not an exception.
  EXPECT_FALSE(model->GetInstance("CIM_DiskDrive.DeviceID=\"sdz\"", {}));
}

TEST(NamespaceBuilder, BuildLeavesTheBuilderEmpty) {
  TNamespaceBuilder builder;
  // This handle is kept beyond Build on purpose, to see what it does once its class has left the
  // builder.
  TNamespaceBuilder::TClassBuilder early = builder.DefineClass("CIM_Early");
  PCIMNamespace first = builder.Build();
  EXPECT_FALSE(builder.HasClass("CIM_Early"));
  // The handle's class is no longer in the builder, so the call is refused. Were it to work, it
  // would alter a namespace already handed out.
  EXPECT_THROW(early.Property("Late", TType::String), std::invalid_argument);
  builder.DefineClass("CIM_Early");
  // The name is free again after Build, and the second namespace holds only what was defined
  // since.
  EXPECT_EQ(builder.Build()->GetClassNames({}), std::vector<std::string>{"CIM_Early"});
  // The refused property did not reach the first namespace either.
  EXPECT_TRUE(first->GetClass("CIM_Early", {})->GetPropertyDecls({}).empty());
}

// Namespaces of one set of classes share them: each has its own instances, running numbers and
// paths; the shared classes take nothing more, and a class defined beside them may derive from them.
TEST(NamespaceBuilder, SharedClassesServeManyNamespaces) {
  TNamespaceBuilder definitions("root/test");
  DefineStorage(definitions);
  const PCIMNamespace classes = definitions.Build();
  // Both builders take the classes from one built namespace but none of its instances, which is
  // why sda can be added again below.
  TNamespaceBuilder first("root/first", classes);
  TNamespaceBuilder second("root/second", classes);
  first.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sda")}, {"Size", TCIMValue::Unsigned(1)}});
  first.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue("sda1")}});
  first.Associate("CIM_MediaPartition", sdaPath, sda1Path);
  EXPECT_EQ(first.AddInstance("CIM_OperatingSystem", {}), "CIM_OperatingSystem.@1");
  // The number starts at 1 here too, as each builder counts for itself.
  EXPECT_EQ(second.AddInstance("CIM_OperatingSystem", {}), "CIM_OperatingSystem.@1");
  // Same path as in the first builder with another size, so instances that got mixed up would be
  // noticed at the end.
  second.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sda")}, {"Size", TCIMValue::Unsigned(2)}});
  // The disk exists in the second builder but partition sda1 only in the first. References are
  // looked up among a builder's own instances.
  EXPECT_THROW(second.Associate("CIM_MediaPartition", sdaPath, sda1Path), std::invalid_argument);

  // The four ways a class can change. CIM_Service has neither instances nor subclasses, so only
  // the sharing can be the reason for refusing it.
  const std::vector<std::pair<const char*, std::function<void(TNamespaceBuilder&)>>> changes = {
      {"property", [](TNamespaceBuilder& b) { b.ExtendClass("CIM_DiskDrive").Property("Late", TType::String); }},
      {"key", [](TNamespaceBuilder& b) { b.ExtendClass("CIM_Service").Key("Late", TType::String); }},
      {"class qualifier", [](TNamespaceBuilder& b) { b.ExtendClass("CIM_Service").Qualifier("Late", TCIMValue("x")); }},
      {"property qualifier",
       [](TNamespaceBuilder& b) { b.ExtendClass("CIM_DiskDrive").PropertyQualifier("Late", TCIMValue("x")); }},
  };
  for (const auto& [what, change] : changes) {
    try {
      change(second);
      ADD_FAILURE() << what << " taken";
    } catch (const std::invalid_argument& refusal) {
      // The message also names the class, so just the common part is looked for.
      EXPECT_NE(std::string(refusal.what()).find("is shared with another namespace and takes no more"),
                std::string::npos)
          << what << ": " << refusal.what();
    }
  }
  // Deriving from a shared class is allowed although the class itself takes nothing more, because
  // the new declaration belongs to the new class only.
  second.DefineClass("CIM_SolidStateDrive", "CIM_DiskDrive").Property("Wear", TType::UnsignedInteger);
  second.AddInstance("CIM_SolidStateDrive", {{"DeviceID", TCIMValue("nvme0n1")}, {"Wear", TCIMValue::Unsigned(3)}});

  const PCIMNamespace firstBuilt = first.Build();
  const PCIMNamespace secondBuilt = second.Build();
  EXPECT_EQ(firstBuilt->GetName({}), "root/first");
  // The class is the same object and not a copy, so comparing the pointers is enough.
  EXPECT_EQ(firstBuilt->GetClass("CIM_DiskDrive", {}), classes->GetClass("CIM_DiskDrive", {}));
  // The disk shows Size=1, which the definitions' own sda lacks. In the association's path the
  // quotes of the inner paths are escaped, while the property values printed after it show them as
  // they are.
  EXPECT_EQ(Describe(*firstBuilt),
            "CIM_ManagedElement: ElementName[DisplayName]\n"
            "CIM_LogicalDevice: ElementName[DisplayName] DeviceID\n"
            "CIM_DiskDrive: ElementName[DisplayName] DeviceID Size[Units][DisplayName] Flags\n"
            "  CIM_DiskDrive.DeviceID=\"sda\" DeviceID=sda Size=1\n"
            "CIM_DiskPartition: ElementName[DisplayName] DeviceID Size\n"
            "  CIM_DiskPartition.DeviceID=\"sda1\" DeviceID=sda1\n"
            "CIM_OperatingSystem: Name\n"
            "  CIM_OperatingSystem.@1\n"
            "CIM_Service:\n"
            "CIM_MediaPartition: Antecedent Dependent\n"
            "  CIM_MediaPartition.Antecedent=\"CIM_DiskDrive.DeviceID=\\\"sda\\\"\",Dependent=\"CIM_DiskPartition.DeviceID=\\\"sda1\\\"\" "
            "Antecedent=CIM_DiskDrive.DeviceID=\"sda\" Dependent=CIM_DiskPartition.DeviceID=\"sda1\"\n"
            "CIM_HalfLink: Only\n");
  // The value from the second builder, untouched by the 1 in the first.
  EXPECT_EQ(secondBuilt->GetInstances("CIM_DiskDrive", {}).front()->GetPropertyValue("Size", {}).GetUnsigned(), 2u);
  EXPECT_EQ(secondBuilt->GetInstances("CIM_SolidStateDrive", {}).size(), 1u);
  // A class defined in one builder appears neither in the shared namespace nor in the others made
  // from it.
  EXPECT_FALSE(classes->GetClass("CIM_SolidStateDrive", {}));
  EXPECT_TRUE(classes->GetInstances("CIM_DiskDrive", {}).size() == 1u);  // the definitions' own instance
  EXPECT_TRUE(firstBuilt->GetClass("CIM_DiskDrive", {})->GetPropertyDecl("Late", {}) == nullptr);
}

// A class one builder shares is adopted by another as the very object, each after its super
// class; it takes no more in either, and an adoption that would not hold is refused.
TEST(NamespaceBuilder, AdoptedClassesAreTheSharedOnes) {
  TNamespaceBuilder definitions("root/test");
  DefineStorage(definitions);
  std::vector<PCIMClass> shared;
  // The order matters twice: a super class must be adopted before its subclasses, and the classes
  // an association refers to before the association. The refusals below also pick from this list
  // by position, 0 for CIM_ManagedElement to 4 for CIM_MediaPartition.
  for (const char* name : {"CIM_ManagedElement", "CIM_LogicalDevice", "CIM_DiskDrive", "CIM_DiskPartition",
                           "CIM_MediaPartition"}) {
    shared.push_back(definitions.ShareClass(name));
  }
  // Sharing closes the class in the builder that defined it too, since a later change would reach
  // everyone who adopted it.
  EXPECT_THROW(definitions.ExtendClass("CIM_DiskDrive").Property("Late", TType::String), std::invalid_argument);
  EXPECT_THROW(definitions.ShareClass("CIM_Unknown"), std::invalid_argument);

  TNamespaceBuilder adopting("root/adopting");
  for (const PCIMClass& sharedClass : shared) adopting.AdoptClass(sharedClass);
  // Adopting brings in classes without instances, so the ends of the link have to be added here
  // first.
  adopting.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sdb")}});
  adopting.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue("sdb1")}});
  adopting.Associate("CIM_MediaPartition", R"(CIM_DiskDrive.DeviceID="sdb")", R"(CIM_DiskPartition.DeviceID="sdb1")");
  EXPECT_THROW(adopting.ExtendClass("CIM_DiskDrive").Property("Late", TType::String), std::invalid_argument);
  // An adopted class occupies its name as a defined one does, so DefineClass itself refuses.
  EXPECT_THROW(adopting.DefineClass("CIM_LogicalDevice").Property("Late", TType::String), std::invalid_argument);
  adopting.DefineClass("CIM_SolidStateDrive", "CIM_DiskDrive").Property("Wear", TType::UnsignedInteger);
  const PCIMNamespace built = adopting.Build();
  EXPECT_EQ(built->GetClass("CIM_DiskDrive", {}), shared[2]);
  // Both filters are empty and the disk has one link, so one partition comes back.
  EXPECT_EQ(built->GetAssociators(R"(CIM_DiskDrive.DeviceID="sdb")", "", "", {}).size(), 1u);
  // ElementName, DeviceID, Size and Flags are inherited, and Wear is its own.
  EXPECT_EQ(built->GetClass("CIM_SolidStateDrive", {})->GetPropertyDecls({}).size(), 5u);

  // Each builder starts with the root class adopted; a refusal leaves what it had.
  struct TAdoptionRefusal {
    TRefusal refusal;
    // The class names left in the builder, joined by single spaces. What a row defines itself
    // before the refused call stays in the list.
    std::string classesAfter;
  };
  const TAdoptionRefusal refusals[] = {
      {{"a null class", [](TNamespaceBuilder& b) { b.AdoptClass(PCIMClass()); },
        "a class to adopt must be of a namespace a builder made"},
       "CIM_ManagedElement"},
      {{"defined already", [&](TNamespaceBuilder& b) { b.AdoptClass(shared[0]); },
        "class 'CIM_ManagedElement' is defined already"},
       "CIM_ManagedElement"},
      {{"its super class missing", [&](TNamespaceBuilder& b) { b.AdoptClass(shared[2]); },
        "super class 'CIM_LogicalDevice' of class 'CIM_DiskDrive' is not the one defined here"},
       "CIM_ManagedElement"},
      {{"another super class of the name",
        [&](TNamespaceBuilder& b) {
          // Same name, super class and key as the shared one, yet another object. The super class
          // is compared by identity, so a lookalike does not satisfy the adoption.
          b.DefineClass("CIM_LogicalDevice", "CIM_ManagedElement").Key("DeviceID", TType::String);
          b.AdoptClass(shared[3]);
        },
        "super class 'CIM_LogicalDevice' of class 'CIM_DiskPartition' is not the one defined here"},
       "CIM_ManagedElement CIM_LogicalDevice"},
      {{"a class it refers to missing", [&](TNamespaceBuilder& b) { b.AdoptClass(shared[4]); },
        "property 'CIM_MediaPartition.Antecedent' refers to unknown class 'CIM_DiskDrive'"},
       "CIM_ManagedElement"},
  };
  for (const TAdoptionRefusal& adoption : refusals) {
    TNamespaceBuilder builder("root/refusing");
    // With the root class present, each row gets past that point and fails for its own reason;
    // adopting the root a second time is one of them.
    builder.AdoptClass(shared[0]);
    try {
      adoption.refusal.call(builder);
      ADD_FAILURE() << adoption.refusal.name << ": taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), adoption.refusal.message) << adoption.refusal.name;
    }
    std::string classesAfter;
    // The names come in order of definition, so one text comparison shows both which classes are
    // left and in what order.
    for (const std::string& name : builder.Build()->GetClassNames({})) {
      classesAfter += (classesAfter.empty() ? "" : " ") + name;
    }
    EXPECT_EQ(classesAfter, adoption.classesAfter) << adoption.refusal.name;
  }
}

// Classes are shared only from a namespace a builder made.
TEST(NamespaceBuilder, SharesOnlyTheClassesOfABuiltNamespace) {
  // An empty pointer holds no classes to share, so the constructor itself refuses it.
  EXPECT_THROW(TNamespaceBuilder("root/test", PCIMNamespace()), std::invalid_argument);
}

}  // namespace

// An instance made ready by one builder of shared classes is added by another of the very same
// classes as AddInstance adds it: refused alike, numbered and checked against the instances there.
TEST(NamespaceBuilder, ReadyInstancesAreAddedAsAddInstanceAddsThem) {
  TNamespaceBuilder definitions("root/test");
  DefineStorage(definitions);
  const PCIMNamespace classes = definitions.Build();
  // The worker is const: making an instance ready does not change the builder that does it, so one
  // worker can serve many others.
  const TNamespaceBuilder worker("root/worker", classes);

  // The rows calling the worker ignore the builder they are handed; only the last one uses it.
  // These checks need nothing but the class, so they fail in Ready, before any instance is added.
  const TRefusal readyRefusals[] = {
      {"unknown class", [&](TNamespaceBuilder&) { worker.Ready("CIM_Missing", {}); }, "unknown class 'CIM_Missing'"},
      {"unknown property",
       [&](TNamespaceBuilder&) { worker.Ready("CIM_DiskDrive", {{"DeviceID", TCIMValue("sdb")}, {"Speed", TCIMValue::Unsigned(1)}}); },
       "class 'CIM_DiskDrive' has no property 'Speed'"},
      {"value of wrong type",
       [&](TNamespaceBuilder&) { worker.Ready("CIM_DiskDrive", {{"DeviceID", TCIMValue("sdb")}, {"Size", TCIMValue("big")}}); },
       "property 'CIM_DiskDrive.Size' is declared unsigned integer but given string"},
      {"property given twice",
       [&](TNamespaceBuilder&) {
         // Ready refuses a repeated property with the same words as AddInstance.
         worker.Ready("CIM_DiskDrive", {{"DeviceID", TCIMValue("sdb")}, {"Size", TCIMValue::Unsigned(1)},
                                        {"Size", TCIMValue::Unsigned(2)}});
       },
       "property 'CIM_DiskDrive.Size' is given twice"},
      {"null key", [&](TNamespaceBuilder&) { worker.Ready("CIM_DiskDrive", {{"DeviceID", TCIMValue()}}); },
       "instance of class 'CIM_DiskDrive' lacks its key property 'DeviceID'"},
      {"class that may take another key",
       [](TNamespaceBuilder& b) {
         // CIM_Fan is defined in this builder and not shared, so it could still gain a key. The
         // path of an instance made ready now might then be out of date.
         b.DefineClass("CIM_Fan").Key("DeviceID", TType::String);
         b.Ready("CIM_Fan", {{"DeviceID", TCIMValue("fan0")}});
       },
       "class 'CIM_Fan' may take more declarations: only an instance of a shared class is made ready"},
  };
  for (const TRefusal& refusal : readyRefusals) {
    TNamespaceBuilder own("root/own", classes);
    try {
      refusal.call(own);
      ADD_FAILURE() << refusal.name << ": accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), refusal.message) << refusal.name;
    }
  }

  TNamespaceBuilder summary("root/summary", classes);
  // The two builders get the same instances by different ways, one through Ready and AddReady, the
  // other through AddInstance, and must end up alike.
  TNamespaceBuilder added("root/added", classes);
  // Uses up number 1 in both, so the instance made ready below must come out as @2. That works
  // only if the number is given on adding, as the worker has no instance to count.
  EXPECT_EQ(summary.AddInstance("CIM_OperatingSystem", {}), "CIM_OperatingSystem.@1");
  EXPECT_EQ(added.AddInstance("CIM_OperatingSystem", {}), "CIM_OperatingSystem.@1");
  const std::vector<std::pair<std::string, TNamespaceBuilder::TPropertyValues>> instances = {
      {"CIM_DiskDrive", {{"Size", TCIMValue::Unsigned(7)}, {"DeviceID", TCIMValue("sda")}}},
      {"CIM_DiskPartition", {{"DeviceID", TCIMValue("sda1")}}},
      {"CIM_OperatingSystem", {{"Name", TCIMValue("Linux")}}},
  };
  std::vector<TNamespaceBuilder::TReadyInstance> ready;
  for (const auto& [className, values] : instances) {
    // The values are copied explicitly, since the same ones go to AddInstance on the next line.
    ready.push_back(worker.Ready(className, TNamespaceBuilder::TPropertyValues(values)));
    const std::string path = added.AddInstance(className, values);
    // AddReady takes the instance over, and the emptied object stays in the vector, where the
    // first refusal below uses it again.
    EXPECT_EQ(summary.AddReady(std::move(ready.back())), path) << className;
  }
  // These checks depend on the instances present, so Ready accepts each of the new ones and only
  // AddReady can refuse.
  const std::vector<TRefusal> addRefusals = {
      {"added twice", [&](TNamespaceBuilder& b) { b.AddReady(std::move(ready.front())); },
       "an instance made ready is added once"},
      {"duplicate path", [&](TNamespaceBuilder& b) { b.AddReady(worker.Ready("CIM_DiskDrive", {{"DeviceID", TCIMValue("sda")}})); },
       R"(instance 'CIM_DiskDrive.DeviceID="sda"' exists already)"},
      {"reference to a missing instance",
       [&](TNamespaceBuilder& b) {
         // The worker holds no disk at all, yet it makes this association ready; the path is
         // looked up only on adding.
         b.AddReady(worker.Ready("CIM_MediaPartition", {{"Antecedent", TCIMValue::Reference(R"(CIM_DiskDrive.DeviceID="sdx")")},
                                                        {"Dependent", TCIMValue::Reference(sda1Path)}}));
       },
       R"(property 'CIM_MediaPartition.Antecedent' refers to missing instance 'CIM_DiskDrive.DeviceID="sdx"')"},
      {"reference to another class",
       [&](TNamespaceBuilder& b) {
         // This path does exist in the summary, but it names a partition where the Antecedent must
         // be a disk.
         b.AddReady(worker.Ready("CIM_MediaPartition", {{"Antecedent", TCIMValue::Reference(sda1Path)},
                                                        {"Dependent", TCIMValue::Reference(sda1Path)}}));
       },
       R"(property 'CIM_MediaPartition.Antecedent' must refer to an instance of 'CIM_DiskDrive', not to 'CIM_DiskPartition.DeviceID="sda1"')"},
  };
  for (const TRefusal& refusal : addRefusals) {
    try {
      // All rows run on the one summary builder, so anything a refused call left behind would show
      // when the two namespaces are compared.
      refusal.call(summary);
      ADD_FAILURE() << refusal.name << ": accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), refusal.message) << refusal.name;
    }
  }
  // The references of a ready association are checked against the instances where it is added.
  EXPECT_EQ(summary.AddReady(worker.Ready("CIM_MediaPartition", {{"Antecedent", TCIMValue::Reference(sdaPath)},
                                                                 {"Dependent", TCIMValue::Reference(sda1Path)}})),
            added.Associate("CIM_MediaPartition", sdaPath, sda1Path));
  // Equal text means the same classes, instances, paths and values, whichever way they were added.
  EXPECT_EQ(Describe(*summary.Build()), Describe(*added.Build()));

  // Classes of one name that are other objects are not those the instance was checked against.
  TNamespaceBuilder otherDefinitions("root/test");
  // The same definitions run a second time give equal names but new class objects.
  DefineStorage(otherDefinitions);
  TNamespaceBuilder other("root/other", otherDefinitions.Build());
  try {
    // An instance without key or values leaves nothing else to object to, so only the identity of
    // the class can be the reason.
    other.AddReady(worker.Ready("CIM_OperatingSystem", {}));
    ADD_FAILURE() << "an instance of other classes accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()),
              "instance of class 'CIM_OperatingSystem' was made ready for another class of that name");
  }
  // The refused instance used up no number, so the next one added is still the first.
  EXPECT_EQ(other.AddInstance("CIM_OperatingSystem", {}), "CIM_OperatingSystem.@1");
}
