// The fleet of a report read one machine at a time: the table from each machine's summary, then
// each machine's sections from its namespace read again.
#include "namespace_model/streamed_fleet.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include <boost/make_shared.hpp>

#include "inventory_report/attention_condition.h"
#include "inventory_report/change_record_names.h"
#include "inventory_report/fleet_machine_source.h"
#include "inventory_report/fleet_machines.h"
#include "inventory_report/fleet_record_names.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_merge.h"

namespace NCimreport {

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::PCIMProperty;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

const NFleetRecords::TSummaryClass* SummaryClass(const std::string& className) {
  for (const NFleetRecords::TSummaryClass& summarised : NFleetRecords::SummaryClasses) {
    if (className == summarised.className) return &summarised;
  }
  return nullptr;
}

// Of a processor's flags, the one that tells a virtual machine, if it is there.
TCIMValue HypervisorFlagOnly(const TCIMValue& flags) {
  std::vector<TCIMValue> kept;
  for (const TCIMValue& flag : flags.GetElements()) {
    if (flag.ToString() == NFleetRecords::HypervisorFlag) {
      kept.push_back(flag);
      break;
    }
  }
  return TCIMValue::Array(flags.GetType(), kept);
}

// What the fleet table reads of a machine (NFleetRecords::SummaryClasses), and whatever needs a
// person: each instance a condition holds for, and the members it names, whole.
class TSummaryFilter final : public TValueFilter {
 public:
  bool KeepsClass(const std::string& className) const override { return SummaryClass(className) != nullptr; }

  std::vector<PCIMInstance> WholeInstances(const PCIMNamespace& source, const std::string& className) const override {
    const PCIMClass cimClass = source->GetClass(className, TCIMContext());
    const std::vector<NAttentionCondition::TPropertyCondition> conditions =
        cimClass ? NAttentionCondition::ClassConditions(cimClass) : std::vector<NAttentionCondition::TPropertyCondition>();
    if (conditions.empty()) return {};
    const std::vector<PCIMInstance> instances = source->GetInstances(className, TCIMContext());
    std::vector<PCIMInstance> kept;
    std::vector<std::string> members;  // named by a group whose condition holds for them
    for (const PCIMInstance& instance : instances) {
      bool holds = false;
      for (const NAttentionCondition::TPropertyCondition& condition : conditions) {
        const auto membersCondition = NAttentionCondition::ParseMembers(condition.condition);
        if (!membersCondition) {
          holds = holds || NAttentionCondition::Holds(source, instance, condition.property, condition.condition);
          continue;
        }
        // A members' condition holds when it holds for some member, which is kept too.
        std::vector<std::string> meeting =
            NAttentionCondition::MembersFor(source, instance, condition.property, *membersCondition);
        holds = holds || !meeting.empty();
        members.insert(members.end(), std::make_move_iterator(meeting.begin()), std::make_move_iterator(meeting.end()));
      }
      if (holds) kept.push_back(instance);
    }
    for (const PCIMInstance& instance : instances) {
      const bool named = std::any_of(members.begin(), members.end(), [&instance](const std::string& member) {
        return NAttentionCondition::IsNamed(instance, member);
      });
      if (named && std::find(kept.begin(), kept.end(), instance) == kept.end()) kept.push_back(instance);
    }
    return kept;
  }

  bool Keeps(const std::string& className, const PCIMProperty& property, TCIMValue& value) const override {
    const NFleetRecords::TSummaryClass* summarised = SummaryClass(className);
    if (summarised == nullptr) return false;
    const std::string& name = property->GetName(TCIMContext());
    for (const char* kept : summarised->properties) {
      if (kept == nullptr || name != kept) continue;
      if (name == NFleetRecords::ProcessorFlags && value.IsArray()) value = HypervisorFlagOnly(value);
      return true;
    }
    const NORXNXA20::PCIMPropertyDecl declaration = property->GetDeclaration(TCIMContext());
    return declaration && declaration->IsKey(TCIMContext());
  }
};

// The summaries, as the namespace the report reads, and each machine read again on demand. The
// report asks for the machines in the order of their names: while one is written, the file of the
// next is read on a thread of its own, and what that reading throws is thrown when it is asked for.
class TStreamedFleet final : public NORXNXA20::ICIMNamespace, public NReportDriver::IFleetMachineSource {
 public:
  TStreamedFleet(std::shared_ptr<const TMergePlan> mergePlan, PCIMNamespace summaries, TNamespaceReader namespaceReader,
                 std::vector<std::string> ownMachineNames)
      : plan(std::move(mergePlan)),
        summary(std::move(summaries)),
        reader(std::move(namespaceReader)),
        ownNames(std::move(ownMachineNames)),
        tableOrder(NReportDriver::FleetMachineNames(summary)) {
    for (std::size_t i = 0; i < plan->SourceCount(); ++i) sourceOf.emplace(plan->MachineName(i), i);
  }

