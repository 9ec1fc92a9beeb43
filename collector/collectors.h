// The collectors of the live inventory, one per source of information, all of one shape.
#pragma once

#include "collector/inventory.h"
#include "collector/shared_sources.h"

namespace NInventory {

using NORXNXA20::TNamespaceBuilder;

// Every collector has the same signature, which lets InventoryCollectors keep them in one table
// and CollectInventory call them in a loop. Each is given the roots to read under, the sources
// shared by the run and the builder that receives its classes and instances; nothing is returned.
// A new collector needs a declaration here and an entry in that table, since the declaration alone
// does not make it run.
void CollectComputerSystem(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectOperatingSystem(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectProcessors(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectMemory(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectBlockDevices(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectNetworkPorts(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectPciDevices(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectUsbDevices(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectPowerSupplies(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectSensors(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
// Declaration order is not run order: the table runs this one straight after CollectBlockDevices.
void CollectNvmeControllers(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectStorageNetworks(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
// Runs directly after CollectProcessors, ahead of the memory collectors.
void CollectCpuVulnerabilities(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
void CollectMemoryErrors(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
// Runs just before CollectLoadSamples, as the last collector whose files can still be counted
// there.
void CollectThermal(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);
// Last: the data collection also counts the files the collectors before it could not understand.
void CollectLoadSamples(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder);

}  // namespace NInventory
