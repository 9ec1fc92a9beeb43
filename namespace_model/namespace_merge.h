// The merge of many machines' namespaces into one, each object still saying which machine it is of.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/cim_objects.h"

namespace NCimreport {

// One loaded namespace and the file it came from.
struct TNamespaceSource {
  std::string fileName;
  NORXNXA20::PCIMNamespace cimNamespace;
};

// Names of what the merge adds (docs/fleet.md).
namespace NMachineScope {
inline const char* const SystemClass = "CIM_ComputerSystem";
inline const char* const SystemName = "SystemName";
inline const char* const SystemCreationClassName = "SystemCreationClassName";
inline const char* const CreationClassName = "CreationClassName";
// The qualifier, true, on every property declaration the merge added, so that a report of one
// machine of the merged namespace can leave them out.
inline const char* const AddedQualifier = "MachineScope";
}  // namespace NMachineScope

// The machine a namespace holds: the Name of its first CIM_ComputerSystem, else the file's
// name without folder and ".json".
std::string MachineNameOf(const TNamespaceSource& source);

// The names the merge gives the sources' machines, in the order of the sources: each machine's
// own, or with its file's name (or path) where two share one. Throws TNamespaceFileError for a
// file given twice.
std::vector<std::string> MergedMachineNames(const std::vector<TNamespaceSource>& sources);

// One namespace holding every source's classes and instances. A single source comes back as it
// is. Otherwise every instance of a class that is not an association carries SystemName (the
// machine's name) and SystemCreationClassName, and CreationClassName (its own class); where the
// class has keys they are keys too, so instances of different machines never collide. The
// system's own instance carries CreationClassName. Associations link the merged instances of
// their own machine. Machines of the same name are told apart by file name: "web1 (b.json)".
// Throws TNamespaceFileError, one line naming the file and the place, when two sources declare
// a class differently or a source's objects cannot be merged.
NORXNXA20::PCIMNamespace MergeNamespaces(const std::vector<TNamespaceSource>& sources);

// Which values of a source's instances a partial merge keeps: the summary of a machine that its
// fleet's table is written from.
class TValueFilter {
 public:
  virtual ~TValueFilter() = default;
  virtual bool KeepsClass(const std::string& className) const = 0;
  // The source's instances of the class that are kept with every value, Keeps not asked; of a
  // class KeepsClass refuses, only these are kept.
  virtual std::vector<NORXNXA20::PCIMInstance> WholeInstances(const NORXNXA20::PCIMNamespace& source,
                                                              const std::string& className) const {
    (void)source;
    (void)className;
    return {};
  }
  // True to keep the property, with value (the property's) made what is kept of it.
  virtual bool Keeps(const std::string& className, const NORXNXA20::PCIMProperty& property,
                     NORXNXA20::TCIMValue& value) const = 0;
};

// A source and its place among the sources added to a TMergePlan.
struct TPlacedSource {
  std::size_t index;
  TNamespaceSource source;
};

// The merge of a fleet that holds no machine's objects: Add reads each source's classes, the
// name of its machine and how it differs from this version, and keeps none of its objects;
// once Settle has joined them, Merge gives any of the sources' objects, read again, the
// classes, names and places that MergeNamespaces of every source gives them.
class TMergePlan {
 public:
  struct TState;

  TMergePlan();
  ~TMergePlan();
  TMergePlan(const TMergePlan&) = delete;
  TMergePlan& operator=(const TMergePlan&) = delete;

  // What Add reads of a source, read ahead of it on any thread (Read).
  struct TSourceReading {
    std::vector<std::string> classNames;  // as the source's namespace lists them
    std::vector<NORXNXA20::PCIMClass> classes;  // of each name
    std::vector<std::string> classesWithInstances;  // of classNames, those with an instance
    std::string machineName;  // MachineNameOf the source
    bool failed = false;  // a machine that could not be collected
    std::vector<NORXNXA20::PCIMClass> schemaClasses;  // of this version's schema, in its order
  };
  static TSourceReading Read(const TNamespaceSource& source);

  // Throws TNamespaceFileError for a class declared otherwise by a source added before.
  void Add(const TNamespaceSource& source);
  // As Add, of what Read read of the source.
  void Add(const TNamespaceSource& source, const TSourceReading& reading);
  // After the last Add. Throws TNamespaceFileError as MergeNamespaces does.
  void Settle();

  std::size_t SourceCount() const;
  const std::string& FileName(std::size_t index) const;
  // The name the merge gives the machine of the source added index-th (MergedMachineNames).
  const std::string& MachineName(std::size_t index) const;
  // How the source added index-th differs from this version (SchemaDifferences).
  const std::vector<std::string>& Differences(std::size_t index) const;

  // Changes whenever an Add changes what a merge is made with (a class, a property, a qualifier,
  // a class with instances, a machine of another version), and only then.
  std::size_t Generation() const;
  // The plan of the sources added so far, settled, for a merge before the last source is added.
  // Throws TNamespaceFileError as Settle does.
  std::unique_ptr<TMergePlan> SettledCopy() const;

  // The sources' objects, the values filter keeps when it is given, under the classes of every
  // source. Throws TNamespaceFileError, naming the file, for objects that cannot be merged.
  NORXNXA20::PCIMNamespace Merge(const std::vector<TPlacedSource>& sources, const TValueFilter* filter = nullptr) const;

  // The one source's objects, its machine named machine and differing from this version as
  // differences say: a merge of a source the plan has not been settled with. Throws as Merge.
  NORXNXA20::PCIMNamespace MergeAs(const TNamespaceSource& source, const std::string& machine,
                                   const std::vector<std::string>& differences) const;

  // What AddAs of a TIncremental under this plan and filter adds of the one source, worked out
  // apart from it, on any thread, for its AddKept: its instances made ready against the plan's
  // merged classes. Throws TNamespaceFileError, as AddAs, for values those classes refuse; then
  // AddAs tells the source's first fault, which may be an instance before of a path taken.
  struct TKept;
  std::shared_ptr<TKept> Kept(const TNamespaceSource& source, const std::string& machine,
                              const std::vector<std::string>& differences, const TValueFilter& filter) const;

  // A Merge whose sources are given one at a time, so that none need be held until the end.
  class TIncremental {
   public:
    TIncremental(const TMergePlan& plan, const TValueFilter* filter);
    ~TIncremental();
    TIncremental(const TIncremental&) = delete;
    TIncremental& operator=(const TIncremental&) = delete;

    void Add(std::size_t index, const TNamespaceSource& source);  // throws TNamespaceFileError
    void AddAs(const TNamespaceSource& source, const std::string& machine, const std::vector<std::string>& differences);
    // What the plan's Kept worked out, with this one's filter, added as AddAs adds it; the
    // instances are taken from kept. Throws TNamespaceFileError as AddAs for what depends on the
    // instances added before (a path taken).
    void AddKept(TKept& kept);
    NORXNXA20::PCIMNamespace Build();

   private:
    struct TBuild;
    std::unique_ptr<TBuild> build;
    const TValueFilter* filter;
  };

 private:
  std::unique_ptr<TState> state;
};

}  // namespace NCimreport
