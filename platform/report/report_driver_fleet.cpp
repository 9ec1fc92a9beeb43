// The report of a fleet: a summary of every machine, then each machine's own sections.
#include "platform/report/report_driver_fleet.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include <boost/make_shared.hpp>

#include "inventory_report/cim_datetime_text.h"
#include "text_rules/control_escape.h"
#include "inventory_report/fleet_machine_source.h"
#include "inventory_report/fleet_record_names.h"
#include "platform/report/attention.h"
#include "platform/report/counted_disks.h"
#include "platform/report/machine_glance.h"
#include "platform/report/report_driver_grid.h"
#include "platform/report/report_driver_sections.h"
#include "inventory_report/value_units.h"

namespace NReportDriver {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// The namespace the writer reads through, for its generic tables and associations: the whole
// fleet, or while a machine's sections are written that machine's view alone.
class TSelectedNamespace final : public NORXNXA20::ICIMNamespace {
 public:
  explicit TSelectedNamespace(PCIMNamespace fleet) : selected(std::move(fleet)) {}

  void Select(PCIMNamespace cimNamespace) { selected = std::move(cimNamespace); }

  const std::string& GetName(TCIMContext context) const override { return selected->GetName(std::move(context)); }
  std::vector<std::string> GetClassNames(TCIMContext context) const override {
    return selected->GetClassNames(std::move(context));
  }
  NORXNXA20::PCIMClass GetClass(const std::string& className, TCIMContext context) const override {
    return selected->GetClass(className, std::move(context));
  }
  std::vector<PCIMInstance> GetInstances(const std::string& className, TCIMContext context) const override {
    return selected->GetInstances(className, std::move(context));
  }
  PCIMInstance GetInstance(const std::string& objectPath, TCIMContext context) const override {
    return selected->GetInstance(objectPath, std::move(context));
  }
  std::vector<PCIMInstance> GetAssociators(const std::string& objectPath, const std::string& associationClass,
                                           const std::string& resultClass, TCIMContext context) const override {
    return selected->GetAssociators(objectPath, associationClass, resultClass, std::move(context));
  }

