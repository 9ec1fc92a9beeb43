// TReport: the report driver, which walks a namespace and drives a writer through the report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "host/page_width.h"
#include "host/root_object.h"
#include "host/status.h"
#include "platform/report/attention.h"
#include "platform/report/change_report.h"
#include "text_rules/control_escape.h"
#include "platform/report/expected_cell.h"
#include "platform/report/page_width_scope.h"
#include "platform/report/property_text.h"
#include "inventory_report/report_definition.h"
#include "inventory_report/fleet_machines.h"
#include "platform/report/machine_glance.h"
#include "platform/report/report_driver_fleet.h"
#include "platform/report/report_driver_grid.h"
#include "platform/report/report_driver_sections.h"
#include "platform/report/report_run.h"
#include "platform/report/word_break.h"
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
const char* const OmissionClass = "CIM_InventoryOmission";
// The class whose section tells what the machine has none of, when no section of its own does.
const char* const CollectionClass = "CIM_DataCollection";
// The context entry that asks for block devices that hold nothing, too.
const char* const ShowAllKey = "all";
// The context entry that asks for the quick look only: the glance and what needs attention.
const char* const BriefKey = "brief";

// True when the context's entry is the boolean true.
bool IsSet(const TCIMContext& context, const char* key) {
  const auto found = context.find(key);
  return found != context.end() && found->second.GetType() == TCIMValue::TType::Boolean && !found->second.IsArray() &&
         found->second.GetBoolean();
}

std::string Text(const PCIMInstance& instance, const std::string& name) {
  const TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  return value.IsNull() ? std::string() : value.ToString();
}

std::string Counted(std::size_t count, const std::string& item, const std::string& items) {
  return std::to_string(count) + " " + (count == 1 ? item : items);
}

class TReportDriver {
 public:
  TReportDriver(TWriter& reportWriter, const TReportRun& reportRun)
      : writer(reportWriter), run(reportRun), cimNamespace(reportRun.cimNamespace) {}

  void Write(TCIMContext context) {
    showAll = IsSet(context, ShowAllKey);
    writer.BeginReport(cimNamespace, std::move(context), run.definition.Title());
    WriteSections(run.definition.Title());
  }

  // Everything after BeginReport, the title section under the heading.
  void WriteSections(const std::string& heading) {
    FindReportedClasses();
    WriteTitleSection(heading);
    if (IsSet(run.context, BriefKey)) return;
    for (const TReportedClass& entry : reported) {
      if (entry.ownSection) {
        WriteClassSection(entry);
      }
    }
    // What a reader seldom looks for and that takes many lines stands after everything else.
    for (const TReportedClass& entry : reported) {
      WriteTrailingSection(writer, entry);
    }
    WriteSummary();
  }

