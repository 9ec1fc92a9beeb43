// The two parameter reports: each hands its record to the report library's generic report, which
// writes it through this writer's operations.
#include <vector>

#include "writer/text_writer.h"

namespace {

// The writer's own copy of the record, handed on. A record has no move, so its class sections,
// the bulk of it, go over by a swap of the vectors rather than copied one by one.
TReportParameters HandedOn(TReportParameters& parameters) {
  std::vector<TReportParameters::TReportClass> classes;
  classes.swap(parameters.classes);
  TReportParameters handed(parameters);
  handed.classes.swap(classes);
  return handed;
}

}  // namespace

void TTextWriter::WriteParameterReport(TReportParameters parameters) { WriteGenericReport(HandedOn(parameters)); }

void TTextWriter::WriteSecondParameterReport(TReportParameters parameters) {
  WriteGenericReport(HandedOn(parameters));
}
