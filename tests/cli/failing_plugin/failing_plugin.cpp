// A "text" plug-in that runs out of memory in the middle of its report: a heading is written,
// then the allocation fails.
#include <new>
#include <string>

#include "host/namespace_consumer.h"
#include "writer/text_writer.h"

namespace {

class TFailingConsumer : public NORXNXA20::INamespaceConsumer {
 public:
  const std::string& GetName(NORXNXA20::TCIMContext) override { return name; }
  void Consume(NORXNXA20::PCIMNamespace cimNamespace, NORXNXA20::TCIMContext context) override {
    TTextWriter writer;
    writer.BeginReport(cimNamespace, context, "Inventory");
    writer.WriteSectionHeading("Processors", 0, 0);
    throw std::bad_alloc();
  }
  std::string ConsumePair(NORXNXA20::PCIMNamespace, NORXNXA20::PCIMNamespace, std::uint64_t,
                          NORXNXA20::TCIMContext) override {
    return std::string();
  }

 private:
  std::string name = "text";
};

}  // namespace

extern "C" __attribute__((visibility("default"))) NORXNXA20::INamespaceConsumer* text_CreateINamespaceConsumer() {
  static TFailingConsumer consumer;
  return &consumer;
}
