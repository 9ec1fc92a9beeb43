// The report of a fleet: a summary of every machine, then each machine's own sections.
#include "platform/report/report_driver_fleet.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include <boost/make_shared.hpp>

#include "inventory_report/cim_datetime_text.h"
#include "text_rules/control_escape.h"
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
// The processor flag the kernel sets when it runs under a hypervisor.
const char* const HypervisorFlag = "hypervisor";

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
};

// True when a processor lists the flag, false when processors list flags without it, nothing
// when no processor lists its flags.
std::optional<bool> HypervisorFlagged(const PCIMNamespace& view) {
  std::optional<bool> flagged;
  for (const PCIMInstance& processor : Instances(view, "CIM_Processor")) {
    const TCIMValue flags = processor->GetPropertyValue("Flags", TCIMContext());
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

TMachineFacts ReadFacts(const TFleetMachine& machine) {
  const PCIMNamespace& view = machine.view;
  TMachineFacts facts;
  facts.name = machine.name;
  facts.model = JoinNonEmpty(FirstText(view, "CIM_ComputerSystem", "Manufacturer"),
                             FirstText(view, "CIM_ComputerSystem", "Model"));
  ReadVirtualisation(view, facts);
  facts.processors = Instances(view, "CIM_Processor").size();
  facts.cores = Sum(view, "CIM_Processor", "NumberOfCores");
  facts.memory = Sum(view, "CIM_Memory", "TotalBytes");
  facts.storage = Sum(view, "CIM_DiskDrive", "Size");
  facts.operatingSystem = FirstText(view, "CIM_OperatingSystem", "Name");
  facts.kernel = FirstText(view, "CIM_OperatingSystem", "KernelRelease");
  facts.collected = CollectionTime(view);
  return facts;
}

std::string Figure(std::uint64_t value) { return std::to_string(value); }
std::string Bytes(std::uint64_t value) { return NValueUnits::FormatBytes(value); }

void WriteMachineTable(TWriter& writer, const std::vector<TMachineFacts>& fleet) {
  TGrid grid(FleetColumns.size());
  grid.AddTextRow(FleetColumns);
  for (const TMachineFacts& facts : fleet) {
    // The name comes from the namespace; the other texts are shown values already.
    grid.AddTextRow({NControlEscape::EscapeControls(facts.name), facts.model, facts.virtualisation,
                     Figure(facts.processors) + " / " + Figure(facts.cores), Bytes(facts.memory), Bytes(facts.storage),
                     facts.operatingSystem, facts.kernel, facts.collected});
  }
  grid.Write(writer);
}

// Fleet-wide counts: machines, processors, memory and storage added up, machines per system.
void WriteFleetCounts(TWriter& writer, const std::vector<TMachineFacts>& fleet) {
  TMachineFacts total;
  std::size_t virtualMachines = 0;
  std::map<std::string, std::size_t> systems;
  for (const TMachineFacts& facts : fleet) {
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
  counts.AddTextRow({"Virtual machines", Figure(virtualMachines)});
  counts.AddTextRow({"Processors", Figure(total.processors)});
  counts.AddTextRow({"Cores", Figure(total.cores)});
  counts.AddTextRow({"Memory", Bytes(total.memory)});
  counts.AddTextRow({"Storage", Bytes(total.storage)});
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
  for (const TFleetMachine& machine : machines) fleet.push_back(ReadFacts(machine));
  WriteMachineTable(writer, fleet);
  WriteFleetCounts(writer, fleet);
  for (const TFleetMachine& machine : machines) {
    const TReportRun machineRun(machine.view, run.context, run.rootPath, run.definition);
    selected->Select(machine.view);
    WriteMachineSections(writer, machineRun, MachineHeadingPrefix + NControlEscape::EscapeControls(machine.name));
  }
  selected->Select(run.cimNamespace);
}

}  // namespace NReportDriver
