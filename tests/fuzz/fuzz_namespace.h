// A namespace decoded from fuzz input: items (some of a RAID provider class) with a text, a list
// and associated parts, and numeric sensors, for the cells to read.
#pragma once

#include <vector>

#include "host/cim_objects.h"
#include "tests/fuzz/fuzz_input.h"

struct TFuzzNamespace {
  NORXNXA20::PCIMNamespace cimNamespace;
  std::vector<NORXNXA20::PCIMInstance> instances;  // items and sensors
  std::vector<NORXNXA20::PCIMClass> classes;
};

// Names of the item's properties a column may ask for; the last is declared nowhere.
extern const char* const kFuzzPropertyNames[6];
extern const char kFuzzAssociation[];
extern const char kFuzzPartClass[];

TFuzzNamespace DecodeNamespace(TFuzzInput& input);