 private:
  PCIMNamespace selected;
};

const std::vector<std::string> FleetColumns = {"Machine", "Model", "Virtualisation", "CPUs/cores", "Memory",
                                               "Storage", "Operating system", "Kernel", "Collected"};
const char* const MachineHeadingPrefix = "Machine ";
// The column that appears when a machine was not collected or came from another version.
const char* const NoteColumn = "Note";
// How many of a machine's differences from this version its note names.
constexpr std::size_t NotedDifferences = 3;
using NFleetRecords::HypervisorFlag;

std::vector<PCIMInstance> Instances(const PCIMNamespace& view, const std::string& className) {
  return view->GetInstances(className, TCIMContext());
}

// The property of the class's first instance as the report shows it; empty when there is none.
std::string FirstText(const PCIMNamespace& view, const std::string& className, const std::string& property) {
  const std::vector<PCIMInstance> instances = Instances(view, className);
  return instances.empty() ? std::string() : ShownText(instances.front(), property, ",");
}

// When the machine's data was collected, in UTC; empty when no collection says.
std::string CollectionTime(const PCIMNamespace& view) {
  const std::vector<PCIMInstance> collections = Instances(view, "CIM_DataCollection");
  if (collections.empty()) return std::string();
  const TCIMValue value = collections.front()->GetPropertyValue("DateTimeOfCollection", TCIMContext());
  if (value.IsNull() || value.IsArray()) return std::string();
  const std::optional<std::string> shown = NDateTimeText::FormatCimDateTime(value.ToString());
  return shown ? *shown : ShownText(collections.front(), "DateTimeOfCollection", ",");
}

std::uint64_t Unsigned(const TCIMValue& value) {
  return value.GetType() == TCIMValue::TType::UnsignedInteger && !value.IsArray() ? value.GetUnsigned() : 0;
}

std::uint64_t Sum(const PCIMNamespace& view, const std::string& className, const std::string& property) {
  std::uint64_t sum = 0;
  for (const PCIMInstance& instance : Instances(view, className)) {
    sum += Unsigned(instance->GetPropertyValue(property, TCIMContext()));
  }
  return sum;
}

std::string JoinNonEmpty(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  return first + " " + second;
}

// What one machine's row says, and the figures the fleet adds up.
struct TMachineFacts {
  std::string name;
  std::string model;
  std::string virtualisation;
  bool virtualMachine = false;
  std::uint64_t processors = 0;
  std::uint64_t cores = 0;
  std::uint64_t memory = 0;
  std::uint64_t storage = 0;
  std::string operatingSystem;
  std::string kernel;
  std::string collected;
  std::string note;  // not collected, and why; or of another version, and how it differs
  bool uncollected = false;
};

// True when a processor lists the flag, false when processors list flags without it, nothing
// when no processor lists its flags.
std::optional<bool> HypervisorFlagged(const PCIMNamespace& view) {
  std::optional<bool> flagged;
  for (const PCIMInstance& processor : Instances(view, "CIM_Processor")) {
    const TCIMValue flags = processor->GetPropertyValue(NFleetRecords::ProcessorFlags, TCIMContext());
    if (!flags.IsArray()) continue;
    flagged = false;
    for (const TCIMValue& flag : flags.GetElements()) {
      if (flag.ToString() == HypervisorFlag) return true;
    }
  }
  return flagged;
}

// The hypervisor and the container engine the system names ("KVM", "KVM, Docker"), "none" when
// it tells of neither; for a namespace whose system says nothing of them, the processors' flag.
void ReadVirtualisation(const PCIMNamespace& view, TMachineFacts& facts) {
  const std::string hypervisor = FirstText(view, "CIM_ComputerSystem", "Hypervisor");
  const std::string container = FirstText(view, "CIM_ComputerSystem", "ContainerEngine");
  facts.virtualMachine = !hypervisor.empty();
  facts.virtualisation = hypervisor.empty() || container.empty() ? hypervisor + container : hypervisor + ", " + container;
  if (!facts.virtualisation.empty()) return;
  const NORXNXA20::PCIMClass system = view->GetClass("CIM_ComputerSystem", TCIMContext());
  if (system && system->GetPropertyDecl("Hypervisor", TCIMContext())) {
    facts.virtualisation = "none";
    return;
  }
  const std::optional<bool> flagged = HypervisorFlagged(view);
  facts.virtualMachine = flagged.value_or(false);
  facts.virtualisation = flagged ? (*flagged ? "virtual machine" : "none") : "";
}

// True for a machine that stands in for one that could not be collected.
bool IsUncollected(const PCIMNamespace& view) {
  return view->GetClass(NFleetRecords::FailureClass, TCIMContext()) &&
         !Instances(view, NFleetRecords::FailureClass).empty();
}

// "not collected: unreachable: ...", or "another version: CIM_DiskDrive: no WWN; ... (and 4 more)";
// empty for a machine collected by this version.
std::string Note(const PCIMNamespace& view, const TCIMValue& differences) {
  if (IsUncollected(view)) {
    const std::string reason = FirstText(view, NFleetRecords::FailureClass, NFleetRecords::FailureReason);
    return "not collected" + (reason.empty() ? std::string() : ": " + reason);
  }
  if (!differences.IsArray() || differences.GetElements().empty()) return std::string();
  std::string note = "another version: ";
  const std::vector<TCIMValue>& texts = differences.GetElements();
  for (std::size_t i = 0; i < texts.size() && i < NotedDifferences; ++i) {
    note += (i == 0 ? "" : "; ") + NControlEscape::EscapeControls(texts[i].ToString());
  }
  if (texts.size() > NotedDifferences) note += " (and " + std::to_string(texts.size() - NotedDifferences) + " more)";
  return note;
}

// How each machine of another version differs, by machine: the merge gives its system the texts,
// which a machine's own view does not show.
std::map<std::string, TCIMValue> VersionDifferences(const PCIMNamespace& fleet) {
  std::map<std::string, TCIMValue> differences;
  const NORXNXA20::PCIMClass system = fleet->GetClass("CIM_ComputerSystem", TCIMContext());
  if (!system || !system->GetPropertyDecl(NFleetRecords::SchemaDifferences, TCIMContext())) return differences;
  for (const PCIMInstance& instance : Instances(fleet, "CIM_ComputerSystem")) {
    const TCIMValue texts = instance->GetPropertyValue(NFleetRecords::SchemaDifferences, TCIMContext());
    if (!texts.IsNull()) differences.emplace(instance->GetPropertyValue("Name", TCIMContext()).ToString(), texts);
  }
  return differences;
}

TMachineFacts ReadFacts(const TFleetMachine& machine, const std::map<std::string, TCIMValue>& versions) {
  const PCIMNamespace& view = machine.view;
  TMachineFacts facts;
  facts.name = machine.name;
  facts.model = JoinNonEmpty(FirstText(view, "CIM_ComputerSystem", "Manufacturer"),
                             FirstText(view, "CIM_ComputerSystem", "Model"));
  ReadVirtualisation(view, facts);
  facts.processors = Instances(view, "CIM_Processor").size();
  facts.cores = Sum(view, "CIM_Processor", "NumberOfCores");
  // Memory and storage as the machine's glance counts them, so that the two agree.
  facts.memory = NMachineGlance::MemoryBytes(view);
  for (const PCIMInstance& disk : NCountedDisks::CountedDisks(view)) {
    facts.storage += Unsigned(disk->GetPropertyValue("Size", TCIMContext()));
  }
  facts.operatingSystem = FirstText(view, "CIM_OperatingSystem", "Name");
  facts.kernel = FirstText(view, "CIM_OperatingSystem", "KernelRelease");
  facts.collected = CollectionTime(view);
  const auto differences = versions.find(machine.name);
  facts.note = Note(view, differences == versions.end() ? TCIMValue() : differences->second);
  facts.uncollected = IsUncollected(view);
  return facts;
}

std::string Figure(std::uint64_t value) { return std::to_string(value); }
std::string Bytes(std::uint64_t value) { return NValueUnits::FormatBytes(value); }
// Disks in their makers' units, as the glance shows them.
std::string DiskBytes(std::uint64_t value) { return NValueUnits::FormatDecimalBytes(value); }

void WriteMachineTable(TWriter& writer, const std::vector<TMachineFacts>& fleet) {
  bool noted = false;
  for (const TMachineFacts& facts : fleet) noted = noted || !facts.note.empty();
  std::vector<std::string> columns = FleetColumns;
  if (noted) columns.push_back(NoteColumn);
  TGrid grid(columns.size());
  grid.LeadFurtherGridsWithTheFirstColumn();  // the machine's name
  grid.AddTextRow(columns);
  for (const TMachineFacts& facts : fleet) {
    // Of a machine not collected nothing is known but its name.
    std::vector<std::string> row(FleetColumns.size());
    // The name comes from the namespace; the other texts are shown values already.
    row.front() = NControlEscape::EscapeControls(facts.name);
    if (!facts.uncollected) {
      row = {row.front(), facts.model, facts.virtualisation, Figure(facts.processors) + " / " + Figure(facts.cores),
             Bytes(facts.memory), DiskBytes(facts.storage), facts.operatingSystem, facts.kernel, facts.collected};
    }
    if (noted) row.push_back(facts.note);
    grid.AddTextRow(row);
  }
  grid.Write(writer);
}

// What needs a person, machine by machine: each machine's own Attention table, its name on every
// row so that a long list still says whose it is; nothing to tell, no table.
void WriteFleetAttention(TWriter& writer, const TReportDefinition& definition,
                         const std::vector<TFleetMachine>& machines) {
  TGrid grid(3);
  grid.LeadFurtherGridsWithTheFirstColumn();
  grid.AddTextRow({"Machine", "Attention", "What"});
  bool found = false;
  for (const TFleetMachine& machine : machines) {
    for (const NAttention::TFinding& finding : NAttention::Find(machine.view)) {
      grid.AddTextRow(
          {NControlEscape::EscapeControls(machine.name), NAttention::Subject(definition, finding), finding.text});
      found = true;
    }
  }
  if (found) grid.Write(writer);
}

// Fleet-wide counts: machines, processors, memory and storage added up, machines per system.
void WriteFleetCounts(TWriter& writer, const std::vector<TMachineFacts>& fleet) {
  TMachineFacts total;
  std::size_t virtualMachines = 0;
  std::size_t uncollected = 0;
  std::map<std::string, std::size_t> systems;
  for (const TMachineFacts& facts : fleet) {
    if (facts.uncollected) {
      ++uncollected;
      continue;
    }
    total.processors += facts.processors;
    total.cores += facts.cores;
    total.memory += facts.memory;
    total.storage += facts.storage;
    virtualMachines += facts.virtualMachine ? 1 : 0;
    ++systems[facts.operatingSystem.empty() ? "unknown" : facts.operatingSystem];
  }
  TGrid counts(2);
  counts.AddTextRow({"Fleet", "Total"});
  counts.AddTextRow({"Machines", Figure(fleet.size())});
  if (uncollected > 0) counts.AddTextRow({"Not collected", Figure(uncollected)});
  counts.AddTextRow({"Virtual machines", Figure(virtualMachines)});
  counts.AddTextRow({"Processors", Figure(total.processors)});
  counts.AddTextRow({"Cores", Figure(total.cores)});
  counts.AddTextRow({"Memory", Bytes(total.memory)});
  counts.AddTextRow({"Storage", DiskBytes(total.storage)});
  for (const auto& [system, count] : systems) {
    counts.AddTextRow({system, Figure(count) + (count == 1 ? " machine" : " machines")});
  }
  counts.Write(writer);
}

}  // namespace