 private:
  // The classes that have instances: the definition's in its order, then the others in the
  // order of the namespace.
  void FindReportedClasses() {
    const std::vector<std::string> names = cimNamespace->GetClassNames(TCIMContext());
    FindOmissions(names);
    for (const TClassDefinition& definition : run.definition.Classes()) {
      bool found = false;
      for (const std::string& name : names) {
        if (name == definition.className) {
          found = AddReported(name, &definition);
          break;
        }
      }
      if (!found) AddMissing(definition);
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
    PlaceAbsences();
  }

  // Each class the machine has none of is told once, in one line: in its own section when it
  // has one, else in the section of its host, else in the data collection, else in a section
  // of its own that says only that.
  void PlaceAbsences() {
    std::vector<TReportedClass> alone;
    for (const TOmission& omission : omissions) {
      if (!IsAbsence(omission) || !omission.propertyName.empty()) continue;
      const TClassDefinition* definition = run.definition.Find(omission.className);
      if (TReportedClass* own = ShownWithInstances(omission.className)) {
        own->absenceNotes.push_back(AbsenceText("", omission));
        continue;
      }
      const std::string items =
          definition != nullptr && !definition->items.empty() ? definition->items : omission.className;
      const std::string text = AbsenceText(items, omission);
      TReportedClass* place = definition != nullptr && !definition->hostClass.empty() ? Shown(definition->hostClass) : nullptr;
      if (place == nullptr) place = Shown(CollectionClass);
      if (place != nullptr) {
        place->absenceNotes.push_back(text);
        continue;
      }
      TReportedClass entry;
      entry.className = omission.className;
      entry.definition = definition;
      entry.sectionTitle = NControlEscape::EscapeControls(
          definition != nullptr && !definition->title.empty() ? definition->title : omission.className);
      entry.ownSection = true;
      entry.absenceNotes.push_back(text);
      alone.push_back(std::move(entry));
    }
    for (TReportedClass& entry : alone) reported.push_back(std::move(entry));
  }

  // The section that shows the instances of the class, its own or its host's, if any.
  TReportedClass* ShownWithInstances(const std::string& className) {
    for (TReportedClass& entry : reported) {
      if (entry.className != className || entry.instances.empty()) continue;
      if (entry.ownSection) return &entry;
      const TReportedClass* host = HostOf(entry);
      return host != nullptr ? Shown(host->className) : nullptr;
    }
    return nullptr;
  }

  // The reported class of that name whose own section is written, if any.
  TReportedClass* Shown(const std::string& className) {
    for (TReportedClass& entry : reported) {
      if (entry.className == className && entry.ownSection && (!entry.instances.empty() || HidesAll(entry))) {
        return &entry;
      }
    }
    return nullptr;
  }

  // What the run could not read, from the collector's omission instances.
  void FindOmissions(const std::vector<std::string>& names) {
    if (std::find(names.begin(), names.end(), OmissionClass) == names.end()) return;
    for (const PCIMInstance& instance : cimNamespace->GetInstances(OmissionClass, TCIMContext())) {
      TOmission omission{Text(instance, "ClassName"), Text(instance, "PropertyName"), Text(instance, "Reason"), {}};
      const TCIMValue sources = instance->GetPropertyValue("Sources", TCIMContext());
      if (sources.IsArray()) {
        for (const TCIMValue& source : sources.GetElements()) omission.sources.push_back(source.ToString());
      }
      omissions.push_back(std::move(omission));
    }
  }

  // True when the class has instances to show.
  bool AddReported(const std::string& name, const TClassDefinition* definition) {
    if (definition != nullptr && definition->presentation == TPresentation::Omission) return false;
    std::vector<PCIMInstance> instances = cimNamespace->GetInstances(name, TCIMContext());
    if (name == "CIM_DiskDrive" && !showAll) {
      const std::size_t before = instances.size();
      instances.erase(std::remove_if(instances.begin(), instances.end(), NReportText::HoldsNothing), instances.end());
      hiddenDevices = before - instances.size();
      hidesEmpty = true;
    }
    // When every disk holds nothing, Storage stays all the same: it hosts the RAID devices and
    // volumes, and says how many devices it leaves out.
    if (instances.empty() && !(name == "CIM_DiskDrive" && hiddenDevices != 0)) {
      return false;
    }
    TReportedClass entry;
    entry.className = name;
    entry.definition = definition;
    entry.instances = std::move(instances);
    entry.sectionTitle = NControlEscape::EscapeControls(definition != nullptr ? definition->title : ClassTitle(name));
    entry.ownSection = definition == nullptr || definition->presentation != TPresentation::Association;
    entry.hidesEmpty = hidesEmpty && name == "CIM_DiskDrive";
    for (const TOmission& omission : omissions) {
      if (omission.className == name && !omission.propertyName.empty()) entry.omissions.push_back(omission);
    }
    reported.push_back(std::move(entry));
    return true;
  }

  // A class of the definition that the run could not read at all gets its section all the same,
  // with a note of what is missing.
  void AddMissing(const TClassDefinition& definition) {
    for (const TOmission& omission : omissions) {
      if (omission.className == definition.className && omission.propertyName.empty() && !IsAbsence(omission)) {
        TReportedClass entry;
        entry.className = definition.className;
        entry.definition = &definition;
        entry.sectionTitle = NControlEscape::EscapeControls(definition.title);
        entry.ownSection = true;
        entry.omissions.push_back(omission);
        reported.push_back(std::move(entry));
        return;
      }
    }
  }

  // The reported class in whose section entry's table stands, if that class has instances.
  const TReportedClass* HostOf(const TReportedClass& entry) const {
    if (entry.instances.empty() || entry.definition == nullptr || entry.definition->presentation != TPresentation::Columns ||
        entry.definition->hostClass.empty()) {
      return nullptr;
    }
    for (const TReportedClass& host : reported) {
      if (host.className == entry.definition->hostClass && (!host.instances.empty() || HidesAll(host))) return &host;
    }
    return nullptr;
  }

  // A class whose every instance is hidden as holding nothing (the disks of a machine whose
  // disks are all empty).
  bool HidesAll(const TReportedClass& entry) const {
    return entry.instances.empty() && entry.hidesEmpty && entry.className == "CIM_DiskDrive" && hiddenDevices != 0;
  }

  std::string HiddenDevicesText() const {
    return Counted(hiddenDevices, "block device that holds nothing", "block devices that hold nothing") +
           ", not shown (--all shows them)";
  }

  const TReportedClass* Find(const std::string& className) const {
    for (const TReportedClass& entry : reported) {
      if (entry.className == className && !entry.instances.empty()) {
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
    if (!WriteGlance()) {
      WriteFacts();
    }
    WriteAttention();
  }

  // What needs a person, right after the glance; nothing to tell, no table.
  void WriteAttention() {
    const std::vector<NAttention::TFinding> findings = NAttention::Find(cimNamespace);
    if (findings.empty()) return;
    TGrid attention(2);
    attention.AddTextRow({"Attention", "What"});
    for (const NAttention::TFinding& finding : findings) {
      attention.AddTextRow({NAttention::Subject(run.definition, finding), finding.text});
    }
    attention.Write(writer);
  }

  // The machine at a glance, a row per fact, the label column as wide as its labels; false when
  // the namespace has nothing for it.
  bool WriteGlance() {
    const std::vector<NMachineGlance::TRow> rows = NMachineGlance::Rows(cimNamespace);
    if (rows.empty()) return false;
    TGrid glance(2, TGrid::THeader::None);
    for (const NMachineGlance::TRow& row : rows) glance.AddRow({{row.label}, row.lines});
    glance.Write(writer);
    return true;
  }

  void WriteFacts() {
    std::size_t instanceCount = 0;
    for (const TReportedClass& entry : reported) {
      instanceCount += entry.instances.size();
    }
    TGrid facts(2);
    facts.AddTextRow({"Namespace", NControlEscape::EscapeControls(cimNamespace->GetName(TCIMContext()))});
    facts.AddTextRow({"Classes", std::to_string(reported.size())});
    facts.AddTextRow({"Instances", std::to_string(instanceCount)});
    facts.Write(writer);
  }

  void WriteClassSection(const TReportedClass& entry) {
    writer.WriteSectionHeading(entry.sectionTitle, 0, 0);
    WriteSectionBody(entry);
    WriteAbsenceNotes(writer, entry);
  }

  void WriteSectionBody(const TReportedClass& entry) {
    if (HidesAll(entry)) {
      // No disk table to stand under: the note says why, before the tables the section hosts.
      WriteNote(writer, HiddenDevicesText());
      const std::vector<const TReportedClass*> guests = GuestsOf(entry);
      if (!guests.empty()) WriteColumnSection(writer, entry, guests);
      return;
    }
    if (entry.instances.empty()) {
      for (const TOmission& omission : entry.omissions) {
        WriteNote(writer, OmissionText(entry.sectionTitle, true, omission.reason));
      }
      return;
    }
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
      case TPresentation::Omission:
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

  // Every section with what it shows, counted as a person counts it, and the class it comes from,
  // in the order the report shows them: a section, then the tables that stand in it. Links between
  // objects are no thing a person counts, so the association classes have no row.
  void WriteSummary() {
    writer.WriteSectionHeading(SummaryTitle, 0, 0);
    TGrid grid(3);
    grid.AddTextRow({"Section", "Shows", "Class"});
    std::size_t total = 0;
    for (const TReportedClass& entry : reported) {
      if (HostOf(entry) != nullptr || IsLinksOnly(entry)) continue;
      AddSummaryRows(grid, entry, total);
      for (const TReportedClass* guest : GuestsOf(entry)) {
        AddSummaryRows(grid, *guest, total);
      }
    }
    grid.AddTextRow({"Total", Counted(total, "instance", "instances"), ""});
    grid.Write(writer);
  }

  static bool IsLinksOnly(const TReportedClass& entry) {
    return entry.definition != nullptr && entry.definition->presentation == TPresentation::Association;
  }

  void AddSummaryRows(TGrid& grid, const TReportedClass& entry, std::size_t& total) const {
    if (HidesAll(entry)) {
      grid.AddTextRow({entry.sectionTitle, HiddenDevicesText(), entry.className});
      return;
    }
    if (entry.instances.empty()) {
      // A section of what could not be read, or of what the machine has none of.
      const std::string shows = entry.omissions.empty()
                                    ? entry.absenceNotes.front()
                                    : NControlEscape::EscapeControls(OmissionText("", true, entry.omissions.front().reason));
      grid.AddTextRow({entry.sectionTitle, shows, NControlEscape::EscapeControls(entry.className)});
      return;
    }
    // The title is shown already; the class name comes from the namespace.
    grid.AddTextRow({entry.sectionTitle, CountText(entry), NControlEscape::EscapeControls(entry.className)});
    total += entry.instances.size();
    if (entry.className == "CIM_DiskDrive" && hiddenDevices != 0) {
      grid.AddTextRow({entry.sectionTitle, HiddenDevicesText(), NControlEscape::EscapeControls(entry.className)});
    }
  }

  std::string CountText(const TReportedClass& entry) const {
    const std::size_t count = entry.instances.size();
    if (entry.definition != nullptr && !entry.definition->item.empty()) {
      return Counted(count, entry.definition->item, entry.definition->items);
    }
    return Counted(count, "instance", "instances");
  }

  TWriter& writer;
  const TReportRun& run;
  PCIMNamespace cimNamespace;
  std::vector<TReportedClass> reported;
  std::vector<TOmission> omissions;
  bool showAll = false;
  bool hidesEmpty = false;
  std::size_t hiddenDevices = 0;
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
  // The cells are broken and sized for the writer's page; a width the writer refuses fails its
  // BeginReport before any cell.
  const NPageWidthScope::TScope page(*writer, NPageWidth::FromContext(context).value_or(NPageWidth::kDefault));
  // The records of two compared inventories have a report of their own.
  if (NReportDriver::IsChangeNamespace(handle->cimNamespace)) {
    NReportDriver::WriteChangeReport(*writer, *handle, std::move(context));
    return;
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
