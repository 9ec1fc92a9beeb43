// A "text" plug-in whose report operation returns without writing anything.
#include <string>

#include "host/namespace_consumer.h"

namespace {

class TSilentConsumer : public NORXNXA20::INamespaceConsumer {
 public:
  const std::string& GetName(NORXNXA20::TCIMContext) override { return name; }
  // Returns normally without touching the namespace, so the caller gets no exception, only a
  // report that was never written.
  void Consume(NORXNXA20::PCIMNamespace, NORXNXA20::TCIMContext) override {}
  std::string ConsumePair(NORXNXA20::PCIMNamespace, NORXNXA20::PCIMNamespace, std::uint64_t,
                          NORXNXA20::TCIMContext) override {
    return std::string();
  }

 private:
  std::string name = "text";
};

}  // namespace

extern "C" __attribute__((visibility("default"))) NORXNXA20::INamespaceConsumer* text_CreateINamespaceConsumer() {
  // A static object outlives the call, so the returned pointer stays valid; every call gives the
  // same consumer, and the caller must not delete it.
  static TSilentConsumer consumer;
  return &consumer;
}
