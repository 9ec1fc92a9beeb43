// The manual page and the bash completion name exactly the options that --help shows.
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "support/temp_dir.h"

namespace {

using TNames = std::set<std::string>;

// Every "-x" and "--name" that matches pattern's first group in text.
TNames OptionsIn(const std::string& text, const std::string& pattern) {
  TNames names;
  // The result is a set, so the comparisons in the tests below ignore the order of options and how
  // often one is repeated. The expression has to be a named object because the iterator keeps a
  // pointer to it.
  const std::regex option(pattern);
  for (auto match = std::sregex_iterator(text.begin(), text.end(), option); match != std::sregex_iterator(); ++match) {
    names.insert((*match)[1].str());
  }
  return names;
}

// The options --help lists, one per line: "  -n, --namespace FILE ..." or "      --plugin PATH ...".
TNames HelpOptions() {
  TNames names;
  const std::string help = NCimreport::UsageText();
  // In "  -n, --namespace FILE" the first group takes "-n" and the second "--namespace". In "
  // --plugin PATH" the first group is skipped and the optional four spaces fill the indent. The
  // long name is required, so a line with only a short option is not picked up.
  const std::regex line("\n  (?:(-[a-zA-Z]), )?(?:    )?(--[a-z-]+)");
  for (auto match = std::sregex_iterator(help.begin(), help.end(), line); match != std::sregex_iterator(); ++match) {
    // For a long-only option the first group is unmatched, and without this test an empty string
    // would enter the set.
    if ((*match)[1].matched) names.insert((*match)[1].str());
    names.insert((*match)[2].str());
  }
  return names;
}

// The man page's OPTIONS section, with the roff escape of '-' undone.
std::string ManualOptionsSection() {
  std::string page = ReadFile(CIMREPORT_SOURCE_DIR "/man/cimreport.1");
  const std::string::size_type start = page.find(".SH OPTIONS");
  // The search starts one past the section's own heading so as not to find it again. If OPTIONS is
  // the last section, end is npos and substr stops at the end of the page. If the heading is
  // absent, substr throws and the calling test fails.
  const std::string::size_type end = page.find(".SH ", start + 1);
  std::string section = page.substr(start, end - start);
  std::string plain;
  for (std::size_t i = 0; i < section.size(); ++i) {
    // Only a backslash directly before '-' is dropped, so "\-\-root" becomes "--root" while other
    // roff escapes stay as they are.
    if (section[i] == '\\' && i + 1 < section.size() && section[i + 1] == '-') continue;
    plain += section[i];
  }
  return plain;
}

// The one list written out by hand: a new option has to be added here too. It also anchors the
// comparisons with HelpOptions below, which two empty sets would otherwise pass.
TEST(ManualPage, HelpListsTheOptionsOfTheParser) {
  EXPECT_EQ(HelpOptions(), (TNames{"-n", "--namespace", "-r", "--root", "-o", "--output", "-w", "--width", "-a", "--all",
                                   "-b", "--brief", "-q", "--quiet", "--save-namespace", "--diff", "--exit-code",
                                   "--format", "--plugin", "-h", "--help", "-V", "--version"}));
}

TEST(ManualPage, DescribesEveryOptionOfHelpAndNoOther) {
  // Each option's paragraph opens with ".TP" and a line of its names.
  EXPECT_EQ(OptionsIn(ManualOptionsSection(), R"((?:\.TP\n\.BR |", " )(--?[a-zA-Z][a-z-]*))"), HelpOptions());
}

TEST(ManualPage, NamesTheProjectsVersion) {
  const std::string page = ReadFile(CIMREPORT_SOURCE_DIR "/man/cimreport.1");
  EXPECT_NE(page.find("\n.TH CIMREPORT 1 "), std::string::npos);
  EXPECT_NE(page.find(" \"cimreport " CIMREPORT_VERSION "\" \"User Commands\"\n"), std::string::npos);
}

TEST(ManualPage, GivesTheExitStatusesOfHelp) {
  const std::string page = ReadFile(CIMREPORT_SOURCE_DIR "/man/cimreport.1");
  EXPECT_NE(NCimreport::UsageText().find("Exit status: 0 done, 1 report or collection failed, 2 bad command line"),
            std::string::npos);
  EXPECT_NE(page.find(".SH EXIT STATUS\n.TP\n.B 0\n"), std::string::npos);
  EXPECT_NE(page.find(".TP\n.B 1\n"), std::string::npos);
  EXPECT_NE(page.find(".TP\n.B 2\n"), std::string::npos);
}

TEST(BashCompletion, OffersEveryOptionOfHelp) {
  const std::string script = ReadFile(CIMREPORT_SOURCE_DIR "/completion/cimreport");
  const std::string::size_type words = script.find("compgen -W \"");
  ASSERT_NE(words, std::string::npos);
  // 12 is the length of the search text, compgen -W and its opening quote, so start is the first
  // character of the word list.
  const std::string::size_type start = words + 12;
  // The pattern wants a space before each option; the one added in front lets the first word match
  // as well.
  const std::string list = " " + script.substr(start, script.find('"', start) - start);
  EXPECT_EQ(OptionsIn(list, R"( (--?[a-zA-Z][a-z-]*))"), HelpOptions());
}

}  // namespace
