// The IP addresses of network interfaces, as "address/prefix" texts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "collector/inventory.h"

namespace NInventory {

typedef std::map<std::string, std::vector<std::string>> TAddressesByInterface;

// The addresses of an /proc/net/if_inet6 text by interface, in file order, in the compressed
// form ("fe80::1/64"); malformed lines are skipped.
INVENTORY_API TAddressesByInterface ParseInet6Addresses(const std::string& text);

// IPv6 addresses from the roots' /proc/net/if_inet6.
TAddressesByInterface Inet6Addresses(const TInventoryRoots& roots);
// IPv4 addresses: getifaddrs() on the running machine, the stand-in file "ipv4" otherwise.
TAddressesByInterface Inet4Addresses(const TInventoryRoots& roots);

}  // namespace NInventory
