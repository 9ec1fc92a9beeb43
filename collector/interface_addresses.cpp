// IPv6 addresses from procfs, IPv4 addresses from the kernel or a stand-in file.
#include "collector/interface_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <bitset>

#include "collector/device_text.h"
#include "collector/inventory_roots.h"
#include "collector/sysfs_files.h"

namespace NInventory {

TAddressesByInterface ParseInet6Addresses(const std::string& text) {
  TAddressesByInterface addresses;
  for (const std::string& line : SplitLines(text)) {
    const auto words = SplitWords(line);
    if (words.size() != 6 || words[0].size() != 32) continue;
    in6_addr address{};
    bool valid = true;
    for (std::size_t i = 0; i < 16 && valid; ++i) {
      // Two hex digits make one byte, in the order of the text, which is the network order
      // inet_ntop expects.
      const auto byte = ParseUnsigned(words[0].substr(2 * i, 2), 16);
      valid = byte.has_value();
      if (valid) address.s6_addr[i] = static_cast<unsigned char>(*byte);
    }
    // The prefix length is in hex too: "40" is 64.
    const auto prefix = ParseUnsigned(words[2], 16);
    char formatted[INET6_ADDRSTRLEN];
    if (!valid || !prefix || *prefix > 128 || inet_ntop(AF_INET6, &address, formatted, sizeof formatted) == nullptr) {
      continue;
    }
    addresses[SanitizeDeviceText(words[5])].push_back(std::string(formatted) + "/" + std::to_string(*prefix));
  }
  return addresses;
}

TAddressesByInterface Inet6Addresses(const TInventoryRoots& roots) {
  // A file that can't be read gives an empty map, like a file with no lines.
  return ParseInet6Addresses(ReadWholeFile(JoinPath(roots.procRoot, "net/if_inet6")).value_or(""));
}

TAddressesByInterface Inet4Addresses(const TInventoryRoots& roots) {
  TAddressesByInterface addresses;
  // Other roots must not pick up the addresses of the host that runs this process.
  if (!roots.IsRunningMachine()) {
    for (const auto& row : ReadStandInTable(roots, "ipv4")) {
      if (row.size() == 2) addresses[SanitizeDeviceText(row[0])].push_back(SanitizeDeviceText(row[1]));
    }
    return addresses;
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return addresses;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // getifaddrs can list an interface without an address, so the pointer is tested before its
    // family is read.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || entry->ifa_name == nullptr) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    char formatted[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &address->sin_addr, formatted, sizeof formatted) == nullptr) continue;
    std::size_t prefix = 32;
    if (entry->ifa_netmask != nullptr) {
      const auto* mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask);
      prefix = std::bitset<32>(ntohl(mask->sin_addr.s_addr)).count();
    }
    addresses[SanitizeDeviceText(entry->ifa_name)].push_back(std::string(formatted) + "/" + std::to_string(prefix));
  }
  // The names and addresses belong to the list, so it is freed only after the loop has copied them
  // into strings.
  freeifaddrs(list);
  return addresses;
}

}  // namespace NInventory
