// The out-of-line destructors that anchor the interfaces' tables in the host core.
#include "host/cim_objects.h"
#include "host/namespace_consumer.h"
#include "host/root_object.h"

namespace NORXNXA20 {

ICIMPropertyDecl::~ICIMPropertyDecl() = default;
ICIMClass::~ICIMClass() = default;
ICIMProperty::~ICIMProperty() = default;
ICIMInstance::~ICIMInstance() = default;
ICIMNamespace::~ICIMNamespace() = default;
ILogger::~ILogger() = default;
INamespaceConsumer::~INamespaceConsumer() = default;

}  // namespace NORXNXA20
