// The "json" consumer: wires the report driver to an export writer for one run.
#include "json_export/json_namespace_consumer.h"

#include <utility>

#include "host/page_width.h"
#include "json_export/json_writer.h"
#include "report/report.h"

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

TJsonNamespaceConsumer::TJsonNamespaceConsumer(std::string path) : rootPath(std::move(path)) {}

TJsonNamespaceConsumer::~TJsonNamespaceConsumer() = default;

const std::string& TJsonNamespaceConsumer::GetName(TCIMContext) {
  // Made on first use and destroyed when the library is unloaded.
  static const std::string consumerName("json");
  return consumerName;
}

void TJsonNamespaceConsumer::Consume(PCIMNamespace cimNamespace, TCIMContext context) {
  TArgumentRelease release(cimNamespace, context);
  context[NPageWidth::kContextKey] = TCIMValue::Unsigned(static_cast<std::uint64_t>(NPageWidth::kWidest));
  TReport report(cimNamespace, context, rootPath);
  TJsonWriter writer;  // destroyed, publishing the file, before the report
  report.Write(&writer, context);
}

std::string TJsonNamespaceConsumer::ConsumePair(PCIMNamespace first, PCIMNamespace second, std::uint64_t,
                                                TCIMContext context) {
  first.reset();
  second.reset();
  context.clear();
  return std::string();
}

}  // namespace NORXNXA20
