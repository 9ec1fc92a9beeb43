// The "text" consumer: wires the report driver to a text writer for one report run.
#include "consumer/text_namespace_consumer.h"

#include <utility>

#include "report/report.h"
#include "writer/text_writer.h"

namespace NORXNXA20 {

namespace {

// Lets go of Consume's arguments, the namespace first, when it is destroyed: declared before the
// report, it runs after the writer and the report are gone, on return and on a throw alike.
class TArgumentRelease {
 public:
  TArgumentRelease(PCIMNamespace& cimNamespace, TCIMContext& context) : heldNamespace(cimNamespace), heldContext(context) {}
  ~TArgumentRelease() {
    heldNamespace.reset();
    heldContext.clear();
  }
  TArgumentRelease(const TArgumentRelease&) = delete;
  TArgumentRelease& operator=(const TArgumentRelease&) = delete;

 private:
  PCIMNamespace& heldNamespace;
  TCIMContext& heldContext;
};

}  // namespace

TTextNamespaceConsumer::TTextNamespaceConsumer(std::string path) : rootPath(std::move(path)) {}

TTextNamespaceConsumer::~TTextNamespaceConsumer() = default;

const std::string& TTextNamespaceConsumer::GetName(TCIMContext) {
  // Made on first use and destroyed when the library is unloaded.
  static const std::string consumerName("text");
  return consumerName;
}

void TTextNamespaceConsumer::Consume(PCIMNamespace cimNamespace, TCIMContext context) {
  TArgumentRelease release(cimNamespace, context);
  TReport report(cimNamespace, context, rootPath);
  TTextWriter writer;  // destroyed, closing the file, before the report
  report.Write(&writer, context);
}

std::string TTextNamespaceConsumer::ConsumePair(PCIMNamespace first, PCIMNamespace second, std::uint64_t,
                                                TCIMContext context) {
  first.reset();
  second.reset();
  context.clear();
  return std::string();
}

}  // namespace NORXNXA20
