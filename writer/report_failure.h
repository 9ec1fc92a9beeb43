// How the text writer reports a failure: the message to the host's logger, then the exception.
#pragma once

#include <cstdint>
#include <string>

// Sends message to the host's logger (level 0), then throws TNXAException with statusCode.
[[noreturn]] void ThrowReportFailure(const std::string& message, std::int32_t statusCode);
