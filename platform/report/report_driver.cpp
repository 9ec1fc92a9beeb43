// TReport: the report driver, which walks a namespace and drives a writer through the report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "host/root_object.h"
#include "host/status.h"
#include "platform/report/report_definition.h"
#include "platform/report/fleet_machines.h"
#include "platform/report/report_driver_fleet.h"
#include "platform/report/report_driver_grid.h"
#include "platform/report/report_driver_sections.h"
#include "platform/report/report_run.h"
#include "report/report.h"
#include "report/report_parameters.h"
#include "writer/writer.h"

namespace NReportDriver {

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

const char* const SummaryTitle = "Summary";

class TReportDriver {
 public:
  TReportDriver(TWriter& reportWriter, const TReportRun& reportRun)
      : writer(reportWriter), run(reportRun), cimNamespace(reportRun.cimNamespace) {}

  void Write(TCIMContext context) {
    writer.BeginReport(cimNamespace, std::move(context), run.definition.Title());
    WriteSections(run.definition.Title());
  }

  // Everything after BeginReport, the title section under the heading.
  void WriteSections(const std::string& heading) {
    FindReportedClasses();
    WriteTitleSection(heading);
    for (const TReportedClass& entry : reported) {
      if (entry.ownSection) {
        WriteClassSection(entry);
      }
    }
    WriteSummary();
  }

 private:
  // The classes that have instances: the definition's in its order, then the others in the
  // order of the namespace.
  void FindReportedClasses() {
    const std::vector<std::string> names = cimNamespace->GetClassNames(TCIMContext());
    for (const TClassDefinition& definition : run.definition.Classes()) {
      for (const std::string& name : names) {
        if (name == definition.className) {
          AddReported(name, &definition);
          break;
        }
      }
    }
    for (const std::string& name : names) {
      if (run.definition.Find(name) == nullptr) {
        AddReported(name, nullptr);
      }
    }
    for (TReportedClass& entry : reported) {
      const TReportedClass* host = HostOf(entry);
      if (host != nullptr) {
        entry.sectionTitle = host->sectionTitle;
        entry.ownSection = false;
      }
    }
  }

  void AddReported(const std::string& name, const TClassDefinition* definition) {
    std::vector<PCIMInstance> instances = cimNamespace->GetInstances(name, TCIMContext());
    if (instances.empty()) {
      return;
    }
    TReportedClass entry;
    entry.className = name;
    entry.definition = definition;
    entry.instances = std::move(instances);
    entry.sectionTitle = definition != nullptr ? definition->title : ClassTitle(name);
    entry.ownSection = definition == nullptr || definition->presentation != TPresentation::Association;
    reported.push_back(std::move(entry));
  }

  // The reported class in whose section entry's table stands, if that class has instances.
  const TReportedClass* HostOf(const TReportedClass& entry) const {
    if (entry.definition == nullptr || entry.definition->presentation != TPresentation::Columns ||
        entry.definition->hostClass.empty()) {
      return nullptr;
    }
    return Find(entry.definition->hostClass);
  }

  const TReportedClass* Find(const std::string& className) const {
    for (const TReportedClass& entry : reported) {
      if (entry.className == className) {
        return &entry;
      }
    }
    return nullptr;
  }

  // A class the definition does not name is headed by its "DisplayName" qualifier, else its name.
  std::string ClassTitle(const std::string& className) const {
    const PCIMClass cimClass = cimNamespace->GetClass(className, TCIMContext());
    const TCIMValue displayName = cimClass->GetQualifier("DisplayName", TCIMContext());
    const std::string text = displayName.IsNull() ? std::string() : displayName.ToString();
    return text.empty() ? className : text;
  }

  void WriteTitleSection(const std::string& heading) {
    writer.WriteSectionHeading(heading, 0, 0);
    if (!WriteSystemSummary()) {
      WriteFacts();
    }
  }

