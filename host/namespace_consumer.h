// INamespaceConsumer: what a plug-in gives the host, and the factory the host looks up by name.
#pragma once

#include <cstdint>
#include <string>

#include "host/cim_objects.h"
#include "host/visibility.h"

namespace NORXNXA20 {

class HOST_API INamespaceConsumer {
 public:
  virtual ~INamespaceConsumer();                                                         // 1
  virtual const std::string& GetName(TCIMContext context) = 0;                           // 2
  virtual void Consume(PCIMNamespace cimNamespace, TCIMContext context) = 0;             // 3
  virtual std::string ConsumePair(PCIMNamespace first, PCIMNamespace second,
                                  std::uint64_t arguments, TCIMContext context) = 0;     // 4
};

}  // namespace NORXNXA20

// The factory a plug-in named NAME exports as NAME_CreateINamespaceConsumer.
typedef NORXNXA20::INamespaceConsumer* (*TCreateINamespaceConsumer)();
