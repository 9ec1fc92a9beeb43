// TJsonNamespaceConsumer: the consumer named "json"; one Consume call is one export run.
#pragma once

#include <cstdint>
#include <string>

#include "host/namespace_consumer.h"

namespace NORXNXA20 {

class TJsonNamespaceConsumer : public INamespaceConsumer {
 public:
  explicit TJsonNamespaceConsumer(std::string rootPath);
  ~TJsonNamespaceConsumer() override;

  // "json", the same string on every call, whatever the context.
  const std::string& GetName(TCIMContext context) override;
  // Builds the report and an export writer, and lets the report drive the writer, on the widest
  // page whatever width the context asks for: the report library then breaks a value into lines
  // only where it is wider than its column on that page. Whatever is thrown reaches the caller
  // unchanged, after the writer, the report and then the arguments have been released.
  void Consume(PCIMNamespace cimNamespace, TCIMContext context) override;
  // The export writes nothing for a pair: releases its arguments, returns "".
  std::string ConsumePair(PCIMNamespace first, PCIMNamespace second, std::uint64_t arguments,
                          TCIMContext context) override;

  const std::string& GetRootPath() const { return rootPath; }

 private:
  std::string rootPath;
};

}  // namespace NORXNXA20
