// How a namespace saved by another version of the collector differs from this version's classes.
#include "namespace_model/schema_version.h"

#include "namespace_model/namespace_file_types.h"
#include "collector/class_schema.h"

namespace NCimreport {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;

// Walks this version's schema rather than the namespace, so a class found only in the namespace is
// passed over. The texts follow the schema's order, and within a class come super class, then
// declared properties, then unknown ones; callers compare two such lists with ==, so order counts
// as well as content.
std::vector<std::string> SchemaDifferences(const NORXNXA20::PCIMNamespace& cimNamespace) {
  std::vector<std::string> differences;
  for (const NInventory::TClassSchema& schema : NInventory::InventorySchema()) {
    const PCIMClass cimClass = cimNamespace->GetClass(schema.name, TCIMContext());
    // A class the namespace lacks is no difference.
    if (!cimClass) continue;
    const std::string prefix = schema.name + ": ";
    if (cimClass->GetSuperClassName(TCIMContext()) != schema.superClass) {
      differences.push_back(prefix + "super class " + cimClass->GetSuperClassName(TCIMContext()));
    }
    for (const NInventory::TPropertySchema& property : schema.properties) {
      const PCIMPropertyDecl declaration = cimClass->GetPropertyDecl(property.name, TCIMContext());
      // Tested first, since the type checks below dereference the declaration.
      if (!declaration) {
        differences.push_back(prefix + "no " + property.name);
      } else if (declaration->GetType(TCIMContext()) != property.type ||
                 declaration->IsArray(TCIMContext()) != property.IsArray()) {
        // Either a type or an array mismatch gives one text naming both sides: a string array
        // where uint64 is declared ends "string array, not uint64".
        const std::string type = FileTypeName(declaration->GetType(TCIMContext()));
        differences.push_back(prefix + property.name + " " + type + (declaration->IsArray(TCIMContext()) ? " array" : "") +
                              ", not " + FileTypeName(property.type) + (property.IsArray() ? " array" : ""));
      }
    }
    for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
      // An inherited property is skipped, or each subclass whose schema entry omits it would
      // report it as unknown.
      if (declaration->GetClassOrigin(TCIMContext()) != schema.name) continue;
      const std::string& name = declaration->GetPropertyName(TCIMContext());
      bool known = false;
      for (const NInventory::TPropertySchema& property : schema.properties) known = known || property.name == name;
      if (!known) differences.push_back(prefix + name + " unknown");
    }
  }
  return differences;
}

}  // namespace NCimreport