void WriteFleetReport(TWriter& writer, const TReportRun& run, TCIMContext context,
                      const std::vector<TFleetMachine>& machines) {
  const boost::shared_ptr<TSelectedNamespace> selected = boost::make_shared<TSelectedNamespace>(run.cimNamespace);
  writer.BeginReport(selected, context, run.definition.Title());
  writer.WriteSectionHeading(run.definition.Title(), 0, 0);
  std::vector<TMachineFacts> fleet;
  fleet.reserve(machines.size());
  const std::map<std::string, TCIMValue> versions = VersionDifferences(run.cimNamespace);
  for (const TFleetMachine& machine : machines) fleet.push_back(ReadFacts(machine, versions));
  WriteMachineTable(writer, fleet);
  WriteFleetAttention(writer, run.definition, machines);
  WriteFleetCounts(writer, fleet);
  // A fleet read one machine at a time holds only the machines' summaries: each machine's
  // sections come from its whole namespace, read now and let go before the next is read.
  const auto* source = dynamic_cast<const IFleetMachineSource*>(run.cimNamespace.get());
  for (const TFleetMachine& machine : machines) {
    const PCIMNamespace view = source != nullptr ? source->LoadMachine(machine.name) : machine.view;
    const TReportRun machineRun(view, run.context, run.rootPath, run.definition);
    selected->Select(view);
    WriteMachineSections(writer, machineRun, MachineHeadingPrefix + NControlEscape::EscapeControls(machine.name));
    selected->Select(run.cimNamespace);
  }
}

}  // namespace NReportDriver
