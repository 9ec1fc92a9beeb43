// A plain text listing of a namespace: classes, instances and typed property values.
#pragma once

#include <string>

#include "host/cim_objects.h"

namespace NInventoryTest {

// One line per class ("class NAME : SUPER"), per instance ("  PATH") and per property
// ("    NAME (TYPE) = VALUE", arrays as "[a|b]"), in namespace order.
std::string DumpNamespace(const NORXNXA20::PCIMNamespace& nameSpace);

}  // namespace NInventoryTest
