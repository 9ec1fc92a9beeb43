// Object paths of instances: the class name and the key values, or a running number.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/cim_value.h"

namespace NORXNXA20 {

// CIM_DiskDrive.DeviceID="sda",SystemName="srv1": keys in declaration order, texts quoted
// with '"' and '\' escaped, numbers and booleans bare.
// Each key is its name and its value.
std::string FormatObjectPath(const std::string& className,
                             const std::vector<std::pair<const std::string*, const TCIMValue*>>& keys);
// CIM_OperatingSystem.@1 for the first instance of a class without keys.
std::string FormatKeylessObjectPath(const std::string& className, std::uint64_t number);

}  // namespace NORXNXA20
