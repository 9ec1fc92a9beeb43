// TNXAStatusCode and TNXAException: how the host core and its plug-ins report failures.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "host/visibility.h"

namespace NORXNXA20 {

// A status number; the host core knows the text of each.
class HOST_API TNXAStatusCode {
 public:
  explicit TNXAStatusCode(std::int32_t number) : code(number) {}
  std::int32_t GetCode() const { return code; }
  // The code's text, for example "Access denied" for 27; "Status code N" for an unknown N.
  // The reference stays valid until the host core is unloaded.
  const std::string& TranslateStatusCode() const noexcept;

 private:
  std::int32_t code;
};

// The status codes that this system throws.
namespace NStatus {
constexpr std::int32_t InternalError = 5;
constexpr std::int32_t FileOpenFailed = 11;
constexpr std::int32_t FileWriteFailed = 12;
constexpr std::int32_t InvalidArgument = 22;
constexpr std::int32_t AccessDenied = 27;
constexpr std::int32_t ParameterMissing = 32;
}  // namespace NStatus

// The exception of the host core. It carries only its status code; the failure's message goes
// to the host's logger before the throw. Its members are inline and built into every user.
class HOST_API TNXAException : public std::exception {
 public:
  explicit TNXAException(TNXAStatusCode code) : std::exception(), statusCode(code) {}
  TNXAException(const TNXAException& other) : std::exception(other), statusCode(other.statusCode) {}
  TNXAException& operator=(const TNXAException&) = default;
  ~TNXAException() override = default;

  const char* what() const noexcept override { return statusCode.TranslateStatusCode().c_str(); }
  TNXAStatusCode GetStatusCode() const { return statusCode; }

 private:
  TNXAStatusCode statusCode;
};

}  // namespace NORXNXA20
