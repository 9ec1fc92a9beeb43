// Builds the fuzz namespace: an item class and a RAID provider class derived from it, parts
// linked to items by an association, and numeric sensors of each kind of reading.
#include "tests/fuzz/fuzz_namespace.h"

#include <cstdint>
#include <string>

#include "platform/nxacore/cim_model.h"

using NORXNXA20::TCIMValue;

// The item class below declares the first five names. The header's extern declarations give these
// constants external linkage; a const at namespace scope would otherwise be local to its file.
const char* const kFuzzPropertyNames[6] = {"Value", "List", "ElementName", "Id", "DateTimeOfCollection", "Missing"};
const char kFuzzAssociation[] = "Fuzz_HasPart";
const char kFuzzPartClass[] = "Fuzz_Part";

namespace {

const char kItemClass[] = "Fuzz_Item";
// Derived from the item class with no properties of its own, so both kinds of item are filled
// alike.
const char kRaidItemClass[] = "ORXSG_zcDiskDrive";
// Shares its index with kReadingTypes and with the cases of Reading; keep all three in the same
// order.
const char* const kSensorClasses[] = {"Fuzz_SignedSensor", "Fuzz_UnsignedSensor", "Fuzz_RealSensor"};
const TCIMValue::TType kReadingTypes[] = {TCIMValue::TType::SignedInteger, TCIMValue::TType::UnsignedInteger,
                                          TCIMValue::TType::Real};

// Signed readings reach 2 * 10^12 either way, beyond 32 bits. Unsigned ones reach 8 * 10^18, which
// still fits 64 bits because the cast widens before multiplying. Dividing by 7 gives reals with
// endless fractions, such as 100 / 7 = 14.2857...
TCIMValue Reading(TFuzzInput& input, std::size_t kind) {
  switch (kind) {
    case 0: return TCIMValue::Signed(std::int64_t{input.Number(-2000000000, 2000000000)} * 1000);
    case 1: return TCIMValue::Unsigned(static_cast<std::uint64_t>(input.Number(0, 2000000000)) * 4000000000u);
    default: return TCIMValue::Real(input.Number(-100000, 100000) / 7.0);
  }
}

}  // namespace

// The order of reads fixes what each input byte means, so moving one changes what saved inputs
// build. An empty input still defines every class but adds no instances.
TFuzzNamespace DecodeNamespace(TFuzzInput& input) {
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass(kItemClass)
      .Key("Id", TCIMValue::TType::String)
      .Property("Value", TCIMValue::TType::String)
      .DisplayName(input.CellText(6))
      .Property("List", TCIMValue::TType::String, true)
      .Property("ElementName", TCIMValue::TType::String)
      .Property("DateTimeOfCollection", TCIMValue::TType::String);
  builder.DefineClass(kRaidItemClass, kItemClass);
  builder.DefineClass(kFuzzPartClass).Key("Id", TCIMValue::TType::String).Property("Value", TCIMValue::TType::String);
  builder.DefineAssociation(kFuzzAssociation).Reference("Item", kItemClass).Reference("Part", kFuzzPartClass);
  for (std::size_t kind = 0; kind < 3; ++kind) {
    builder.DefineClass(kSensorClasses[kind])
        .Key("Id", TCIMValue::TType::String)
        .Property("CurrentReading", kReadingTypes[kind])
        .Property("UnitModifier", TCIMValue::TType::SignedInteger)
        .Property("BaseUnits", TCIMValue::TType::UnsignedInteger);
  }

  // Paths are kept because the instances are fetched only after the namespace is built.
  std::vector<std::pair<std::string, std::string>> created;  // class, object path
  const std::int32_t items = input.Number(0, 5);
  // Runs on across items so that part Ids stay unique: if item 0 has two parts, they take 0 and 1,
  // and item 1 starts at 2.
  int parts = 0;
  for (std::int32_t item = 0; item < items; ++item) {
    const char* className = input.Flag() ? kRaidItemClass : kItemClass;
    std::vector<TCIMValue> list;
    for (std::int32_t element = input.Number(0, 4); element > 0; --element) list.emplace_back(input.CellText(8));
    // The entries of a braced list are evaluated left to right, so the texts take their bytes in
    // the order written.
    const std::string path = builder.AddInstance(
        className, {{"Id", std::to_string(item)},
                    {"Value", input.CellText(24)},
                    {"List", TCIMValue::Array(TCIMValue::TType::String, std::move(list))},
                    {"ElementName", input.CellText(8)},
                    {"DateTimeOfCollection", input.CellText(8)}});
    created.emplace_back(className, path);
    for (std::int32_t part = input.Number(0, 3); part > 0; --part) {
      const std::string partPath =
          builder.AddInstance(kFuzzPartClass, {{"Id", std::to_string(parts++)}, {"Value", input.CellText(8)}});
      builder.Associate(kFuzzAssociation, path, partPath);
    }
  }
  // The countdown also supplies the Id: three sensors get 3, 2 and 1, distinct even within one
  // class.
  for (std::int32_t sensor = input.Number(0, 3); sensor > 0; --sensor) {
    // A byte of 5 gives 2, the real sensor; an exhausted input gives 0, the signed one.
    const std::size_t kind = input.Byte() % 3;
    const std::string path = builder.AddInstance(
        kSensorClasses[kind], {{"Id", std::to_string(sensor)},
                               {"CurrentReading", Reading(input, kind)},
                               {"UnitModifier", TCIMValue::Signed(input.Number(-80, 80))},
                               {"BaseUnits", TCIMValue::Unsigned(static_cast<std::uint64_t>(input.Number(0, 20)))}});
    created.emplace_back(kSensorClasses[kind], path);
  }

  TFuzzNamespace result;
  result.cimNamespace = builder.Build();
  // Items come first, then sensors, in order of creation. Parts are left out, so they are reached
  // through the association.
  for (const auto& [className, path] : created) {
    result.instances.push_back(result.cimNamespace->GetInstance(path, {}));
  }
  // The sensor classes are not listed here, though their instances are in the list above.
  for (const char* className : {kItemClass, kRaidItemClass, kFuzzPartClass}) {
    result.classes.push_back(result.cimNamespace->GetClass(className, {}));
  }
  return result;
}
