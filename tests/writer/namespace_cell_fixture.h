// What the tests of namespace-reading cells share: a text writer whose row state and report
// library helpers a test may reach, a namespace that logs its association lookups, and the
// report file read back as lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "host/cim_objects.h"
#include "platform/nxacore/cim_model.h"
#include "support/temp_dir.h"
#include "support/text_writer_access.h"
#include "writer/text_writer.h"

// A text writer that opens its table state and the report library's helpers to the tests, and
// notes each separator asked of it (optionally answering with a text of the test's own).
class TCellTestWriter : public TTextWriter {
 public:
  using TTextWriter::columnWidths;
  using TTextWriter::continuationText;
  using TTextWriter::nameColumnWidth;
  using TTextWriter::nextColumn;
  using TTextWriter::tableWidth;
  using TWriter::GetDisplayName;
  using TWriter::GetNumericSensorValue;
  using TWriter::GetPropertyValue;
  using TWriter::GetPropertyValueFromAssociation;
  using TWriter::GetTableHeaderLabel;
  using TWriter::tableMode;

  std::string GetArraySeparatorText(TReportProperty::ArrayValueSeparator separator) override {
    requestedSeparators.push_back(separator);
    return separatorOverride.empty() ? TTextWriter::GetArraySeparatorText(separator) : separatorOverride;
  }

  // Sets the geometry a table opening would leave.
  void SetGeometry(std::int32_t mode, std::int32_t width, std::int32_t nameWidth = 0) {
    tableMode = mode;
    tableWidth = width;
    nameColumnWidth = nameWidth;
  }

  std::vector<std::int32_t> requestedSeparators;
  std::string separatorOverride;
};

// A namespace that passes every call to another and notes the target class of each association
// lookup, so a test sees exactly which lookups a cell made.
class TLookupLoggingNamespace : public NORXNXA20::ICIMNamespace {
 public:
  explicit TLookupLoggingNamespace(NORXNXA20::PCIMNamespace logged) : inner(std::move(logged)) {}

  const std::string& GetName(NORXNXA20::TCIMContext context) const override { return inner->GetName(context); }
  std::vector<std::string> GetClassNames(NORXNXA20::TCIMContext context) const override {
    return inner->GetClassNames(context);
  }
  NORXNXA20::PCIMClass GetClass(const std::string& name, NORXNXA20::TCIMContext context) const override {
    return inner->GetClass(name, context);
  }
  std::vector<NORXNXA20::PCIMInstance> GetInstances(const std::string& className,
                                                    NORXNXA20::TCIMContext context) const override {
    return inner->GetInstances(className, context);
  }
  NORXNXA20::PCIMInstance GetInstance(const std::string& objectPath, NORXNXA20::TCIMContext context) const override {
    return inner->GetInstance(objectPath, context);
  }
  std::vector<NORXNXA20::PCIMInstance> GetAssociators(const std::string& objectPath,
                                                      const std::string& associationClass,
                                                      const std::string& resultClass,
                                                      NORXNXA20::TCIMContext context) const override {
    lookups.push_back(associationClass + " -> " + resultClass);
    return inner->GetAssociators(objectPath, associationClass, resultClass, context);
  }

  mutable std::vector<std::string> lookups;

 private:
  NORXNXA20::PCIMNamespace inner;
};

// Spaces shown as "." so that a failed comparison shows where a line is short or long.
inline std::string VisibleLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    for (char c : line) text += c == ' ' ? '.' : c;
    text += "\n";
  }
  return text;
}

inline testing::AssertionResult SameLines(const std::vector<std::string>& actual,
                                          const std::vector<std::string>& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "written:\n" << VisibleLines(actual) << "expected:\n" << VisibleLines(expected);
}

// A text cut into lines at its line feeds, without them.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The context of a report whose file is base + ".txt".
inline NORXNXA20::TCIMContext ReportContext(const std::string& base) {
  NORXNXA20::TCIMContext context;
  context["filename"] = NORXNXA20::TCIMValue(base);
  return context;
}

// A writer with its report file open on a namespace, and the file read back as lines.
class TNamespaceCellTest : public testing::Test {
 protected:
  typedef TWriter::TReportProperty TReportProperty;

