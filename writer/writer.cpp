// TWriter's own members: its special members and the two operations with an empty body.
#include "writer/writer.h"

#include "writer/field_layouts.h"
#include "writer/layout.h"

// tableMode has no meaning before a table opens; zero keeps reads of it defined.
TWriter::TWriter() : tableMode(NTextLayout::kColumnTableMode) {}

TWriter::TWriter(const TWriter& other) = default;  // shares the namespace, copies the rest
TWriter& TWriter::operator=(const TWriter& other) = default;
TWriter::~TWriter() = default;

void TWriter::WriteZarnicRawDataReport(const std::string&, const std::string&) {}
void TWriter::SetLinkSortable() {}
