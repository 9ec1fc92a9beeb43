// Fills the property list of one instance, leaving out every value the machine did not give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/nxacore/cim_model.h"

namespace NInventory {

typedef NORXNXA20::TNamespaceBuilder::TPropertyValues TPropertyValues;

void AddText(TPropertyValues& values, const std::string& name, const std::optional<std::string>& text);
void AddUnsigned(TPropertyValues& values, const std::string& name, const std::optional<std::uint64_t>& number);
void AddSigned(TPropertyValues& values, const std::string& name, const std::optional<std::int64_t>& number);
void AddReal(TPropertyValues& values, const std::string& name, const std::optional<double>& number);
void AddBoolean(TPropertyValues& values, const std::string& name, const std::optional<bool>& flag);
void AddDateTime(TPropertyValues& values, const std::string& name, const std::optional<std::string>& text);
// A string array; left out when it has no element.
void AddTextArray(TPropertyValues& values, const std::string& name, const std::vector<std::string>& texts);

}  // namespace NInventory
