// TReportParameters::ConvertPercent: the percent texts it takes and the ones it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/status.h"
#include "report/report_parameters.h"
#include "support/recording_logger.h"

namespace {

// Feeds a table of texts to TReportParameters::ConvertPercent and checks the outcome of each. A
// row goes from the list at the end into the one test body, which splits on accepted: a text that
// is taken must return its percent and log nothing, a refused one must throw InvalidArgument and
// log one message. The recording logger is made anew for each row, so no row sees the messages of
// another.
struct TPercentCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  std::string text;
  bool accepted;
  std::int32_t percent;  // when accepted
};

class ConvertPercentTest : public ::testing::TestWithParam<TPercentCase> {};

TEST_P(ConvertPercentTest, TakesOneWholeNumberWithOneSign) {
  const TPercentCase& c = GetParam();
  TRecordingLogger logger;
  if (c.accepted) {
    EXPECT_EQ(TReportParameters::ConvertPercent(c.text), c.percent);
    EXPECT_TRUE(logger.messages.empty());
    return;
  }
  try {
    TReportParameters::ConvertPercent(c.text);
    // FAIL returns from the test body, so a wrongly accepted text is reported once and the log
    // check below is not reached.
    FAIL() << "accepted '" << c.text << "'";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::InvalidArgument);
  }
  // Comparing the whole vector demands exactly one message, with the text quoted as given: three
  // blanks must appear as '   ', not trimmed.
  EXPECT_EQ(logger.messages, std::vector<std::string>{"Report: invalid percent '" + c.text + "'"});
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertPercentTest,
    ::testing::Values(TPercentCase{"Plain", "30", true, 30}, TPercentCase{"Zero", "0", true, 0},
                      TPercentCase{"Plus", "+5", true, 5}, TPercentCase{"Minus", "-5", true, -5},
                      TPercentCase{"PlusMinus", "+-5", false, 0}, TPercentCase{"PlusPlus", "++5", false, 0},
                      TPercentCase{"MinusMinus", "--5", false, 0}, TPercentCase{"MinusPlus", "-+5", false, 0},
                      TPercentCase{"BlankBetweenSignAndNumber", "+ 5", false, 0},
                      TPercentCase{"BlanksAround", "  30  ", true, 30}, TPercentCase{"TabsAround", "\t30\t", true, 30},
                      TPercentCase{"PercentSign", "30%", true, 30}, TPercentCase{"BlanksAndPercentSign", " 30 % ", true, 30},
                      TPercentCase{"SignedWithPercentSign", "-7 %", true, -7}, TPercentCase{"TwoPercentSigns", "30%%", false, 0},
                      TPercentCase{"PercentSignFirst", "%30", false, 0}, TPercentCase{"PercentSignAlone", "%", false, 0},
                      TPercentCase{"Empty", "", false, 0}, TPercentCase{"BlanksOnly", "   ", false, 0},
                      TPercentCase{"SignAlone", "+", false, 0}, TPercentCase{"Fraction", "30.5", false, 0},
                      TPercentCase{"Trailing", "30x", false, 0}, TPercentCase{"TwoNumbers", "3 0", false, 0},
                      TPercentCase{"LargestInt32", "2147483647", true, 2147483647},
                      TPercentCase{"SmallestInt32", "-2147483648", true, -2147483647 - 1},
                      TPercentCase{"BeyondInt32", "2147483648", false, 0},
                      TPercentCase{"BelowInt32", "-2147483649", false, 0},
                      TPercentCase{"PlusLargestInt32", "+2147483647", true, 2147483647}),
    [](const ::testing::TestParamInfo<TPercentCase>& percentCase) { return std::string(percentCase.param.name); });

}  // namespace
