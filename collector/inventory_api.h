// Symbol visibility of the inventory library: it is built hidden; this marks what it exports.
#pragma once

#define INVENTORY_API __attribute__((visibility("default")))
