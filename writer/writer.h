// TWriter: the abstract report writer that the report driver calls operation by operation.
//
// The order of the virtual operations is binding: the driver calls them by their place in the
// table. The destructor is not virtual, so a writer is always destroyed as its own type. The
// fields, special members, table and the two empty bodies belong to the plug-in; the non-virtual
// helpers belong to the report library.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "host/cim_objects.h"
#include "host/report_table.h"
#include "host/visibility.h"
#include "report/report_parameters.h"

class TEXT_API TWriter {
 public:
  typedef TReportParameters::TReportProperty TReportProperty;
  typedef NORXNXA20::PCIMNamespace PCIMNamespace;
  typedef NORXNXA20::PCIMClass PCIMClass;
  typedef NORXNXA20::PCIMInstance PCIMInstance;
  typedef NORXNXA20::PCIMProperty PCIMProperty;
  typedef NORXNXA20::PCIMPropertyDecl PCIMPropertyDecl;
  typedef NORXNXA20::TCIMContext TCIMContext;

  TWriter();
  TWriter(const TWriter& other);
  TWriter& operator=(const TWriter& other);
  ~TWriter();  // deliberately not virtual

  virtual void BeginReport(PCIMNamespace cimNamespace, TCIMContext context, const std::string& text) = 0;  // 1
  virtual void WriterHookOne() = 0;                                                  // 2
  virtual void WriterHookTwo() = 0;                                                  // 3
  virtual void WriterHookThree(std::int32_t value) = 0;                              // 4
  virtual void WriterHookFour() = 0;                                                 // 5
  virtual void WriteZarnicRawDataReport(const std::string& first, const std::string& second);  // 6
  virtual void WriteParameterReport(TReportParameters parameters) = 0;               // 7
  virtual void WriteSecondParameterReport(TReportParameters parameters) = 0;         // 8
  virtual void SetLinkSortable();                                                    // 9
  virtual void WriterHookFive(std::int32_t value) = 0;                               // 10
  virtual void WriterHookSix() = 0;                                                  // 11
  virtual void WriterHookSeven() = 0;                                                // 12
  virtual void WriterHookEight() = 0;                                                // 13
  virtual void WriteSectionHeading(const std::string& title, std::int32_t first, std::int32_t second) = 0;  // 14
  virtual void WriterHookNine(std::int32_t first, std::int32_t second, std::int32_t third) = 0;  // 15
  virtual void WriterHookTen() = 0;                                                  // 16
  virtual void WriteSubsectionHeading(const std::string& text, std::int32_t first, std::int32_t second) = 0;  // 17
  virtual void BeginTable(std::string widthPercent, std::int32_t first, std::int32_t second) = 0;  // 18
  virtual void BeginNameValueTable(std::string tableWidthPercent, std::string nameColumnPercent,
                                   std::int32_t value) = 0;                          // 19
  virtual void WriteTableHeaderCell(PCIMClass cimClass, TReportProperty property) = 0;  // 20
  virtual void WriteTableRule() = 0;                                                 // 21
  virtual void BeginTableRow(const bool& flag) = 0;                                  // 22
  virtual void EndTableRow() = 0;                                                    // 23
  virtual void EndTable() = 0;                                                       // 24
  virtual void WriteFirstLineValueCell(TReportProperty property, std::string value) = 0;  // 25
  virtual void WriteInstanceCell(PCIMInstance instance, TReportProperty property) = 0;  // 26
  virtual void WriteValueCell(std::string value, TReportProperty property) = 0;      // 27
  virtual void WriteSensorCell(PCIMInstance instance, TReportProperty property) = 0;  // 28
  virtual void WriterHookMultiProperty(PCIMInstance instance, TReportProperty first, TReportProperty second,
                                       TReportProperty third, TReportProperty fourth, TReportProperty fifth,
                                       TReportProperty sixth, TReportProperty seventh, TReportProperty eighth,
                                       std::int32_t value) = 0;                      // 29
  virtual void WriterHookEleven() = 0;                                               // 30
  virtual void WriterHookTwelve(PCIMInstance instance) = 0;                          // 31
  virtual void WriteNameCell(const PCIMPropertyDecl& declaration) = 0;               // 32
  virtual void WritePropertyValueCell(PCIMInstance instance, PCIMProperty property) = 0;  // 33
  virtual void WriteCollectionValueCell(PCIMInstance instance, PCIMProperty property) = 0;  // 34
  virtual void WriterHookThirteen(std::vector<PCIMInstance> instances, std::string first,
                                  std::string second) = 0;                           // 35
  virtual void WriteTable(TReportTable& table) = 0;                                  // 36
  virtual void WriterHookFourteen() = 0;                                             // 37
  virtual std::string GetArraySeparatorText(TReportProperty::ArrayValueSeparator separator) = 0;  // 38
  virtual std::string EscapeText(std::string text) = 0;                              // 39

  // Writes the generic table report that parameters describe, through this writer's
  // operations (report library).
  HOST_API void WriteGenericReport(TReportParameters parameters);

 protected:
  // Report library helpers. Widths and counts are terminal columns of UTF-8 text.

  // The text left-aligned and filled with spaces to exactly width columns; a longer text comes
  // back whole, a width below 1 gives the text unchanged. With trimBlanks set, leading and
  // trailing blanks are removed first.
  HOST_API std::string PadString(std::string text, std::int32_t width, bool trimBlanks);
  // The longest start of the text that fits in count columns without splitting a character; the
  // whole text when it fits, empty for count < 1.
  HOST_API std::string TruncString(std::string text, std::int32_t count);
  // The "DisplayName" qualifier of the declaration, else the property name.
  HOST_API std::string GetDisplayName(NORXNXA20::PCIMConstPropertyDecl declaration);
  // A numeric sensor's reading with its unit ("45.5 °C"); without the unit when valueOnly is set.
  HOST_API std::string GetNumericSensorValue(PCIMInstance instance, bool valueOnly);
  // The column's label, else the display name of the property in the class, else its name.
  HOST_API std::string GetTableHeaderLabel(NORXNXA20::ICIMClass& cimClass, TReportProperty property,
                                           TCIMContext context);
  // The property's value as text, array elements joined with separator; empty when missing or null.
  HOST_API std::string GetPropertyValue(PCIMInstance instance, std::string name, std::string separator);
  // The values of property name on every instance of class target that an instance of
  // associationClass links to instance, joined with separator in the order of the associations.
  HOST_API std::string GetPropertyValueFromAssociation(PCIMInstance instance, std::string name,
                                                       std::string associationClass, std::string target,
                                                       std::string separator);

  // writer/field_layouts.h pins these fields: the report library reads them.
  friend struct TWriterFieldLayout;

  PCIMNamespace cimNamespace;
  std::string outputName;
  std::string driverText;
  std::string extraText;
  std::string formatName;
  std::int32_t tableMode;
  std::map<std::string, boost::shared_ptr<void>> namedHandles;
  std::vector<std::string> textList;
};
