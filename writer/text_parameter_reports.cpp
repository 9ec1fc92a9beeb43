// The two parameter reports: each hands a copy of its record to the report library's generic
// report, which writes it through this writer's operations.
#include "writer/text_writer.h"

void TTextWriter::WriteParameterReport(TReportParameters parameters) {
  WriteGenericReport(TReportParameters(parameters));
}

void TTextWriter::WriteSecondParameterReport(TReportParameters parameters) {
  WriteGenericReport(TReportParameters(parameters));
}
