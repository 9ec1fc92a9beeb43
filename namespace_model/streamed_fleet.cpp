// The fleet of a report read one machine at a time: the table from each machine's summary, then
// each machine's sections from its namespace read again.
#include "namespace_model/streamed_fleet.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include <boost/make_shared.hpp>

#include "inventory_report/attention_condition.h"
#include "inventory_report/change_record_names.h"
#include "inventory_report/fleet_machine_source.h"
#include "inventory_report/fleet_machines.h"
#include "inventory_report/fleet_record_names.h"
#include "namespace_model/background_release.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_merge.h"
#include "namespace_model/ordered_work.h"
#include "namespace_model/schema_version.h"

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
// person: each instance a condition holds for, and the members it names, whole. The files of a
// fleet share their class objects, so what a class's qualifiers say is worked out once per class
// object. Asked on several threads at once.
class TSummaryFilter final : public TValueFilter {
 public:
  bool KeepsClass(const std::string& className) const override { return SummaryClass(className) != nullptr; }

  std::vector<PCIMInstance> WholeInstances(const PCIMNamespace& source, const std::string& className) const override {
    const PCIMClass cimClass = source->GetClass(className, TCIMContext());
    if (!cimClass) return {};
    const std::shared_ptr<const TClassConditions> worked = ConditionsOf(cimClass);
    const TClassConditions& conditions = *worked;
    if (conditions.conditions.empty()) return {};
    const std::vector<PCIMInstance> instances = source->GetInstances(className, TCIMContext());
    std::vector<PCIMInstance> kept;
    std::vector<std::string> members;  // named by a group whose condition holds for them
    for (const PCIMInstance& instance : instances) {
      bool holds = false;
      for (std::size_t i = 0; i < conditions.conditions.size(); ++i) {
        const NAttentionCondition::TPropertyCondition& condition = conditions.conditions[i];
        const std::optional<NAttentionCondition::TMembersCondition>& membersCondition = conditions.members[i];
        if (!membersCondition) {
          holds = holds || Holds(instance, condition.property, conditions.parsed[i]);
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

 private:
  // A class's conditions, each parsed once: as a members' condition, else as a plain one.
  struct TClassConditions {
    PCIMClass cimClass;  // held, so that no other class object takes its address while kept
    std::vector<NAttentionCondition::TPropertyCondition> conditions;
    std::vector<std::optional<NAttentionCondition::TMembersCondition>> members;
    std::vector<std::optional<NAttentionCondition::TCondition>> parsed;
  };

  // Files that share no class objects would fill the memory: past this many it starts anew.
  static constexpr std::size_t ClassesKept = 256;

  std::shared_ptr<const TClassConditions> ConditionsOf(const PCIMClass& cimClass) const {
    {
      const std::lock_guard<std::mutex> lock(conditionsGuard);
      const auto found = conditionsOf.find(cimClass.get());
      if (found != conditionsOf.end()) return found->second;
    }
    auto worked = std::make_shared<TClassConditions>();
    worked->cimClass = cimClass;
    worked->conditions = NAttentionCondition::ClassConditions(cimClass);
    for (const NAttentionCondition::TPropertyCondition& condition : worked->conditions) {
      worked->members.push_back(NAttentionCondition::ParseMembers(condition.condition));
      worked->parsed.push_back(worked->members.back() ? std::nullopt : NAttentionCondition::Parse(condition.condition));
    }
    const std::lock_guard<std::mutex> lock(conditionsGuard);
    if (conditionsOf.size() >= ClassesKept) conditionsOf.clear();
    return conditionsOf.emplace(cimClass.get(), std::move(worked)).first->second;  // or another thread's
  }

  // NAttentionCondition::Holds of a condition that is no members' one, parsed already.
  static bool Holds(const PCIMInstance& instance, const std::string& property,
                    const std::optional<NAttentionCondition::TCondition>& parsed) {
    if (!parsed || !instance->HasProperty(property, TCIMContext())) return false;
    return NAttentionCondition::Meets(instance->GetPropertyValue(property, TCIMContext()), *parsed, instance);
  }

  mutable std::mutex conditionsGuard;
  mutable std::unordered_map<const NORXNXA20::ICIMClass*, std::shared_ptr<const TClassConditions>> conditionsOf;
};

// Reading ahead: a few workers, fewer on a machine of few cores (TOrderedWork), each a file or two
// ahead, so that memory holds a few namespaces beside the summaries.
constexpr std::size_t FirstReadingThreads = 10;
constexpr std::size_t FirstReadingAhead = 12;
constexpr std::size_t MachineThreads = 3;
constexpr std::size_t MachinesAhead = 4;
constexpr std::size_t ReleasesWaiting = 4;
constexpr std::size_t FirstReadingReleaseThreads = 3;  // a file read takes as long to let go as to add
constexpr std::size_t MachineReleaseThreads = 1;

// The summaries, as the namespace the report reads, and each machine read again on demand. The
// report asks for the machines in the order of their names: while one is written, the files of
// the next are read and merged on other threads, and what that throws is thrown when the machine
// is asked for. A machine asked for before one asked for already starts the reading anew from it.
class TStreamedFleet final : public NORXNXA20::ICIMNamespace, public NReportDriver::IFleetMachineSource {
 public:
  // summaryMachines: FleetMachineNames of summaries, worked out already.
  TStreamedFleet(std::shared_ptr<const TMergePlan> mergePlan, PCIMNamespace summaries,
                 std::vector<std::string> summaryMachines, TNamespaceReader namespaceReader,
                 std::vector<std::string> ownMachineNames, TReaderCalls readerCalls)
      : plan(std::move(mergePlan)),
        summary(std::move(summaries)),
        reader(std::move(namespaceReader)),
        calls(readerCalls),
        ownNames(std::move(ownMachineNames)),
        tableOrder(std::move(summaryMachines)),
        release(ReleasesWaiting, MachineReleaseThreads) {
    for (std::size_t i = 0; i < plan->SourceCount(); ++i) sourceOf.emplace(plan->MachineName(i), i);
    // The first merge under the plan defines its classes: done here once, not by each of the
    // workers' first merges at the same time.
    plan->Merge({});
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
    // The machine handed out before is the report's no longer: let go on another thread.
    if (handedOut) release.Release(std::move(handedOut));
    const auto inTable = std::lower_bound(tableOrder.begin(), tableOrder.end(), machine);
    PCIMNamespace merged;
    if (inTable == tableOrder.end() || *inTable != machine) {
      ahead.reset();  // no reader call beside this one
      merged = ReadMachine(found->second);
    } else {
      const std::size_t position = static_cast<std::size_t>(inTable - tableOrder.begin());
      if (!ahead || position < aheadFrom + nextStep) StartReading(position);
      nextStep = position - aheadFrom + 1;
      merged = ahead->Take(position - aheadFrom);
    }
    handedOut = merged;
    return merged;
  }

 private:
  // The machines of the table from the one at position on, read and merged ahead.
  void StartReading(std::size_t position) const {
    ahead.reset();
    const bool concurrent = calls == TReaderCalls::Concurrent;
    ahead = std::make_unique<TOrderedWork<PCIMNamespace>>(
        tableOrder.size() - position,
        [this, position](std::size_t step) { return ReadMachine(sourceOf.at(tableOrder[position + step])); },
        concurrent ? MachinesAhead : 1, concurrent ? MachineThreads : 1);
    aheadFrom = position;
    nextStep = 0;
  }

  // The view of the machine of the source index-th, its file read again and merged; the file
  // read is let go on the thread that read it. A reader called one at a time holds one file at a
  // time.
  PCIMNamespace ReadMachine(std::size_t index) const {
    std::unique_lock<std::mutex> oneFile(oneFileAtATime, std::defer_lock);
    if (calls == TReaderCalls::OneAtATime) oneFile.lock();
    TNamespaceSource source{plan->FileName(index), reader(plan->FileName(index))};
    // A file replaced since it was first read is not the machine the table shows.
    if (MachineNameOf(source) != ownNames[index]) {
      throw TNamespaceFileError(source.fileName + ": changed while the fleet report was written");
    }
    // The machines read share the fleet's classes: each is wrapped once for all of them.
    return NReportDriver::FindMachineView(plan->Merge({{index, std::move(source)}}), plan->MachineName(index),
                                          viewClasses);
  }

  std::shared_ptr<const TMergePlan> plan;
  PCIMNamespace summary;
  TNamespaceReader reader;
  TReaderCalls calls;
  std::vector<std::string> ownNames;  // MachineNameOf each file when it was first read
  std::vector<std::string> tableOrder;  // the machines the table shows, in the order of their names
  std::map<std::string, std::size_t> sourceOf;
  const std::shared_ptr<NReportDriver::TMachineView::TClasses> viewClasses =
      NReportDriver::TMachineView::SharedClasses();
  mutable std::mutex oneFileAtATime;
  mutable TBackgroundRelease<PCIMNamespace> release;
  mutable PCIMNamespace handedOut;  // the machine asked for last
  // The machines read ahead, from the one at aheadFrom in the table on; nextStep is the one after
  // the step taken last. Last: its workers, which read the rest, go first.
  mutable std::size_t aheadFrom = 0;
  mutable std::size_t nextStep = 0;
  mutable std::unique_ptr<TOrderedWork<PCIMNamespace>> ahead;
};

PCIMNamespace MergedWhole(const std::vector<std::string>& files, const TNamespaceReader& reader) {
  std::vector<TNamespaceSource> sources;
  for (const std::string& file : files) sources.push_back({file, reader(file)});
  return MergeNamespaces(sources);
}

}  // namespace

namespace {

// A file merged alone under the classes settled when it was read, on the worker that read it:
// the machines it holds and what its summary keeps of it, or what its merge threw.
struct TMergeCheck {
  std::shared_ptr<const TMergePlan> under;  // none: not checked
  std::vector<std::string> differences;    // the file's from this version, as the plan finds them
  std::vector<std::string> machines;
  std::shared_ptr<TMergePlan::TKept> kept;  // none: the summary's AddAs works it out
  std::exception_ptr failure;

  static TMergeCheck Of(std::shared_ptr<const TMergePlan> settled, const TNamespaceSource& source,
                        const std::string& ownName, const TValueFilter& summaryFilter) {
    TMergeCheck check;
    try {
      // As the plan's Add finds them: a machine that could not be collected is of no version.
      if (!source.cimNamespace->GetClass(NFleetRecords::FailureClass, TCIMContext())) {
        check.differences = SchemaDifferences(source.cimNamespace);
      }
    } catch (...) {
      return TMergeCheck();  // the plan's Add tells it
    }
    try {
      check.machines = NReportDriver::FleetMachineNames(settled->MergeAs(source, ownName, check.differences));
    } catch (...) {
      check.failure = std::current_exception();
    }
    if (!check.failure) {
      try {
        check.kept = settled->Kept(source, ownName, check.differences, summaryFilter);
      } catch (...) {
        check.kept.reset();  // the summary's AddAs throws it in its turn
      }
    }
    check.under = std::move(settled);
    return check;
  }
};

// A file read the first time: its namespace, what the plan's Add reads of it (its machine's name
// among it) and, read ahead on a worker once the classes were settled, its merge checked.
struct TFirstReading {
  TNamespaceSource source;
  TMergePlan::TSourceReading planned;
  TMergeCheck check;
};

// The fleet's summaries built while its files are read the first time, for as long as the
// classes stay those of the files read so far (as in a fleet of one version they stay from the
// first file on): each file is merged under them, which refuses what the whole merge refuses,
// and its summary kept. A file that changes them starts the summaries anew from it; the files
// before it are read once more when the classes are settled.
class TSummaryBuild {
 public:
  // After plan.Add of the file read index-th, still open in source; its merge checked ahead
  // stands when it was checked under the classes settled now.
  void Read(const TMergePlan& plan, std::size_t index, const TNamespaceSource& source, const std::string& ownName,
            const TMergeCheck& checked) {
    if (!started || plan.Generation() != generation) Restart(plan, index);
    if (!settled) return;
    try {
      const bool stands = checked.under && checked.under == settled && checked.differences == plan.Differences(index);
      if (stands) {
        if (checked.failure) std::rethrow_exception(checked.failure);
        Note(checked.machines, ownName);
      } else {
        Note(NReportDriver::FleetMachineNames(settled->MergeAs(source, ownName, plan.Differences(index))), ownName);
      }
      if (stands && checked.kept) {
        summaries->AddKept(*checked.kept);
      } else {
        summaries->AddAs(source, ownName, plan.Differences(index));
      }
    } catch (const TNamespaceFileError& error) {
      if (!fault) fault.emplace(index, error);
    }
  }

  // What a summary keeps of a file, for the workers to work out ahead.
  const TValueFilter& Filter() const { return filter; }

  // The classes settled so far, for the workers to check the files read ahead under; none
  // while they are no merge's.
  std::shared_ptr<const TMergePlan> Settled() const {
    const std::lock_guard<std::mutex> lock(publishedGuard);
    return published;
  }

  // Once every file is read and plan settled: the summaries of every file, the files read
  // before the classes last changed read again; nothing when the summaries cannot stand for the
  // fleet; tableOrder, the machines the summaries hold, in the order of their names. Throws the
  // first fault of the files in their order.
  PCIMNamespace Finish(const TMergePlan& plan, const std::vector<std::string>& files, const TNamespaceReader& reader,
                       const std::vector<std::string>& ownNames, std::vector<std::string>& tableOrder) {
    bool namesKept = true;
    for (std::size_t i = 0; i < files.size(); ++i) namesKept = namesKept && plan.MachineName(i) == ownNames[i];
    // Two machines of one name are told apart by their files: the names merged under change.
    if (!settled || plan.Generation() != generation || !namesKept) {
      Publish(nullptr);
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
    if (!summarised) return PCIMNamespace();
    tableOrder = std::move(machines);
    return summary;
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
    Publish(nullptr);
    try {
      settled = plan.SettledCopy();
    } catch (const TNamespaceFileError&) {
      settled.reset();  // the classes so far are no merge's: Settle tells why, or a later file mends them
      return;
    }
    // The first build under settled defines its merged classes, once, before the workers merge.
    summaries = std::make_unique<TMergePlan::TIncremental>(*settled, &filter);
    Publish(settled);
  }

  void Publish(std::shared_ptr<const TMergePlan> classes) {
    const std::lock_guard<std::mutex> lock(publishedGuard);
    published = std::move(classes);
  }

  void ReadAgain(const TMergePlan& plan, std::size_t index, const std::string& file, const TNamespaceReader& reader) {
    const TNamespaceSource source{file, reader(file)};
    Note(NReportDriver::FleetMachineNames(plan.Merge({{index, source}})), plan.MachineName(index));
    summaries->Add(index, source);
  }

  // A machine is its own objects alone: none names another machine as its system.
  void Note(const std::vector<std::string>& found, const std::string& machine) {
    for (const std::string& name : found) {
      standsAlone = standsAlone && name == machine;
      machines.push_back(name);
    }
  }

  const TSummaryFilter filter;
  bool started = false;
  std::size_t generation = 0;
  std::shared_ptr<const TMergePlan> settled;  // the plan of the files read so far
  mutable std::mutex publishedGuard;
  std::shared_ptr<const TMergePlan> published;  // settled, once its merged classes are defined
  std::unique_ptr<TMergePlan::TIncremental> summaries;
  std::size_t firstRead = 0;  // the first file whose summary is in
  std::optional<std::pair<std::size_t, TNamespaceFileError>> fault;
  bool standsAlone = true;
  std::vector<std::string> machines;  // of every file merged alone
};

}  // namespace

// The file read the first time; checked under the classes settled, when there are.
TFirstReading ReadFirst(const std::string& file, const TNamespaceReader& reader,
                        std::shared_ptr<const TMergePlan> settled, const TValueFilter& summaryFilter) {
  TFirstReading reading{{file, reader(file)}, TMergePlan::TSourceReading(), TMergeCheck()};
  reading.planned = TMergePlan::Read(reading.source);
  if (settled) {
    reading.check = TMergeCheck::Of(std::move(settled), reading.source, reading.planned.machineName, summaryFilter);
  }
  return reading;
}

PCIMNamespace LoadStreamedFleet(const std::vector<std::string>& files, const TNamespaceReader& reader,
                                TReaderCalls calls) {
  if (files.size() < 2) return MergedWhole(files, reader);
  const bool concurrent = calls == TReaderCalls::Concurrent;
  const std::shared_ptr<TMergePlan> plan = std::make_shared<TMergePlan>();
  std::vector<std::string> ownNames;
  TSummaryBuild summaries;
  // Every file is read before the classes' disagreements are told, as the whole merge tells them.
  std::optional<TNamespaceFileError> disagreement;
  {
    // Read one at a time, each file is let go before the next is read; read ahead, each file and
    // what the workers made of it on threads that let them go while the next is added.
    std::optional<TBackgroundRelease<TFirstReading>> release;
    if (concurrent) release.emplace(ReleasesWaiting, FirstReadingReleaseThreads);
    TOrderedWork<TFirstReading> readings(
        files.size(),
        [&](std::size_t i) { return ReadFirst(files[i], reader, concurrent ? summaries.Settled() : nullptr, summaries.Filter()); },
        FirstReadingAhead, concurrent ? FirstReadingThreads : 0);
    for (std::size_t i = 0; i < files.size(); ++i) {
      TFirstReading reading = readings.Take(i);
      ownNames.push_back(reading.planned.machineName);
      if (!disagreement) {
        try {
          plan->Add(reading.source, reading.planned);
        } catch (const TNamespaceFileError& error) {
          disagreement = error;
        }
      }
      if (!disagreement) summaries.Read(*plan, i, reading.source, ownNames.back(), reading.check);
      if (release) release->Release(std::move(reading));
    }
  }
  if (disagreement) throw *disagreement;
  plan->Settle();
  std::vector<std::string> tableOrder;
  PCIMNamespace summary = summaries.Finish(*plan, files, reader, ownNames, tableOrder);
  if (!summary) return MergedWhole(files, reader);
  return boost::make_shared<TStreamedFleet>(plan, std::move(summary), std::move(tableOrder), reader,
                                            std::move(ownNames), calls);
}

}  // namespace NCimreport
