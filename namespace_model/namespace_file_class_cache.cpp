// The classes that namespace files declare, kept once for every file that declares them alike.
#include "namespace_model/namespace_file_class_cache.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

namespace NCimreport::NNamespaceFile {

namespace {

using TKind = TFileValue::TKind;

// The keys of some forty versions of a fleet's classes (those of one machine take some 23 KiB),
// and with what they stand for a few MiB: small beside what a fleet report holds, also when a
// file of ever new classes churns them.
constexpr std::size_t keptKeyBytes = std::size_t{1} << 20;

template <typename TNumber>
void AppendBytes(TNumber number, std::string& key) {
  char bytes[sizeof number];
  std::memcpy(bytes, &number, sizeof number);
  key.append(bytes, sizeof number);
}

void AppendText(const std::string& text, std::string& key) {
  AppendBytes(text.size(), key);
  key += text;
}

// Each value as its kind and what that kind holds; the lengths make the key unambiguous.
void AppendValue(const TFileValue& value, std::string& key) {
  key += static_cast<char>(value.kind);
  switch (value.kind) {
    case TKind::Null: break;
    case TKind::Boolean: key += value.boolean ? '1' : '0'; break;
    case TKind::Integer: AppendBytes(value.integer, key); break;
    case TKind::Unsigned: AppendBytes(value.unsignedNumber, key); break;
    case TKind::Real: AppendBytes(value.real, key); break;
    case TKind::String: AppendText(value.text, key); break;
    case TKind::Array:
      AppendBytes(value.Elements().size(), key);
      for (const TFileValue& element : value.Elements()) AppendValue(element, key);
      break;
    case TKind::Object:
      AppendBytes(value.Members().size(), key);
      for (const TFileValue::TMember& member : value.Members()) {
        AppendText(member.first, key);
        AppendValue(member.second, key);
      }
      break;
  }
}

// Leaked on purpose: the classes kept are let go with the process, not one object at a time.
struct TClassCache {
  std::mutex lock;
  std::unordered_map<std::string, TSharedClass> classes;
  std::deque<std::string> keysInOrder;  // of the classes kept, the oldest first
  std::size_t keyBytes = 0;
};

TClassCache& Cache() {
  static TClassCache* const cache = new TClassCache;
  return *cache;
}

}  // namespace

void EntryKey(const TFileValue& entry, std::string& key) {
  key.clear();
  AppendValue(entry, key);
}

std::optional<TSharedClass> FindSharedClass(const std::string& key) {
  TClassCache& cache = Cache();
  const std::lock_guard<std::mutex> held(cache.lock);
  const auto found = cache.classes.find(key);
  if (found == cache.classes.end()) return std::nullopt;
  return found->second;
}

void KeepSharedClass(const std::string& key, TSharedClass shared) {
  TClassCache& cache = Cache();
  const std::lock_guard<std::mutex> held(cache.lock);
  const auto [at, added] = cache.classes.insert_or_assign(key, std::move(shared));
  if (!added) return;
  cache.keysInOrder.push_back(at->first);
  cache.keyBytes += key.size();
  while (cache.keyBytes > keptKeyBytes && cache.keysInOrder.size() > 1) {
    cache.keyBytes -= cache.keysInOrder.front().size();
    cache.classes.erase(cache.keysInOrder.front());
    cache.keysInOrder.pop_front();
  }
}

}  // namespace NCimreport::NNamespaceFile
