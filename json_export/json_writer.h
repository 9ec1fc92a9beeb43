// TJsonWriter: the writer that exports a report as JSON Lines, one object per table row.
//
// The report library drives it exactly as it drives the text writer; where the text writer lays
// a row out on the page, this one writes the row's cells as one JSON object on one line, under
// the section, subsection and machine it stands in, with the value each cell read where it read
// one (docs/json-export.md). Every record is in the file when the operation that completed its
// row returns. The report is written beside "<filename>.jsonl" and replaces it whole when the
// writer is destroyed normally; after a failure the old report stays and the new one is kept as
// "<filename>.jsonl.partial".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json_export/json_record.h"
#include "writer/report_file.h"
#include "writer/writer.h"

class TJsonWriter : public TWriter {
 public:
  TJsonWriter();
  // Publishes the report, as the text writer does: while an exception unwinds, or after a
  // refused write, it is kept as "<filename>.jsonl.partial". A refused publication is logged
  // and throws status 12.
  ~TJsonWriter() noexcept(false);
  TJsonWriter(const TJsonWriter&) = delete;
  TJsonWriter& operator=(const TJsonWriter&) = delete;

  // Reads "filename" from the context and starts "<filename>.jsonl"; the failures, messages and
  // status codes are the text writer's ("JSON: 'filename' not passed via context", status 32;
  // "Report: Failed to open output file", status 27 or 11). A second BeginReport publishes the
  // report begun before.
  void BeginReport(PCIMNamespace cimNamespace, TCIMContext context, const std::string& text) override;

  // Operations that the export does not use: each only releases what it received.
  void WriterHookOne() override;
  void WriterHookTwo() override;
  void WriterHookThree(std::int32_t value) override;
  void WriterHookFour() override;
  void WriterHookFive(std::int32_t value) override;
  void WriterHookSix() override;
  void WriterHookSeven() override;
  void WriterHookEight() override;
  void WriterHookNine(std::int32_t first, std::int32_t second, std::int32_t third) override;
  void WriterHookTen() override;
  void WriterHookMultiProperty(PCIMInstance instance, TReportProperty first, TReportProperty second,
                               TReportProperty third, TReportProperty fourth, TReportProperty fifth,
                               TReportProperty sixth, TReportProperty seventh, TReportProperty eighth,
                               std::int32_t value) override;
  void WriterHookEleven() override;
  void WriterHookTwelve(PCIMInstance instance) override;
  void WriterHookThirteen(std::vector<PCIMInstance> instances, std::string first, std::string second) override;
  void WriterHookFourteen() override;

  // Both hand a copy of the record to WriteGenericReport.
  void WriteParameterReport(TReportParameters parameters) override;
  void WriteSecondParameterReport(TReportParameters parameters) override;

  // Headings name the records that follow; tables number them.
  void WriteSectionHeading(const std::string& title, std::int32_t first, std::int32_t second) override;
  void WriteSubsectionHeading(const std::string& text, std::int32_t first, std::int32_t second) override;
  void BeginTable(std::string widthPercent, std::int32_t first, std::int32_t second) override;
  void BeginNameValueTable(std::string tableWidthPercent, std::string nameColumnPercent,
                           std::int32_t value) override;
  // Ends the header rows of a column table: the rows before it name the columns.
  void WriteTableRule() override;
  void EndTable() override;

  void BeginTableRow(const bool& flag) override;
  // Writes the row's record; a header row of a column table adds to the column names instead.
  void EndTableRow() override;

  void WriteTableHeaderCell(PCIMClass cimClass, TReportProperty property) override;
  void WriteNameCell(const PCIMPropertyDecl& declaration) override;
  void WriteFirstLineValueCell(TReportProperty property, std::string value) override;
  void WriteValueCell(std::string value, TReportProperty property) override;
  void WriteSensorCell(PCIMInstance instance, TReportProperty property) override;
  void WriteInstanceCell(PCIMInstance instance, TReportProperty property) override;
  void WritePropertyValueCell(PCIMInstance instance, PCIMProperty property) override;
  void WriteCollectionValueCell(PCIMInstance instance, PCIMProperty property) override;
  // A record per row after the first when the first names the columns, else per row.
  void WriteTable(TReportTable& table) override;

  // The text writer's separators, so that the values read are the report's.
  std::string GetArraySeparatorText(TReportProperty::ArrayValueSeparator separator) override;
  // The shown texts are escaped where a record is written.
  std::string EscapeText(std::string text) override;

 private:
  enum class TTableKind { None, Columns, NameValue };

  // Starts a table of its section.
  void OpenTable(TTableKind kind);
  // The cell of the row under way, its shown text as the report lays it out.
  void AddCell(std::string shown, std::optional<NORXNXA20::TCIMValue> raw = std::nullopt);
  // The record of a row of the table under way, its cells named.
  TJsonRecord Record(std::vector<TJsonRecord::TColumn> cells, const std::vector<std::string>& names) const;
  // Hands the records' lines to the file in one write; a refused write keeps the partial report
  // and throws status 12.
  void WriteRecords(const std::vector<TJsonRecord>& records);
  // The class of the instance, for the row's record; and in a name/value table the property.
  void NoteRowInstance(const PCIMInstance& instance, const std::string& property);
  // The machine whose sections follow: the one system of the namespace read, else none.
  std::string CurrentMachine() const;
  void FinishReport(bool failing);

  TReportFile output;
  std::string section;
  std::string subsection;
  std::string machine;
  int tableNumber = 0;
  TTableKind tableKind = TTableKind::None;
  bool headerEnded = false;
  std::vector<std::string> labels;  // the column table's names, from its header rows
  std::vector<TJsonRecord::TColumn> row;
  bool headerRow = false;  // the row under way holds header cells of a column table
  std::string rowClass;
  std::string rowProperty;
  int exceptionsAtBegin = 0;
};