  void Open(NORXNXA20::PCIMNamespace cimNamespace) {
    writerNamespace = cimNamespace;
    writer.BeginReport(std::move(cimNamespace), ReportContext(directory / "report"), "");
  }

  // Opens the report on a namespace that logs its association lookups.
  boost::shared_ptr<TLookupLoggingNamespace> OpenLogged(NORXNXA20::PCIMNamespace cimNamespace) {
    boost::shared_ptr<TLookupLoggingNamespace> logged = boost::make_shared<TLookupLoggingNamespace>(cimNamespace);
    Open(logged);
    return logged;
  }

  // The writer's publication cannot fail here; a throwing destructor would end the test program.
  ~TNamespaceCellTest() noexcept override {}

  // What the writer has produced, its unfinished line included.
  std::string Text() { return TTextWriterTestAccess::ProducedText(writer); }

  // The file's lines, without their line ends.
  std::vector<std::string> Lines() { return SplitLines(Text()); }

  static TReportProperty Column(const std::string& name, const std::string& percent) {
    TReportProperty property;
    property.propertyName = name;
    property.columnWidth = percent;
    property.separator = TReportProperty::SeparatorComma;
    property.flag = false;
    return property;
  }

  static TReportProperty AssociationColumn(const std::string& name, const std::string& percent,
                                           const std::string& associationClass, const std::string& target,
                                           const std::string& secondaryTarget = "") {
    TReportProperty property = Column(name, percent);
    property.associationClass = associationClass;
    property.associationTarget = target;
    property.secondaryAssociationTarget = secondaryTarget;
    return property;
  }

  NORXNXA20::PCIMInstance Instance(const std::string& path) const {
    return writerNamespace->GetInstance(path, NORXNXA20::TCIMContext());
  }

  TTempDir directory;
  TCellTestWriter writer;
  NORXNXA20::PCIMNamespace writerNamespace;
};

// Disks, their partitions and a file system, all linked to their disk by CIM_DeviceLink:
// sda has the partitions sda1 and sda2, sdb only the file system fs-b, sdc nothing.
struct TDiskNamespace {
  TDiskNamespace() {
    using NORXNXA20::TCIMValue;
    typedef TCIMValue::TType TType;
    NORXNXA20::TNamespaceBuilder builder;
    builder.DefineClass("CIM_ManagedElement").Key("DeviceID", TType::String);
    builder.DefineClass("CIM_DiskDrive", "CIM_ManagedElement")
        .Qualifier("DisplayName", TCIMValue("Disk drives"))
        .Property("Model", TType::String)
        .DisplayName("Disk model")
        .Property("Vendor", TType::String)
        .Property("Aliases", TType::String, true);
    builder.DefineClass("CIM_DiskPartition", "CIM_ManagedElement").Property("Name", TType::String);
    builder.DefineClass("CIM_FileSystem", "CIM_ManagedElement").Property("Name", TType::String);
    builder.DefineAssociation("CIM_DeviceLink")
        .Reference("Owner", "CIM_ManagedElement")
        .Reference("Part", "CIM_ManagedElement");
    const std::vector<TCIMValue> aliases = {TCIMValue("a1"), TCIMValue("a2"), TCIMValue("a3")};
    sda = builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sda")},
                                                {"Model", TCIMValue("Disk A")},
                                                {"Aliases", TCIMValue::Array(TType::String, aliases)}});
    sdb = builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sdb")}, {"Model", TCIMValue("Disk B")}});
    sdc = builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sdc")}});
    const std::string sda1 =
        builder.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue("sda1")}, {"Name", TCIMValue("part-1")}});
    const std::string sda2 =
        builder.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue("sda2")}, {"Name", TCIMValue("part-2")}});
    const std::string fsb =
        builder.AddInstance("CIM_FileSystem", {{"DeviceID", TCIMValue("fsb")}, {"Name", TCIMValue("fs-b")}});
    builder.Associate("CIM_DeviceLink", sda, sda1);
    builder.Associate("CIM_DeviceLink", sda, sda2);
    builder.Associate("CIM_DeviceLink", sdb, fsb);
    cimNamespace = builder.Build();
  }

  NORXNXA20::PCIMNamespace cimNamespace;
  std::string sda;
  std::string sdb;
  std::string sdc;
};
