// The two parameter reports hand a copy of their record to the generic report and keep none.
#include <gtest/gtest.h>

#include <string>

#include "writer/namespace_cell_fixture.h"

namespace {

typedef TReportParameters::TReportClass TReportClass;

// Every field of the record, nested sections included, as one text.
std::string Describe(const TReportParameters::TReportProperty& property) {
  return property.propertyName + "|" + property.columnWidth + "|" + property.label + "|" + property.associationClass +
         "|" + property.associationTarget + "|" + property.secondaryAssociationTarget + "|" +
         std::to_string(property.separator) + "|" + std::to_string(property.flag) + ";";
}

// The braces keep the nesting visible: a nested section stands inside its parent's pair, a sibling
// after it, so moving a section to another level changes the text.
std::string Describe(const TReportClass& section) {
  std::string text = "{" + section.text1 + "|" + section.text2 + "|" + std::to_string(section.flag1) +
                     std::to_string(section.flag2) + "|" + section.text3 + "|" + std::to_string(section.number1) +
                     "|" + section.text4 + "|";
  for (const auto& property : section.properties) text += Describe(property);
  text += section.text5 + "|" + std::to_string(section.flag3) + section.text6 + section.text7 + section.text8 +
          section.text9 + std::to_string(section.flag4) + "|";
  for (const auto& key : section.sorter.keys) text += key.key + std::to_string(key.flag1) + std::to_string(key.flag2);
  text += "|" + std::to_string(section.flag5) + "|";
  // The recursion ends because sections hold their nested sections by value, so none can contain
  // itself.
  for (const TReportClass& nested : section.nestedClasses) text += Describe(nested);
  return text + std::to_string(section.number2) + "}";
}

std::string Describe(const TReportParameters& parameters) {
  std::string text = std::to_string(parameters.flag1) + parameters.text1 + "|" + parameters.text2 + "|";
  for (const TReportClass& section : parameters.classes) text += Describe(section);
  return text + std::to_string(parameters.flag2);
}

// Builds a section of drives with one nested section of partitions, each with one property and one
// sort key, so that the comparison covers nested sections, columns and sorting.
TReportParameters DiskReport() {
  TReportParameters parameters;
  parameters.flag1 = true;
  parameters.text1 = "Storage";
  parameters.text2 = "20";
  parameters.flag2 = false;
  TReportClass drives;
  drives.text1 = "CIM_DiskDrive";
  drives.flag1 = true;
  drives.flag2 = false;
  // Describe reads every flag and number, so they are all given a value here.
  drives.number1 = 0;
  drives.flag3 = drives.flag4 = drives.flag5 = false;
  drives.number2 = 0;
  TReportParameters::TReportProperty model;
  model.propertyName = "Model";
  model.columnWidth = "100";
  model.separator = TReportParameters::TReportProperty::SeparatorComma;
  model.flag = true;
  drives.properties.push_back(model);
  TReportParameters::TInstanceSorter::TSortKey key;
  key.key = "DeviceID";
  key.flag1 = true;
  key.flag2 = false;
  drives.sorter.keys.push_back(key);
  // The copy takes over the property and the sort key. It is made before anything is nested in the
  // drives; copied later, it would carry a nested section of its own.
  TReportClass partitions = drives;
  partitions.text1 = "CIM_DiskPartition";
  partitions.text4 = "CIM_DeviceLink";
  // push_back stores a copy, so the partitions must be complete before this line, and the drives
  // before they are added to the parameters.
  drives.nestedClasses.push_back(partitions);
  parameters.classes.push_back(drives);
  return parameters;
}

class TextParameterReportTest : public TNamespaceCellTest {
 protected:
  TDiskNamespace disks;
};

TEST_F(TextParameterReportTest, BothOperationsWriteTheGenericReportOfTheRecordAndLeaveItUnchanged) {
  const TReportParameters record = DiskReport();
  // The state to compare with is taken before the first report, so a change made by the generic
  // report would show up as well.
  const std::string before = Describe(record);
  Open(disks.cimNamespace);
  writer.WriteGenericReport(record);
  const std::string generic = Text();
  // Two empty reports would also be equal; without this check the comparison below could pass with
  // nothing written.
  ASSERT_FALSE(generic.empty());

  // Each operation gets a fresh directory and writer, so its text can be compared whole with the
  // generic one and no table state carries over from the previous round.
  for (auto operation : {&TTextWriter::WriteParameterReport, &TTextWriter::WriteSecondParameterReport}) {
    TTempDir caseDirectory;
    TCellTestWriter caseWriter;
    // The same namespace as for the generic report, since the reports read their rows from it.
    caseWriter.BeginReport(disks.cimNamespace, ReportContext(caseDirectory / "report"), "");
    (caseWriter.*operation)(record);
    EXPECT_EQ(TTextWriterTestAccess::ProducedText(caseWriter), generic);
    EXPECT_EQ(Describe(record), before);
  }
}

TEST_F(TextParameterReportTest, ARecordWithoutSectionsWritesNothing) {
  // Only the title text and the sections are removed. The flags and text2 keep their values, so
  // the empty output shows that they write nothing by themselves.
  TReportParameters record = DiskReport();
  record.text1.clear();
  record.classes.clear();
  Open(disks.cimNamespace);
  writer.WriteParameterReport(record);
  writer.WriteSecondParameterReport(record);
  EXPECT_EQ(Text(), "");
}

}  // namespace
