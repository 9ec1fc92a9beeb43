// The special members of TInstanceSorter and of its TSortKey elements.
#include "report/report_parameters.h"

typedef TReportParameters::TInstanceSorter TInstanceSorter;
typedef TInstanceSorter::TSortKey TSortKey;

TSortKey::TSortKey(const TSortKey& other) = default;
TSortKey& TSortKey::operator=(const TSortKey& other) = default;
TSortKey::~TSortKey() = default;

TInstanceSorter::TInstanceSorter() = default;  // no keys, no storage
TInstanceSorter::TInstanceSorter(const TInstanceSorter& other) = default;
TInstanceSorter& TInstanceSorter::operator=(const TInstanceSorter& other) = default;
TInstanceSorter::~TInstanceSorter() = default;
