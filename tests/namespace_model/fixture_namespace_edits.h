// The fixture machines' namespaces as JSON, edits of them, and runs of cimreport on the files
// written from them: what the tests of comparisons build their inventories from.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "namespace_model/namespace_diff.h"
#include "namespace_model/namespace_file.h"
#include "collector/inventory.h"
#include "support/temp_dir.h"

namespace NFixtureEdits {

using nlohmann::json;

// The namespace of a fixture tree as JSON, collected once.
inline const json& FixtureNamespace(const std::string& tree) {
  // Parses are kept until the process ends, one for each tree. A std::map does not move its
  // elements when another is added, so a reference returned earlier stays good.
  static std::map<std::string, json> collected;
  auto found = collected.find(tree);
  if (found == collected.end()) {
    const std::string root = std::string(CIMREPORT_SOURCE_DIR "/tests/fixtures/") + tree;
    // The collected inventory goes through its text form and back, so edits work on the JSON that
    // a namespace file would hold.
    const std::string text =
        NCimreport::FormatNamespaceText(*NInventory::CollectInventory(NInventory::FixtureRoots(root)));
    found = collected.emplace(tree, json::parse(text)).first;
  }
  return found->second;
}

// The properties of the instance of className whose property key is value.
inline json& Properties(json& cimNamespace, const std::string& className, const std::string& key, const json& value) {
  // The first match wins. An instance without the key yields null here and so matches only a null
  // value. The reference returned points into cimNamespace: adding or erasing instances can
  // invalidate it.
  for (json& instance : cimNamespace["instances"]) {
    if (instance["class"] == className && instance["properties"].value(key, json()) == value) {
      return instance["properties"];
    }
  }
  // Throwing keeps an edit whose target has left the fixture from passing as an edit that changed
  // nothing.
  throw std::runtime_error("no " + className + " with " + key + " " + value.dump());
}

// Takes the first matching instance out together with every association that has it at either end,
// so no link is left pointing to an id that is gone.
inline void RemoveInstance(json& cimNamespace, const std::string& className, const std::string& key, const json& value) {
  json& instances = cimNamespace["instances"];
  for (auto at = instances.begin(); at != instances.end(); ++at) {
    if ((*at)["class"] == className && (*at)["properties"].value(key, json()) == value) {
      // The id is copied before the erase destroys the element; the associations below are matched
      // against it.
      const std::string id = (*at)["id"];
      instances.erase(at);
      json& associations = cimNamespace["associations"];
      for (auto link = associations.begin(); link != associations.end();) {
        // Erasing already yields the next element, so the loop header has no step of its own;
        // stepping after an erase would skip a link.
        link = (*link)["ends"][0] == id || (*link)["ends"][1] == id ? associations.erase(link) : link + 1;
      }
      return;
    }
  }
  throw std::runtime_error("no " + className + " to remove");
}

// Changes the namespace in place, so a larger edit is made by calling smaller ones in turn on the
// same JSON.
typedef std::function<void(json&)> TEdit;


// WriteMachine and Side call the edit without testing it, and calling an empty std::function
// throws, so "no edit" has to be a real function.
const TEdit kNoEdit = [](json&) {};

// One machine's file: the fixture tree's namespace, edited.
struct TMachineFile {
  // A directory name under tests/fixtures; Side also makes the source's name of it.
  std::string tree;
  TEdit edit;
};

// What the playbook leaves for a host it could not collect.
inline std::string UnreachableNamespace(const std::string& machine, const std::string& reason) {
  json failed = json::parse(R"json({"classes": [
    {"name": "CIM_ComputerSystem", "properties": [{"name": "Name", "type": "string", "key": true}]},
    {"name": "CIM_InventoryFailure", "qualifiers": {"DisplayName": "Not collected"},
     "properties": [{"name": "Reason", "type": "string", "qualifiers": {"DisplayName": "Reason"}}]}]})json");
  // A braced list becomes an object when each element is a pair starting with a string, otherwise
  // an array: the inner lists here are objects, the outer one an array of two instances.
  failed["instances"] = {{{"class", "CIM_ComputerSystem"}, {"properties", {{"Name", machine}}}},
                         {{"class", "CIM_InventoryFailure"}, {"properties", {{"Reason", reason}}}}};
  return failed.dump();
}

