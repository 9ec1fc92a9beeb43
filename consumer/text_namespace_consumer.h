// TTextNamespaceConsumer: the consumer named "text"; one Consume call is one report run.
#pragma once

#include <cstdint>
#include <string>

#include "host/namespace_consumer.h"

namespace NORXNXA20 {

class TTextNamespaceConsumer : public INamespaceConsumer {
 public:
  explicit TTextNamespaceConsumer(std::string rootPath);
  ~TTextNamespaceConsumer() override;

  // "text", the same string on every call, whatever the context.
  const std::string& GetName(TCIMContext context) override;
  // Builds the report and a text writer, and lets the report drive the writer. Whatever is
  // thrown reaches the caller unchanged, after the writer, the report and then the arguments
  // have been released.
  void Consume(PCIMNamespace cimNamespace, TCIMContext context) override;
  // The text format writes nothing for a pair: releases its arguments, returns "".
  std::string ConsumePair(PCIMNamespace first, PCIMNamespace second, std::uint64_t arguments,
                          TCIMContext context) override;

  const std::string& GetRootPath() const { return rootPath; }

 private:
  std::string rootPath;
};

}  // namespace NORXNXA20
