// The field layouts that the report library reads, pinned: each field's type, and the fields in
// their declaration order, so that a reordered or retyped field fails the build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "report/report.h"
#include "report/report_parameters.h"
#include "writer/writer.h"

// offsetof of a class with virtual operations is supported by the compilers we build with.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

#define PINNED_FIELD(CLASS, FIELD, TYPE) \
  static_assert(std::is_same<decltype(CLASS::FIELD), TYPE>::value, #CLASS "::" #FIELD " is not " #TYPE)
// The test is a strict less-than on offsets, not on adjacency, so a field inserted between FIRST
// and SECOND passes. A new field therefore gets its own PINNED_FIELD line, and the link across it
// becomes two: FIRST to the new field, the new field to SECOND.
#define PINNED_ORDER(CLASS, FIRST, SECOND) \
  static_assert(offsetof(CLASS, FIRST) < offsetof(CLASS, SECOND), #CLASS "::" #FIRST " is not before " #SECOND)

// TWriter's fields are protected: its friend checks them.
struct TWriterFieldLayout {
  using TNamedHandles = std::map<std::string, boost::shared_ptr<void>>;
  // The type is named through the alias PCIMNamespace, so the field is held to whatever that alias
  // names; a change of the alias alone passes.
  PINNED_FIELD(TWriter, cimNamespace, TWriter::PCIMNamespace);
  PINNED_FIELD(TWriter, outputName, std::string);
  PINNED_FIELD(TWriter, driverText, std::string);
  PINNED_FIELD(TWriter, extraText, std::string);
  PINNED_FIELD(TWriter, formatName, std::string);
  // is_same wants the exact type: an unsigned or enum field of the same four bytes would fail here
  // too.
  PINNED_FIELD(TWriter, tableMode, std::int32_t);
  // The map type has a comma outside parentheses, which the preprocessor would take as the end of
  // a macro argument, so the alias TNamedHandles is passed instead.
  PINNED_FIELD(TWriter, namedHandles, TNamedHandles);
  PINNED_FIELD(TWriter, textList, std::vector<std::string>);
  // Seven links between neighbours order all eight fields, because less-than carries along the
  // chain: cimNamespace before outputName and outputName before driverText also put cimNamespace
  // before driverText.
  PINNED_ORDER(TWriter, cimNamespace, outputName);
  PINNED_ORDER(TWriter, outputName, driverText);
  PINNED_ORDER(TWriter, driverText, extraText);
  PINNED_ORDER(TWriter, extraText, formatName);
  PINNED_ORDER(TWriter, formatName, tableMode);
  PINNED_ORDER(TWriter, tableMode, namedHandles);
  PINNED_ORDER(TWriter, namedHandles, textList);
};

using TPinnedProperty = TReportParameters::TReportProperty;
// From here on the checks stand at namespace scope, so they compile only while the fields are
// accessible from outside their class.
PINNED_FIELD(TPinnedProperty, propertyName, std::string);
PINNED_FIELD(TPinnedProperty, columnWidth, std::string);
PINNED_FIELD(TPinnedProperty, label, std::string);
PINNED_FIELD(TPinnedProperty, associationClass, std::string);
PINNED_FIELD(TPinnedProperty, associationTarget, std::string);
PINNED_FIELD(TPinnedProperty, secondaryAssociationTarget, std::string);
PINNED_FIELD(TPinnedProperty, separator, TPinnedProperty::ArrayValueSeparator);
PINNED_FIELD(TPinnedProperty, flag, bool);
// The type check on separator names ArrayValueSeparator and would still pass if that type changed
// its size. At one byte instead of four, flag could start one byte after separator rather than
// four, with the order unchanged.
static_assert(sizeof(TPinnedProperty::ArrayValueSeparator) == 4, "the separator is a 32-bit value");
// The first six fields are all strings, so swapping two of them gets past the type checks; these
// links catch it.
PINNED_ORDER(TPinnedProperty, propertyName, columnWidth);
PINNED_ORDER(TPinnedProperty, columnWidth, label);
PINNED_ORDER(TPinnedProperty, label, associationClass);
PINNED_ORDER(TPinnedProperty, associationClass, associationTarget);
PINNED_ORDER(TPinnedProperty, associationTarget, secondaryAssociationTarget);
PINNED_ORDER(TPinnedProperty, secondaryAssociationTarget, separator);
PINNED_ORDER(TPinnedProperty, separator, flag);

PINNED_FIELD(TReportParameters, flag1, bool);
PINNED_FIELD(TReportParameters, text1, std::string);
PINNED_FIELD(TReportParameters, text2, std::string);
// This pins only which element type the vector holds; the fields inside an element are pinned
// below through TPinnedClass.
PINNED_FIELD(TReportParameters, classes, std::vector<TReportParameters::TReportClass>);
PINNED_FIELD(TReportParameters, flag2, bool);
PINNED_ORDER(TReportParameters, flag1, text1);
PINNED_ORDER(TReportParameters, text1, text2);
PINNED_ORDER(TReportParameters, text2, classes);
PINNED_ORDER(TReportParameters, classes, flag2);

using TPinnedClass = TReportParameters::TReportClass;
PINNED_FIELD(TPinnedClass, text1, std::string);
PINNED_FIELD(TPinnedClass, text2, std::string);
PINNED_FIELD(TPinnedClass, flag1, bool);
PINNED_FIELD(TPinnedClass, flag2, bool);
PINNED_FIELD(TPinnedClass, text3, std::string);
PINNED_FIELD(TPinnedClass, number1, std::int32_t);
PINNED_FIELD(TPinnedClass, text4, std::string);
PINNED_FIELD(TPinnedClass, properties, std::vector<TPinnedProperty>);
PINNED_FIELD(TPinnedClass, text5, std::string);
PINNED_FIELD(TPinnedClass, flag3, bool);
PINNED_FIELD(TPinnedClass, text6, std::string);
PINNED_FIELD(TPinnedClass, text7, std::string);
PINNED_FIELD(TPinnedClass, text8, std::string);
PINNED_FIELD(TPinnedClass, text9, std::string);
PINNED_FIELD(TPinnedClass, flag4, bool);
// The sorter lies in the class by value, so growing it would move the fields after it without
// breaking a link; the size check on TInstanceSorter guards against that.
PINNED_FIELD(TPinnedClass, sorter, TReportParameters::TInstanceSorter);
PINNED_FIELD(TPinnedClass, flag5, bool);
// A class holds further classes of its own type, so this one set of checks covers every depth of
// nesting.
PINNED_FIELD(TPinnedClass, nestedClasses, std::vector<TPinnedClass>);
PINNED_FIELD(TPinnedClass, number2, std::int32_t);
PINNED_ORDER(TPinnedClass, text1, text2);
PINNED_ORDER(TPinnedClass, text2, flag1);
PINNED_ORDER(TPinnedClass, flag1, flag2);
PINNED_ORDER(TPinnedClass, flag2, text3);
PINNED_ORDER(TPinnedClass, text3, number1);
PINNED_ORDER(TPinnedClass, number1, text4);
PINNED_ORDER(TPinnedClass, text4, properties);
PINNED_ORDER(TPinnedClass, properties, text5);
PINNED_ORDER(TPinnedClass, text5, flag3);
PINNED_ORDER(TPinnedClass, flag3, text6);
PINNED_ORDER(TPinnedClass, text6, text7);
PINNED_ORDER(TPinnedClass, text7, text8);
PINNED_ORDER(TPinnedClass, text8, text9);
PINNED_ORDER(TPinnedClass, text9, flag4);
PINNED_ORDER(TPinnedClass, flag4, sorter);
PINNED_ORDER(TPinnedClass, sorter, flag5);
PINNED_ORDER(TPinnedClass, flag5, nestedClasses);
PINNED_ORDER(TPinnedClass, nestedClasses, number2);

using TPinnedSortKey = TReportParameters::TInstanceSorter::TSortKey;
PINNED_FIELD(TReportParameters::TInstanceSorter, keys, std::vector<TPinnedSortKey>);
// With a single field there is no neighbour to link to, so the size stands in for the order check:
// a bool added beside keys would make the sorter larger than the vector.
static_assert(sizeof(TReportParameters::TInstanceSorter) == sizeof(std::vector<TPinnedSortKey>),
              "the sorter holds its keys and nothing else");
PINNED_FIELD(TPinnedSortKey, key, std::string);
PINNED_FIELD(TPinnedSortKey, flag1, bool);
PINNED_FIELD(TPinnedSortKey, flag2, bool);
PINNED_ORDER(TPinnedSortKey, key, flag1);
PINNED_ORDER(TPinnedSortKey, flag1, flag2);

// A shared_ptr to another class would take the same room, but it fails here because the pointee is
// part of the type.
PINNED_FIELD(TReportParametersBuilder, handle, boost::shared_ptr<TReportDefinition>);
PINNED_FIELD(TReportParametersBuilder, text, std::string);
PINNED_FIELD(TReportParametersBuilder, flag, bool);
PINNED_ORDER(TReportParametersBuilder, handle, text);
PINNED_ORDER(TReportParametersBuilder, text, flag);

PINNED_FIELD(TReport, handle, boost::shared_ptr<TReportRun>);
PINNED_FIELD(TReport, text1, std::string);
PINNED_FIELD(TReport, text2, std::string);
PINNED_FIELD(TReport, text3, std::string);
PINNED_FIELD(TReport, flag, bool);
PINNED_ORDER(TReport, handle, text1);
PINNED_ORDER(TReport, text1, text2);
PINNED_ORDER(TReport, text2, text3);
PINNED_ORDER(TReport, text3, flag);

#undef PINNED_FIELD
#undef PINNED_ORDER

#pragma GCC diagnostic pop