// Runs cimreport with the arguments in directory; returns its exit status.
inline int RunCimreport(const TTempDir& directory, const std::string& arguments) {
  // The arguments reach the shell unquoted, so it splits them into words. Relative names in them,
  // the report and the file "stderr" all land in directory.
  const std::string command = "cd '" + directory.path.string() + "' && '" CIMREPORT_BIN_DIR "/cimreport' " + arguments +
                              " 2>stderr";
  // std::system returns a wait status, not an exit code. A shell that did not exit normally gives
  // -1, which differs from every status the tests expect.
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The name may hold a folder, as in "monday/db01.json", but the folder must exist already: opening
// a stream does not create it.
inline void WriteMachine(const TTempDir& directory, const std::string& name, const TMachineFile& file) {
  // A copy, since the edit must not reach the cached namespace that later tests start from.
  json cimNamespace = FixtureNamespace(file.tree);
  file.edit(cimNamespace);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // cimreport is started.
  std::ofstream(directory / name) << cimNamespace.dump(1);
}

// Builds one side of a comparison in this process, without files or cimreport, yet through the
// parser, so that edited JSON is read as text.
inline NCimreport::TInventorySide Side(const std::vector<TMachineFile>& files) {
  NCimreport::TInventorySide side;
  for (const TMachineFile& file : files) {
    json cimNamespace = FixtureNamespace(file.tree);
    file.edit(cimNamespace);
    const std::string name = file.tree + ".json";
    side.sources.push_back({name, NCimreport::ParseNamespaceText(cimNamespace.dump(), name)});
  }
  // Merged only once all the sources are in, since the merge takes the whole list.
  side.merged = NCimreport::MergeNamespaces(side.sources);
  return side;
}

inline const char* KindText(NCimreport::TInventoryChange::TKind kind) {
  switch (kind) {
    case NCimreport::TInventoryChange::TKind::Added: return "added";
    case NCimreport::TInventoryChange::TKind::Removed: return "removed";
    case NCimreport::TInventoryChange::TKind::Changed: return "changed";
    case NCimreport::TInventoryChange::TKind::SectionAdded: return "section added";
    case NCimreport::TInventoryChange::TKind::SectionRemoved: return "section removed";
    case NCimreport::TInventoryChange::TKind::MachineAdded: return "machine added";
    case NCimreport::TInventoryChange::TKind::MachineRemoved: return "machine removed";
    case NCimreport::TInventoryChange::TKind::MachineNotCollected: return "machine not collected";
  }
  return "?";
}

// "changed CIM_DiskDrive [db01] sdb SerialNumber: SSD0017 -> SSD0099"
inline std::vector<std::string> ChangeLines(const NCimreport::TInventoryDiff& diff) {
  std::vector<std::string> lines;
  for (const NCimreport::TInventoryChange& change : diff.changes) {
    std::string line = KindText(change.kind);
    // Empty parts are left out: the same change reads "removed CIM_DiskDrive sdb" between single
    // machines and "removed CIM_DiskDrive [db01] sdb" in a fleet.
    if (!change.className.empty()) line += " " + change.className;
    if (!change.machine.empty()) line += " [" + change.machine + "]";
    std::string instances;
    // A section added whole lists its instances in one line, joined as
    // "0000:00:00.0;0000:03:00.0".
    for (const std::string& instance : change.instances) instances += (instances.empty() ? "" : ";") + instance;
    if (!instances.empty()) line += " " + instances;
    if (change.kind == NCimreport::TInventoryChange::TKind::Changed) {
      line += " " + change.property + ": " + change.oldValue.ToString() + " -> " + change.newValue.ToString();
    }
    lines.push_back(line);
  }
  return lines;
}

// "CIM_DiskDrive +0 -0 ~2"
inline std::vector<std::string> CountLines(const NCimreport::TInventoryDiff& diff) {
  std::vector<std::string> lines;
  for (const NCimreport::TSectionCount& count : diff.sections) {
    // The row that counts machines has no class, so its title stands in: "Machines +1 -1 ~0".
    lines.push_back((count.className.empty() ? count.classTitle : count.className) + " +" + std::to_string(count.added) +
                    " -" + std::to_string(count.removed) + " ~" + std::to_string(count.changed));
  }
  return lines;
}

}  // namespace NFixtureEdits
