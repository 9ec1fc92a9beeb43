// How the text writer reports a failure: the message to the host's logger, then the exception.
#pragma once

#include <cstdint>
#include <string>

class TReportFile;

// The messages of the text writer's failures.
constexpr char kOpenFailedMessage[] = "Report: Failed to open output file";
constexpr char kWriteFailedMessage[] = "Report: Failed to write output file";

// Sends message to the host's logger (level 0), then throws TNXAException with statusCode.
[[noreturn]] void ThrowReportFailure(const std::string& message, std::int32_t statusCode);
// Sends message, then "cannot write <report>: <the system's reason>" (with "; the partial report
// is <report>.partial" when the file was kept as that) to the host's logger, then throws
// statusCode.
[[noreturn]] void ThrowFileFailure(const std::string& message, std::int32_t statusCode, const TReportFile& file);
