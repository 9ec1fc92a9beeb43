// TRecordingWriter: a writer that logs one line per operation, so tests can check what the
// report driver asked for and in which order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "writer/writer.h"

class TRecordingWriter : public TWriter {
 public:
  // Called with each operation's name before it is logged; a test throws from it to make that
  // operation fail.
  std::function<void(const std::string&)> beforeOperation;

  std::vector<std::string> log;

  void BeginReport(PCIMNamespace cimNamespace, TCIMContext context, const std::string& text) override;
  void WriterHookOne() override { Record("WriterHookOne"); }
  void WriterHookTwo() override { Record("WriterHookTwo"); }
  void WriterHookThree(std::int32_t) override { Record("WriterHookThree"); }
  void WriterHookFour() override { Record("WriterHookFour"); }
  void WriteParameterReport(TReportParameters parameters) override;
  void WriteSecondParameterReport(TReportParameters parameters) override;
  void WriterHookFive(std::int32_t) override { Record("WriterHookFive"); }
  void WriterHookSix() override { Record("WriterHookSix"); }
  void WriterHookSeven() override { Record("WriterHookSeven"); }
  void WriterHookEight() override { Record("WriterHookEight"); }
  void WriteSectionHeading(const std::string& title, std::int32_t, std::int32_t) override;
  void WriterHookNine(std::int32_t, std::int32_t, std::int32_t) override { Record("WriterHookNine"); }
  void WriterHookTen() override { Record("WriterHookTen"); }
  void WriteSubsectionHeading(const std::string& text, std::int32_t, std::int32_t) override;
  void BeginTable(std::string widthPercent, std::int32_t, std::int32_t) override;
  void BeginNameValueTable(std::string tableWidthPercent, std::string nameColumnPercent, std::int32_t) override;
  void WriteTableHeaderCell(PCIMClass cimClass, TReportProperty property) override;
  void WriteTableRule() override { Record("WriteTableRule"); }
  void BeginTableRow(const bool&) override { Record("BeginTableRow"); }
  void EndTableRow() override { Record("EndTableRow"); }
  void EndTable() override { Record("EndTable"); }
  void WriteFirstLineValueCell(TReportProperty property, std::string value) override;
  void WriteInstanceCell(PCIMInstance instance, TReportProperty property) override;
  void WriteValueCell(std::string value, TReportProperty property) override;
  void WriteSensorCell(PCIMInstance instance, TReportProperty property) override;
  void WriterHookMultiProperty(PCIMInstance, TReportProperty, TReportProperty, TReportProperty, TReportProperty,
                               TReportProperty, TReportProperty, TReportProperty, TReportProperty,
                               std::int32_t) override {
    Record("WriterHookMultiProperty");
  }
  void WriterHookEleven() override { Record("WriterHookEleven"); }
  void WriterHookTwelve(PCIMInstance) override { Record("WriterHookTwelve"); }
  void WriteNameCell(const PCIMPropertyDecl& declaration) override;
  void WritePropertyValueCell(PCIMInstance instance, PCIMProperty property) override;
  void WriteCollectionValueCell(PCIMInstance instance, PCIMProperty property) override;
  void WriterHookThirteen(std::vector<PCIMInstance>, std::string, std::string) override {
    Record("WriterHookThirteen");
  }
  void WriteTable(TReportTable& table) override;
  void WriterHookFourteen() override { Record("WriterHookFourteen"); }
  std::string GetArraySeparatorText(TReportProperty::ArrayValueSeparator separator) override;
  std::string EscapeText(std::string text) override { return text; }

  // How a parameter report's record reads in the log: one line per section and per column.
  static std::vector<std::string> DescribeParameters(const TReportParameters& parameters);

 private:
  void Record(const std::string& line);
};

// The faults of order in a log of writer operations: a first operation other than BeginReport,
// a row outside a table, a cell outside a row, a table opened inside another or left open, a
// heading or whole-table operation inside a table. Empty when the order is sound.
std::vector<std::string> FindOrderFaults(const std::vector<std::string>& log);
