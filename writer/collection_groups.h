// A data collection's sample as both writers show it: its comma-separated fields in three groups.
#pragma once

#include <string>

namespace NCollectionGroups {

// True for the properties that describe the collection itself, whose values are shown as they are.
bool IsHeaderProperty(const std::string& name);

// The first eleven fields of the sample, each without its comma: the first three, " = ", the
// next four, " ", the last four; a field past the end of the text is empty, later ones are dropped.
std::string Grouped(const std::string& sample);

}  // namespace NCollectionGroups
