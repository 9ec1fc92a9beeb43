// The classes and properties of a namespace of inventory changes (docs/inventory-changes.md),
// named once for the comparison that writes them and the report that reads them.
#pragma once

namespace NChangeRecords {

// One instance: what was compared with what.
inline const char* const ComparisonClass = "CIM_InventoryComparison";
inline const char* const OldInventory = "OldInventory";
inline const char* const NewInventory = "NewInventory";
inline const char* const VolatileCompared = "VolatileCompared";

// One instance per section with changes: how many instances were added, removed and changed.
inline const char* const CountClass = "CIM_InventoryChangeCount";
inline const char* const ClassName = "ClassName";
inline const char* const ClassTitle = "ClassTitle";
inline const char* const Added = "Added";
inline const char* const Removed = "Removed";
inline const char* const Changed = "Changed";

// One instance per change, numbered in report order.
inline const char* const ChangeClass = "CIM_InventoryChange";
inline const char* const Number = "Number";
inline const char* const Change = "Change";
inline const char* const Machine = "Machine";
inline const char* const Instance = "Instance";
inline const char* const PropertyName = "PropertyName";
inline const char* const PropertyLabel = "PropertyLabel";
inline const char* const ValueType = "ValueType";
inline const char* const Unit = "Unit";
inline const char* const OldValue = "OldValue";
inline const char* const NewValue = "NewValue";
// Of a changed value that says whether something works: the condition that says it does not.
inline const char* const Attention = "Attention";
// Of such a change: true when it held on the old side only, what needed a person does no more.
inline const char* const AttentionCleared = "AttentionCleared";
// Parallel arrays, one element per value: of an instance added or removed, what tells it; of a
// changed value, the instance's values it is read with.
inline const char* const DetailNames = "DetailNames";
inline const char* const DetailLabels = "DetailLabels";
inline const char* const DetailTypes = "DetailTypes";
inline const char* const DetailUnits = "DetailUnits";
inline const char* const DetailValues = "DetailValues";

// One instance per condition that holds for an instance added, numbered in report order: the
// change it belongs to (ChangeNumber), and of the change records its ClassName, ClassTitle,
// Machine, Instance (the one instance), PropertyName, PropertyLabel, ValueType, Unit, NewValue
// (the value; of a "members" condition the members it holds for), Attention (the condition)
// and the Detail arrays (the values it is read with: its limit, a sensor's scale and unit).
inline const char* const FindingClass = "CIM_InventoryFinding";
inline const char* const ChangeNumber = "ChangeNumber";

// The texts of Change.
inline const char* const ChangeAdded = "added";
inline const char* const ChangeRemoved = "removed";
inline const char* const ChangeChanged = "changed";
inline const char* const ChangeSectionAdded = "section added";
inline const char* const ChangeSectionRemoved = "section removed";
inline const char* const ChangeMachineAdded = "machine added";
inline const char* const ChangeMachineRemoved = "machine removed";
inline const char* const ChangeMachineNotCollected = "machine not collected";

// The ClassTitle of the count and the changes of machines that joined or left a fleet.
inline const char* const MachinesTitle = "Machines";

}  // namespace NChangeRecords