  // The summary rows whose instance and property exist, as a name/value table; false when
  // there is none.
  bool WriteSystemSummary() {
    std::vector<std::pair<const TReportedClass*, const TSummaryRow*>> rows;
    for (const TSummaryRow& row : run.definition.Summary()) {
      const TReportedClass* entry = Find(row.className);
      if (entry != nullptr && entry->instances.front()->HasProperty(row.property, TCIMContext())) {
        rows.emplace_back(entry, &row);
      }
    }
    if (rows.empty()) {
      return false;
    }
    writer.BeginNameValueTable(FullWidth, NameColumnWidth, 0);
    for (const auto& [entry, row] : rows) {
      TReportProperty property;
      property.propertyName = row->property;
      property.columnWidth = NameColumnWidth;
      property.label = row->label;
      const PCIMInstance& instance = entry->instances.front();
      const bool rowFlag = false;
      writer.BeginTableRow(rowFlag);
      writer.WriteTableHeaderCell(instance->GetClass(TCIMContext()), property);
      writer.WriteInstanceCell(instance, property);
      writer.EndTableRow();
    }
    writer.EndTable();
    return true;
  }

  void WriteFacts() {
    std::size_t instanceCount = 0;
    for (const TReportedClass& entry : reported) {
      instanceCount += entry.instances.size();
    }
    TGrid facts(FactColumns);
    facts.AddRow({"Namespace", cimNamespace->GetName(TCIMContext())});
    facts.AddRow({"Classes", std::to_string(reported.size())});
    facts.AddRow({"Instances", std::to_string(instanceCount)});
    facts.Write(writer);
  }

  void WriteClassSection(const TReportedClass& entry) {
    writer.WriteSectionHeading(entry.sectionTitle, 0, 0);
    const TPresentation presentation =
        entry.definition != nullptr ? entry.definition->presentation : TPresentation::NameValue;
    switch (presentation) {
      case TPresentation::Columns:
        WriteColumnSection(writer, entry, GuestsOf(entry));
        break;
      case TPresentation::Sensors:
        WriteSensorTable(writer, cimNamespace, entry);
        break;
      case TPresentation::Collection:
        WriteNameValueTables(writer, entry, true);
        break;
      case TPresentation::NameValue:
      case TPresentation::Association:
        WriteNameValueTables(writer, entry, false);
        break;
    }
  }

  // The reported classes whose tables stand in entry's section.
  std::vector<const TReportedClass*> GuestsOf(const TReportedClass& entry) const {
    std::vector<const TReportedClass*> guests;
    for (const TReportedClass& other : reported) {
      if (HostOf(other) == &entry) {
        guests.push_back(&other);
      }
    }
    return guests;
  }

  // Every reported class with the section that shows it and its number of instances.
  void WriteSummary() {
    writer.WriteSectionHeading(SummaryTitle, 0, 0);
    TGrid grid(SummaryColumns);
    grid.AddRow({"Class", "Section", "Instances"});
    std::size_t total = 0;
    for (const TReportedClass& entry : reported) {
      grid.AddRow({entry.className, entry.sectionTitle, std::to_string(entry.instances.size())});
      total += entry.instances.size();
    }
    grid.AddRow({"Total", "", std::to_string(total)});
    grid.Write(writer);
  }

  TWriter& writer;
  const TReportRun& run;
  PCIMNamespace cimNamespace;
  std::vector<TReportedClass> reported;
};

}  // namespace

void WriteMachineSections(TWriter& writer, const TReportRun& machineRun, const std::string& heading) {
  TReportDriver(writer, machineRun).WriteSections(heading);
}

}  // namespace NReportDriver

TReport::TReport(NORXNXA20::PCIMNamespace cimNamespace, NORXNXA20::TCIMContext context, std::string rootPath)
    : handle(boost::make_shared<TReportRun>(std::move(cimNamespace), std::move(context), std::move(rootPath),
                                            TReportDefinition::BuiltIn())),
      flag(false) {}

void TReport::Write(TWriter* writer, NORXNXA20::TCIMContext context) {
  if (writer == nullptr) {
    NORXNXA20::TRootObject::GetCoreLogger()->LogMessage(0, "Report: no writer given");
    throw NORXNXA20::TNXAException(NORXNXA20::TNXAStatusCode(NORXNXA20::NStatus::InvalidArgument));
  }
  // A namespace of several machines is a fleet: a summary, then each machine's sections.
  const std::vector<NReportDriver::TFleetMachine> machines = NReportDriver::FindFleetMachines(handle->cimNamespace);
  if (!machines.empty()) {
    NReportDriver::WriteFleetReport(*writer, *handle, std::move(context), machines);
    return;
  }
  NReportDriver::TReportDriver driver(*writer, *handle);
  driver.Write(std::move(context));
}
