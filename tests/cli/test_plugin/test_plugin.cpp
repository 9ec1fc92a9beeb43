// "text" plug-ins that misbehave, built twice: one whose report operation returns without writing
// anything, and one (TEST_PLUGIN_RUNS_OUT_OF_MEMORY) that runs out of memory in the middle of its
// report, after a heading.
#include <new>
#include <string>

#include "host/namespace_consumer.h"
#include "writer/text_writer.h"

namespace {

class TMisbehavingConsumer : public NORXNXA20::INamespaceConsumer {
 public:
  const std::string& GetName(NORXNXA20::TCIMContext) override { return name; }
  void Consume([[maybe_unused]] NORXNXA20::PCIMNamespace cimNamespace,
               [[maybe_unused]] NORXNXA20::TCIMContext context) override {
#if defined(TEST_PLUGIN_RUNS_OUT_OF_MEMORY)
    TTextWriter writer;
    writer.BeginReport(cimNamespace, context, "Inventory");
    writer.WriteSectionHeading("Processors", 0, 0);
    throw std::bad_alloc();
#endif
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
  static TMisbehavingConsumer consumer;
  return &consumer;
}
