// The property values that cells show: read from an instance, or from the instances that an
// association links to it, as a person reads them, and broken for the cell they are read for.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "platform/report/expected_cell.h"
#include "platform/report/property_text.h"
#include "platform/report/value_text.h"
#include "platform/report/word_break.h"
#include "writer/writer.h"

namespace {

// Appends the value's text to the result; array elements are joined with the separator. The
// result grows in place, so a long array costs time linear in its text.
void AppendValueText(const NORXNXA20::TCIMValue& value, const std::string& separator, std::string& result) {
  if (!value.IsArray()) {
    result += value.ToString();
    return;
  }
  bool first = true;
  for (const NORXNXA20::TCIMValue& element : value.GetElements()) {
    if (!first) {
      result += separator;
    }
    first = false;
    result += element.ToString();
  }
}

}  // namespace

std::string NReportText::PropertyValueText(const NORXNXA20::PCIMInstance& instance, const std::string& name,
                                           const std::string& separator) {
  const NORXNXA20::TCIMValue value = instance->GetPropertyValue(name, NORXNXA20::TCIMContext());
  std::string result;
  AppendValueText(value, separator, result);
  return result;
}

namespace {

std::string Joined(const std::vector<std::string>& paragraphs, const std::string& separator) {
  std::size_t size = 0;
  for (const std::string& paragraph : paragraphs) size += paragraph.size() + separator.size();
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i != 0) text += separator;
    text += paragraphs[i];
  }
  return text;
}

// The paragraphs as the cell the writer is about to fill shows them: broken at word boundaries
// for its width when the library expects that cell, else joined with the separator. A separator
// that is not the line break joins the elements into one paragraph first.
std::string CellText(const std::optional<NExpectedCell::TCell>& cell, std::vector<std::string> paragraphs,
                     const std::string& separator) {
  // One paragraph is the text itself, moved rather than copied.
  if (!cell && paragraphs.size() == 1) return std::move(paragraphs.front());
  if (!cell) return Joined(paragraphs, separator);
  if (separator.find('\v') == std::string::npos && paragraphs.size() > 1) {
    return NWordBreak::BreakLines({Joined(paragraphs, separator)}, cell->width, cell->kind);
  }
  return NWordBreak::BreakLines(paragraphs, cell->width, cell->kind);
}

// The same of paragraphs read before, which stay as they are for another read of the cell.
std::string ReadyCellText(const NExpectedCell::TCell& cell, const std::vector<std::string>& paragraphs,
                          const std::string& separator) {
  if (separator.find('\v') == std::string::npos && paragraphs.size() > 1) {
    return NWordBreak::BreakLines({Joined(paragraphs, separator)}, cell.width, cell.kind);
  }
  return NWordBreak::BreakLines(paragraphs, cell.width, cell.kind);
}

bool ExpectsExactCounts(const std::optional<NExpectedCell::TCell>& cell) { return cell && cell->exact; }

}  // namespace

bool NReportText::HoldsNothing(const NORXNXA20::PCIMInstance& device) {
  const NORXNXA20::TCIMValue size = device->GetPropertyValue("Size", NORXNXA20::TCIMContext());
  if (size.IsNull() || size.IsArray()) return true;
  switch (size.GetType()) {
    case NORXNXA20::TCIMValue::TType::UnsignedInteger:
      return size.GetUnsigned() == 0;
    case NORXNXA20::TCIMValue::TType::SignedInteger:
      return size.GetSigned() <= 0;
    default:
      return false;
  }
}

std::string TWriter::GetPropertyValue(PCIMInstance instance, std::string name, std::string separator) {
  // A cell the library does not expect joins the texts as they come. The cell is looked up once.
  const std::optional<NExpectedCell::TCell> cell = NExpectedCell::Find(this);
  if (!cell) return NValueText::ShownText(instance, name, false, separator);
  if (const std::vector<std::string>* ready =
          NExpectedCell::ReadyParagraphs(*cell, instance.get(), name, nullptr, nullptr, ExpectsExactCounts(cell))) {
    return ReadyCellText(*cell, *ready, separator);
  }
  return CellText(cell, NValueText::ShownParagraphs(instance, name, ExpectsExactCounts(cell)), separator);
}

std::vector<std::string> NReportText::AssociatedParagraphs(const NORXNXA20::PCIMNamespace& cimNamespace,
                                                           const NORXNXA20::PCIMInstance& instance,
                                                           const std::string& name, const std::string& associationClass,
                                                           const std::string& target, bool exact) {
  const std::vector<NORXNXA20::PCIMInstance> associated = cimNamespace->GetAssociators(
      instance->GetObjectPath(NORXNXA20::TCIMContext()), associationClass, target, NORXNXA20::TCIMContext());
  std::vector<std::string> paragraphs;
  NValueText::TValueReader reader(name, exact);
  for (const NORXNXA20::PCIMInstance& other : associated) {
    std::vector<std::string> shown = reader.Shown(other);
    // An associated instance without a value adds nothing, not an empty line.
    if (std::all_of(shown.begin(), shown.end(), [](const std::string& text) { return text.empty(); })) continue;
    // The first one's texts are the list; the texts of the others are moved on, not copied.
    if (paragraphs.empty()) {
      paragraphs = std::move(shown);
      continue;
    }
    paragraphs.insert(paragraphs.end(), std::make_move_iterator(shown.begin()), std::make_move_iterator(shown.end()));
  }
  return paragraphs;
}

std::vector<std::string> NReportText::ColumnParagraphs(const NORXNXA20::PCIMNamespace& cimNamespace,
                                                       const NORXNXA20::PCIMInstance& instance,
                                                       const TReportParameters::TReportProperty& property,
                                                       bool exact) {
  if (property.associationTarget.empty()) {
    return NValueText::ShownParagraphs(instance, property.propertyName, exact);
  }
  std::vector<std::string> paragraphs = AssociatedParagraphs(cimNamespace, instance, property.propertyName,
                                                             property.associationClass, property.associationTarget, exact);
  if (paragraphs.empty() && !property.secondaryAssociationTarget.empty()) {
    paragraphs = AssociatedParagraphs(cimNamespace, instance, property.propertyName, property.associationClass,
                                      property.secondaryAssociationTarget, exact);
  }
  return paragraphs;
}

std::string TWriter::GetPropertyValueFromAssociation(PCIMInstance instance, std::string name,
                                                     std::string associationClass, std::string target,
                                                     std::string separator) {
  const std::optional<NExpectedCell::TCell> cell = NExpectedCell::Find(this);
  if (cell) {
    if (const std::vector<std::string>* ready = NExpectedCell::ReadyParagraphs(
            *cell, instance.get(), name, &associationClass, &target, ExpectsExactCounts(cell))) {
      return ReadyCellText(*cell, *ready, separator);
    }
  }
  return CellText(cell,
                  NReportText::AssociatedParagraphs(cimNamespace, instance, name, associationClass, target,
                                                    ExpectsExactCounts(cell)),
                  separator);
}
