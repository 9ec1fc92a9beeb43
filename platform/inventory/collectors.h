// The collectors of the live inventory, one per source of information, all of one shape.
#pragma once

#include "platform/inventory/inventory.h"

namespace NInventory {

using NORXNXA20::TNamespaceBuilder;

// Declares the collectors, which read their source beneath the given roots and add what they find
// to the builder. They return no status, so a caller learns of an unreadable source only from what
// the builder lacks.
void CollectComputerSystem(const TInventoryRoots& roots, TNamespaceBuilder& builder);
void CollectOperatingSystem(const TInventoryRoots& roots, TNamespaceBuilder& builder);
void CollectProcessors(const TInventoryRoots& roots, TNamespaceBuilder& builder);
// Can add two classes: CIM_Memory for the totals and CIM_PhysicalMemory for the modules.
void CollectMemory(const TInventoryRoots& roots, TNamespaceBuilder& builder);
void CollectBlockDevices(const TInventoryRoots& roots, TNamespaceBuilder& builder);
void CollectNetworkPorts(const TInventoryRoots& roots, TNamespaceBuilder& builder);
void CollectPciDevices(const TInventoryRoots& roots, TNamespaceBuilder& builder);
void CollectUsbDevices(const TInventoryRoots& roots, TNamespaceBuilder& builder);
void CollectSensors(const TInventoryRoots& roots, TNamespaceBuilder& builder);
void CollectLoadSamples(const TInventoryRoots& roots, TNamespaceBuilder& builder);

}  // namespace NInventory
