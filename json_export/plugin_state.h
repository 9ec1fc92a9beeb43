// The export plug-in's module-wide state: the one consumer that the factory made last.
#pragma once

#include <boost/shared_ptr.hpp>

#include "json_export/json_namespace_consumer.h"

// Empty until the factory first runs; released when the library is unloaded.
extern boost::shared_ptr<NORXNXA20::TJsonNamespaceConsumer> sharedJsonConsumer;