  const std::string& GetName(TCIMContext context) const override { return summary->GetName(std::move(context)); }
  std::vector<std::string> GetClassNames(TCIMContext context) const override {
    return summary->GetClassNames(std::move(context));
  }
  PCIMClass GetClass(const std::string& className, TCIMContext context) const override {
    return summary->GetClass(className, std::move(context));
  }
  std::vector<PCIMInstance> GetInstances(const std::string& className, TCIMContext context) const override {
    return summary->GetInstances(className, std::move(context));
  }
  PCIMInstance GetInstance(const std::string& objectPath, TCIMContext context) const override {
    return summary->GetInstance(objectPath, std::move(context));
  }
  std::vector<PCIMInstance> GetAssociators(const std::string& objectPath, const std::string& associationClass,
                                           const std::string& resultClass, TCIMContext context) const override {
    return summary->GetAssociators(objectPath, associationClass, resultClass, std::move(context));
  }

  PCIMNamespace LoadMachine(const std::string& machine) const override {
    const auto found = sourceOf.find(machine);
    if (found == sourceOf.end()) throw TNamespaceFileError("no machine '" + machine + "' in the fleet");
    const std::size_t index = found->second;
    TNamespaceSource source{plan->FileName(index), Read(index)};
    // A file replaced since it was first read is not the machine the table shows.
    if (MachineNameOf(source) != ownNames[index]) {
      throw TNamespaceFileError(source.fileName + ": changed while the fleet report was written");
    }
    PCIMNamespace merged = plan->Merge({{index, std::move(source)}});
    // The file read is let go before the next is read: one namespace read is held at a time.
    ReadAhead(machine);
    return merged;
  }

 private:
  // The namespace of the file of the source index-th: read ahead, or read now.
  PCIMNamespace Read(std::size_t index) const {
    if (ahead.valid()) {
      const bool wanted = aheadIndex == index;
      std::future<PCIMNamespace> next = std::move(ahead);
      if (wanted) return next.get();
      next.wait();  // another machine's, not asked for: let go, whatever it threw
    }
    return reader(plan->FileName(index));
  }

  // Starts reading the file of the machine after machine in the table, if there is one.
  void ReadAhead(const std::string& machine) const {
    const auto next = std::upper_bound(tableOrder.begin(), tableOrder.end(), machine);
    if (next == tableOrder.end()) return;
    const auto found = sourceOf.find(*next);
    if (found == sourceOf.end()) return;
    aheadIndex = found->second;
    try {
      ahead = std::async(std::launch::async, [read = reader, file = plan->FileName(aheadIndex)] { return read(file); });
    } catch (const std::system_error&) {
      // No thread to be had: the file is read when it is asked for.
    }
  }

  std::shared_ptr<const TMergePlan> plan;
  PCIMNamespace summary;
  TNamespaceReader reader;
  std::vector<std::string> ownNames;  // MachineNameOf each file when it was first read
  std::vector<std::string> tableOrder;  // the machines the table shows, in the order of their names
  std::map<std::string, std::size_t> sourceOf;
  // The file being read ahead, of the source aheadIndex-th; waited for before the fleet goes.
  mutable std::future<PCIMNamespace> ahead;
  mutable std::size_t aheadIndex = 0;
};

PCIMNamespace MergedWhole(const std::vector<std::string>& files, const TNamespaceReader& reader) {
  std::vector<TNamespaceSource> sources;
  for (const std::string& file : files) sources.push_back({file, reader(file)});
  return MergeNamespaces(sources);
}

}  // namespace

namespace {

// The fleet's summaries built while its files are read the first time, for as long as the
// classes stay those of the files read so far (as in a fleet of one version they stay from the
// first file on): each file is merged under them, which refuses what the whole merge refuses,
// and its summary kept. A file that changes them starts the summaries anew from it; the files
// before it are read once more when the classes are settled.
class TSummaryBuild {
 public:
  // After plan.Add of the file read index-th, still open in source.
  void Read(const TMergePlan& plan, std::size_t index, const TNamespaceSource& source, const std::string& ownName) {
    if (!started || plan.Generation() != generation) Restart(plan, index);
    if (!settled) return;
    try {
      Check(settled->MergeAs(source, ownName, plan.Differences(index)), ownName);
      summaries->AddAs(source, ownName, plan.Differences(index));
    } catch (const TNamespaceFileError& error) {
      if (!fault) fault.emplace(index, error);
    }
  }

