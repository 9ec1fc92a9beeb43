// The export plug-in's entry point: the factory that the host looks up by name after loading it.
#include "host/root_object.h"
#include "host/visibility.h"
#include "json_export/plugin_state.h"

boost::shared_ptr<NORXNXA20::TJsonNamespaceConsumer> sharedJsonConsumer;

// Each call replaces the consumer: the earlier one is destroyed here, since the library hands
// out no other shared reference. The returned pointer belongs to the library.
extern "C" TEXT_API NORXNXA20::INamespaceConsumer* json_CreateINamespaceConsumer() {
  // boost::shared_ptr deletes the consumer itself if its count cannot be allocated, and the
  // assignment runs only once both exist, so a failure leaves the earlier consumer in place.
  sharedJsonConsumer = boost::shared_ptr<NORXNXA20::TJsonNamespaceConsumer>(
      new NORXNXA20::TJsonNamespaceConsumer(NORXNXA20::TOSSpecific::GetNXARootPath()));
  const boost::shared_ptr<NORXNXA20::TJsonNamespaceConsumer> held = sharedJsonConsumer;
  return held.get();
}
