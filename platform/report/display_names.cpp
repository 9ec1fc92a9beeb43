// The names under which properties appear: display names and column header labels, escaped.
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "text_rules/control_escape.h"
#include "platform/report/property_text.h"
#include "platform/report/value_text.h"
#include "writer/writer.h"

namespace {

// Units that display names carried before values were shown in their units.
constexpr std::string_view kUnitSuffixes[] = {" (bytes)", " (seconds)", " (MHz)", " (Mb/s)", " (MT/s)", " (%)"};

std::string WithoutUnitSuffix(std::string text) {
  for (const std::string_view ending : kUnitSuffixes) {
    if (text.size() > ending.size() && std::string_view(text).substr(text.size() - ending.size()) == ending) {
      text.erase(text.size() - ending.size());
      break;
    }
  }
  return text;
}

std::string MakeDisplayName(const NORXNXA20::PCIMConstPropertyDecl& declaration) {
  const NORXNXA20::TCIMValue qualifier = declaration->GetQualifier("DisplayName", NORXNXA20::TCIMContext());
  if (!qualifier.IsNull()) {
    std::string text = qualifier.ToString();
    if (!text.empty()) {
      // The value shows its unit itself: "Size", not "Size (bytes)".
      if (NValueText::ShowsUnit(declaration)) text = WithoutUnitSuffix(std::move(text));
      return NControlEscape::EscapeControls(text);
    }
  }
  return NControlEscape::EscapeControls(declaration->GetPropertyName(NORXNXA20::TCIMContext()));
}

// The display names made before: a column table asks for its labels to size its columns, to
// break them over its header rows and in the writer's header cells, and the machines of a fleet
// share their declarations. A declaration is held, so that its address names no other, and its
// qualifiers do not change once the namespace is handed out. One table for the library behind a
// lock, not one per thread (see the units in value_text.cpp); emptied when full, so that it holds
// a report's declarations and never more than a few hundred.
class TKnownDisplayNames {
 public:
  std::string Get(const NORXNXA20::PCIMConstPropertyDecl& declaration) {
    {
      const std::lock_guard<std::mutex> hold(lock);
      const auto found = names.find(declaration.get());
      if (found != names.end()) return found->second.text;
    }
    std::string text = MakeDisplayName(declaration);
    const std::lock_guard<std::mutex> hold(lock);
    if (names.size() >= kCapacity) names.clear();
    names.emplace(declaration.get(), TKnown{declaration, text});
    return text;
  }

 private:
  struct TKnown {
    NORXNXA20::PCIMConstPropertyDecl declaration;
    std::string text;
  };
  static constexpr std::size_t kCapacity = 256;
  std::mutex lock;
  std::unordered_map<const NORXNXA20::ICIMPropertyDecl*, TKnown> names;
};

TKnownDisplayNames& KnownDisplayNames() {
  static TKnownDisplayNames known;
  return known;
}

}  // namespace

std::string NReportText::DisplayName(const NORXNXA20::PCIMConstPropertyDecl& declaration) {
  return KnownDisplayNames().Get(declaration);
}

std::string NReportText::HeaderLabel(NORXNXA20::ICIMClass& cimClass, const TReportParameters::TReportProperty& property) {
  if (!property.label.empty()) {
    return NControlEscape::EscapeControls(property.label);
  }
  const NORXNXA20::PCIMPropertyDecl declaration = cimClass.GetPropertyDecl(property.propertyName, NORXNXA20::TCIMContext());
  if (declaration) {
    return DisplayName(declaration);
  }
  return NControlEscape::EscapeControls(property.propertyName);
}

std::string TWriter::GetDisplayName(NORXNXA20::PCIMConstPropertyDecl declaration) {
  return NReportText::DisplayName(declaration);
}

std::string TWriter::GetTableHeaderLabel(NORXNXA20::ICIMClass& cimClass, TReportProperty property, TCIMContext) {
  return NReportText::HeaderLabel(cimClass, property);
}