  // Once every file is read and plan settled: the summaries of every file, the files read
  // before the classes last changed read again; nothing when the summaries cannot stand for the
  // fleet. Throws the first fault of the files in their order.
  PCIMNamespace Finish(const TMergePlan& plan, const std::vector<std::string>& files, const TNamespaceReader& reader,
                       const std::vector<std::string>& ownNames) {
    bool namesKept = true;
    for (std::size_t i = 0; i < files.size(); ++i) namesKept = namesKept && plan.MachineName(i) == ownNames[i];
    // Two machines of one name are told apart by their files: the names merged under change.
    if (!settled || plan.Generation() != generation || !namesKept) {
      settled.reset();
      summaries = std::make_unique<TMergePlan::TIncremental>(plan, &filter);
      fault.reset();
      machines.clear();
      standsAlone = true;
      for (std::size_t i = 0; i < files.size(); ++i) ReadAgain(plan, i, files[i], reader);
    } else {
      for (std::size_t i = 0; i < firstRead; ++i) {
        if (fault && fault->first < i) break;
        ReadAgain(plan, i, files[i], reader);
      }
    }
    if (fault) throw fault->second;
    std::sort(machines.begin(), machines.end());
    PCIMNamespace summary = summaries->Build();
    // The table must find every machine in the summaries that the whole merge would find.
    const bool summarised = standsAlone && machines.size() >= 2 &&
                            NReportDriver::FleetMachineNames(summary) == machines &&
                            !summary->GetClass(NChangeRecords::ComparisonClass, TCIMContext());
    return summarised ? summary : PCIMNamespace();
  }

 private:
  void Restart(const TMergePlan& plan, std::size_t index) {
    started = true;
    generation = plan.Generation();
    firstRead = index;
    fault.reset();
    machines.clear();
    standsAlone = true;
    summaries.reset();
    try {
      settled = plan.SettledCopy();
    } catch (const TNamespaceFileError&) {
      settled.reset();  // the classes so far are no merge's: Settle tells why, or a later file mends them
      return;
    }
    summaries = std::make_unique<TMergePlan::TIncremental>(*settled, &filter);
  }

  void ReadAgain(const TMergePlan& plan, std::size_t index, const std::string& file, const TNamespaceReader& reader) {
    const TNamespaceSource source{file, reader(file)};
    Check(plan.Merge({{index, source}}), plan.MachineName(index));
    summaries->Add(index, source);
  }

  // A machine is its own objects alone: none names another machine as its system.
  void Check(const PCIMNamespace& merged, const std::string& machine) {
    for (const std::string& name : NReportDriver::FleetMachineNames(merged)) {
      standsAlone = standsAlone && name == machine;
      machines.push_back(name);
    }
  }

  const TSummaryFilter filter;
  bool started = false;
  std::size_t generation = 0;
  std::unique_ptr<TMergePlan> settled;  // the plan of the files read so far
  std::unique_ptr<TMergePlan::TIncremental> summaries;
  std::size_t firstRead = 0;  // the first file whose summary is in
  std::optional<std::pair<std::size_t, TNamespaceFileError>> fault;
  bool standsAlone = true;
  std::vector<std::string> machines;  // of every file merged alone
};

}  // namespace

PCIMNamespace LoadStreamedFleet(const std::vector<std::string>& files, const TNamespaceReader& reader) {
  if (files.size() < 2) return MergedWhole(files, reader);
  const std::shared_ptr<TMergePlan> plan = std::make_shared<TMergePlan>();
  std::vector<std::string> ownNames;
  TSummaryBuild summaries;
  // Every file is read before the classes' disagreements are told, as the whole merge tells them.
  std::optional<TNamespaceFileError> disagreement;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const TNamespaceSource source{files[i], reader(files[i])};
    ownNames.push_back(MachineNameOf(source));
    if (disagreement) continue;
    try {
      plan->Add(source);
    } catch (const TNamespaceFileError& error) {
      disagreement = error;
      continue;
    }
    summaries.Read(*plan, i, source, ownNames.back());
  }
  if (disagreement) throw *disagreement;
  plan->Settle();
  PCIMNamespace summary = summaries.Finish(*plan, files, reader, ownNames);
  if (!summary) return MergedWhole(files, reader);
  return boost::make_shared<TStreamedFleet>(plan, std::move(summary), reader, std::move(ownNames));
}

}  // namespace NCimreport
