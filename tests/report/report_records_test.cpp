// Copies of the report records are deep and independent; handles are shared.
#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>

#include "report/report.h"
#include "report/report_parameters.h"

namespace {

// Builds filled report records, copies or assigns them, and compares the results field by field.
// The Make functions give equal trees on every call, so a test can change one tree and hold it
// against another built separately. The Same functions descend from parameters through sections to
// properties and sort keys. The tests on TReport look at the use count of its handle instead, and
// watch the object's end through a weak pointer that does not keep it alive.
typedef TReportParameters::TReportProperty TReportProperty;
typedef TReportParameters::TReportClass TReportClass;
typedef TReportParameters::TInstanceSorter TInstanceSorter;

// With the names used here each text differs from the others, so a copy that swaps or drops one
// fails in SameProperty. The separator comes in as an int so that a caller can pass a value the
// enumeration does not name.
TReportProperty MakeProperty(const std::string& name, int separator, bool flag) {
  TReportProperty property;
  property.propertyName = name;
  property.columnWidth = "30";
  property.label = name + " label";
  property.associationClass = "CIM_MediaPartition";
  property.associationTarget = "CIM_DiskPartition";
  property.secondaryAssociationTarget = "CIM_FileSystem";
  property.separator = static_cast<TReportProperty::ArrayValueSeparator>(separator);
  property.flag = flag;
  return property;
}

// Fields not set here keep what the default constructor gives them. SameSection compares those
// too, so two sections built alike are equal only while the defaults are fixed values.
TReportClass MakeSection(const std::string& className, int columns) {
  TReportClass section;
  section.text1 = className;
  section.text2 = className + " heading";
  section.flag1 = true;
  section.number1 = 7;
  section.text9 = "nine";
  section.number2 = -3;
  // Neighbouring columns differ in name, separator and flag: three columns give P0 with 0 and
  // true, P1 with 1 and false, P2 with 2 and true. Columns in the wrong order therefore compare
  // unequal.
  for (int i = 0; i < columns; ++i) section.properties.push_back(MakeProperty("P" + std::to_string(i), i, i % 2 == 0));
  TInstanceSorter::TSortKey key;
  key.key = "P0";
  key.flag1 = true;
  section.sorter.keys.push_back(key);
  return section;
}

// Three levels: a section with a nested section that has a nested section of its own.
TReportParameters MakeTree() {
  TReportParameters parameters;
  parameters.flag1 = true;
  parameters.text1 = "title";
  parameters.text2 = "100";
  TReportClass disks = MakeSection("CIM_DiskDrive", 3);
  TReportClass partitions = MakeSection("CIM_DiskPartition", 2);
  // Built from the inside out, because push_back stores a copy: a section added to partitions
  // after the next line would not reach disks.
  partitions.nestedClasses.push_back(MakeSection("CIM_FileSystem", 1));
  disks.nestedClasses.push_back(partitions);
  parameters.classes.push_back(disks);
  parameters.classes.push_back(MakeSection("CIM_NetworkPort", 4));
  parameters.flag2 = true;
  return parameters;
}

bool SameProperty(const TReportProperty& a, const TReportProperty& b) {
  return a.propertyName == b.propertyName && a.columnWidth == b.columnWidth && a.label == b.label &&
         a.associationClass == b.associationClass && a.associationTarget == b.associationTarget &&
         a.secondaryAssociationTarget == b.secondaryAssociationTarget && a.separator == b.separator &&
         a.flag == b.flag;
}

// Compares by value at every depth, and the recursion ends at sections without nested ones. A
// field added to the class must be added here as well, or a copy that loses it still passes.
bool SameSection(const TReportClass& a, const TReportClass& b) {
  // The three sizes are compared before the loops, which index b with the sizes of a and would
  // otherwise run past a shorter list.
  if (a.text1 != b.text1 || a.text2 != b.text2 || a.flag1 != b.flag1 || a.flag2 != b.flag2 || a.text3 != b.text3 ||
      a.number1 != b.number1 || a.text4 != b.text4 || a.text5 != b.text5 || a.flag3 != b.flag3 ||
      a.text6 != b.text6 || a.text7 != b.text7 || a.text8 != b.text8 || a.text9 != b.text9 || a.flag4 != b.flag4 ||
      a.flag5 != b.flag5 || a.number2 != b.number2 || a.properties.size() != b.properties.size() ||
      a.sorter.keys.size() != b.sorter.keys.size() || a.nestedClasses.size() != b.nestedClasses.size()) {
    return false;
  }
  for (size_t i = 0; i < a.properties.size(); ++i) {
    if (!SameProperty(a.properties[i], b.properties[i])) return false;
  }
  for (size_t i = 0; i < a.sorter.keys.size(); ++i) {
    const auto& x = a.sorter.keys[i];
    const auto& y = b.sorter.keys[i];
    if (x.key != y.key || x.flag1 != y.flag1 || x.flag2 != y.flag2) return false;
  }
  for (size_t i = 0; i < a.nestedClasses.size(); ++i) {
    if (!SameSection(a.nestedClasses[i], b.nestedClasses[i])) return false;
  }
  return true;
}

bool SameParameters(const TReportParameters& a, const TReportParameters& b) {
  if (a.flag1 != b.flag1 || a.text1 != b.text1 || a.text2 != b.text2 || a.flag2 != b.flag2 ||
      a.classes.size() != b.classes.size()) {
    return false;
  }
  for (size_t i = 0; i < a.classes.size(); ++i) {
    if (!SameSection(a.classes[i], b.classes[i])) return false;
  }
  return true;
}

TEST(ReportProperty, DefaultHasSixEmptyTexts) {
  const TReportProperty property;
  for (const std::string* text : {&property.propertyName, &property.columnWidth, &property.label,
                                  &property.associationClass, &property.associationTarget,
                                  &property.secondaryAssociationTarget}) {
    EXPECT_TRUE(text->empty());
  }
}

TEST(ReportProperty, CopyKeepsEveryFieldIncludingSeparatorsOutsideTheEnumeration) {
  // Each value goes through both the copy constructor and assignment, and the separator is printed
  // on failure to tell which one broke.
  for (int separator : {0, 3, 7, -1}) {
    const TReportProperty source = MakeProperty("Name", separator, true);
    const TReportProperty copy(source);
    EXPECT_TRUE(SameProperty(copy, source)) << separator;
    TReportProperty assigned;
    assigned = source;
    EXPECT_TRUE(SameProperty(assigned, source)) << separator;
  }
}

TEST(ReportProperty, SelfAssignmentLeavesItUnchanged) {
  TReportProperty property = MakeProperty("Name", 2, true);
  TReportProperty& alias = property;
  property = alias;
  EXPECT_TRUE(SameProperty(property, MakeProperty("Name", 2, true)));
}

TEST(ReportParameters, CopyOfAnEmptyListIsEmpty) {
  TReportParameters source;
  source.text1 = "only a title";
  const TReportParameters copy(source);
  EXPECT_TRUE(copy.classes.empty());
  EXPECT_EQ(copy.text1, "only a title");
}

TEST(ReportParameters, CopyIsAnEqualIndependentTree) {
  // Built by a second call rather than copied from source, so it stays a sound reference even if
  // copying wrongly shares data.
  const TReportParameters pristine = MakeTree();
  TReportParameters source = MakeTree();
  TReportParameters copy(source);
  // An assertion that stops the test here, since the lines below index into the copy and need its
  // full tree.
  ASSERT_TRUE(SameParameters(copy, pristine));

  // Change every level of the copy; the source keeps all of it.
  copy.text1 = "changed";
  copy.classes[0].properties[1].label = "changed";
  copy.classes[0].sorter.keys[0].key = "changed";
  copy.classes[0].nestedClasses[0].nestedClasses[0].text1 = "changed";
  copy.classes[0].nestedClasses[0].properties.clear();
  // Removes the CIM_NetworkPort section, so a list shared with the source would show up as a
  // different size.
  copy.classes.pop_back();
  EXPECT_TRUE(SameParameters(source, pristine));

  // And the other way round.
  TReportParameters second(source);
  // Drops the partitions and the file system section inside them from the source; the second copy
  // must still hold both.
  source.classes[0].nestedClasses.clear();
  EXPECT_TRUE(SameParameters(second, pristine));
}

TEST(ReportParameters, AssignmentLeavesExactlyTheSourceSections) {
  const TReportParameters source = MakeTree();  // two sections
  TReportParameters target;
  // The target starts with more sections and more columns than the source, five of six against two
  // of three and four, so assignment has to shrink the lists as well as overwrite what stays.
  for (int i = 0; i < 5; ++i) target.classes.push_back(MakeSection("Old" + std::to_string(i), 6));
  target = source;
  EXPECT_TRUE(SameParameters(target, source));
  EXPECT_EQ(target.classes.size(), 2u);
}

TEST(ReportParameters, SelfAssignmentLeavesItUnchanged) {
  TReportParameters parameters = MakeTree();
  TReportParameters& alias = parameters;
  parameters = alias;
  EXPECT_TRUE(SameParameters(parameters, MakeTree()));
}

TEST(ReportClass, AssigningTwoColumnsOverFiveLeavesTwo) {
  const TReportClass source = MakeSection("CIM_Processor", 2);
  TReportClass target = MakeSection("CIM_Memory", 5);
  target = source;
  // The size is asserted by itself, so that leftover columns of the old five are reported as a
  // count and not just as an inequality.
  ASSERT_EQ(target.properties.size(), 2u);
  EXPECT_TRUE(SameSection(target, source));
}

TEST(ReportClass, CopyOfNestedSectionsIsIndependent) {
  // The section is copied out of a temporary tree that is gone after this statement, so source
  // must own everything below it.
  TReportClass source = MakeTree().classes[0];
  TReportClass copy(source);
  copy.nestedClasses[0].nestedClasses[0].properties[0].propertyName = "changed";
  EXPECT_EQ(source.nestedClasses[0].nestedClasses[0].properties[0].propertyName, "P0");
  TReportClass& alias = source;
  source = alias;
  EXPECT_TRUE(SameSection(source, MakeTree().classes[0]));
}

TEST(InstanceSorter, DefaultHoldsNoKeysAndNoStorage) {
  const TInstanceSorter sorter;
  EXPECT_TRUE(sorter.keys.empty());
  EXPECT_EQ(sorter.keys.capacity(), 0u);
}

TEST(Report, CopiesShareOneObjectUntilTheLastIsGone) {
  // Declared outside the block so that it can still be asked once both reports are gone. A weak
  // pointer adds nothing to use_count.
  boost::weak_ptr<TReportRun> run;
  {
    auto first = std::make_unique<TReport>(NORXNXA20::PCIMNamespace(), NORXNXA20::TCIMContext(), "/opt");
    run = first->handle;
    auto second = std::make_unique<TReport>(*first);
    EXPECT_EQ(second->handle, first->handle);
    EXPECT_EQ(run.use_count(), 2);
    // The original goes first, so the object must now live through the copy alone and the count
    // falls from 2 to 1.
    first.reset();
    EXPECT_FALSE(run.expired());
    EXPECT_EQ(run.use_count(), 1);
  }
  EXPECT_TRUE(run.expired());
}

TEST(Report, SelfAssignmentKeepsTheCount) {
  TReport report(NORXNXA20::PCIMNamespace(), NORXNXA20::TCIMContext(), "/opt");
  report.text1 = "kept";
  TReport& alias = report;
  report = alias;
  // The report is the sole owner, so an assignment that released its handle before taking the new
  // one could destroy the object it is about to keep.
  EXPECT_EQ(report.handle.use_count(), 1);
  EXPECT_EQ(report.text1, "kept");

  TReport other(report);
  // One share is given up and one taken on the same object, so the count stays at 2: report and
  // other.
  other = report;  // both already share one count
  EXPECT_EQ(report.handle.use_count(), 2);
}

TEST(ReportParametersBuilder, EmptyHandleIsCopiedAssignedAndDestroyed) {
  TReportParametersBuilder builder;
  builder.text = "definition";
  TReportParametersBuilder copy(builder);
  // A builder made by default has an empty handle, and copying, self-assignment and assignment
  // must each leave it empty while the text is carried over.
  EXPECT_FALSE(copy.handle);
  TReportParametersBuilder& alias = copy;
  copy = alias;
  copy = builder;
  EXPECT_EQ(copy.text, "definition");
  EXPECT_FALSE(copy.handle);
}

TEST(Report, AssignmentReleasesTheOldObject) {
  TReport kept(NORXNXA20::PCIMNamespace(), NORXNXA20::TCIMContext(), "/a");
  TReport replaced(NORXNXA20::PCIMNamespace(), NORXNXA20::TCIMContext(), "/b");
  // Taken before the assignment, while replaced is the only owner of its object. Assigning drops
  // that count from 1 to 0, and the object of kept then has two owners.
  boost::weak_ptr<TReportRun> old = replaced.handle;
  replaced = kept;
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(kept.handle.use_count(), 2);
}

}  // namespace
