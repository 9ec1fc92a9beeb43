// The texts of the status codes.
#include <map>
#include <mutex>
#include <string>

#include "host/status.h"

namespace NORXNXA20 {

namespace {

// Texts of unknown codes are made once and kept, so that every returned reference stays valid.
// The table is never destroyed: an exception's what() may still be asked during program exit.
struct TStatusTexts {
  std::mutex lock;
  std::map<std::int32_t, std::string> texts{
      {NStatus::InternalError, "Internal error"},
      {NStatus::FileOpenFailed, "Failed to open file"},
      {NStatus::FileWriteFailed, "Failed to write file"},
      {NStatus::InvalidArgument, "Invalid argument"},
      {NStatus::AccessDenied, "Access denied"},
      {NStatus::ParameterMissing, "Required parameter missing"},
  };
};

TStatusTexts& GetStatusTexts() {
  static TStatusTexts* table = new TStatusTexts;
  return *table;
}

}  // namespace

const std::string& TNXAStatusCode::TranslateStatusCode() const noexcept {
  TStatusTexts& table = GetStatusTexts();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.texts.find(code);
  if (found == table.texts.end()) {
    found = table.texts.emplace(code, "Status code " + std::to_string(code)).first;
  }
  return found->second;
}

}  // namespace NORXNXA20
