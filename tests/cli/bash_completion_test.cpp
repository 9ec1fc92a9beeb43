// The bash completion run through bash itself: bash-completion's own script loads the completion
// from where an installation puts it, and its function is called on each command line as bash
// splits it ("--namespace=ex" is "--namespace", "=" and "ex", "=" being a word break).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

const char* const bashCompletionScript = "/usr/share/bash-completion/bash_completion";

struct TCompletionCase {
  const char* name;
  std::string words;    // the words of the command line so far, the last one being completed;
                        // "@" is a folder with "sub/", "file.json" and "lib.so"
  std::string offered;  // one a line, sorted
};

// "@" in text as the folder's path.
std::string InFolder(const std::string& text, const std::filesystem::path& folder) {
  std::string placed;
  for (char c : text) placed += c == '@' ? folder.string() + "/" : std::string(1, c);
  return placed;
}

class BashCompletionOffers : public testing::TestWithParam<TCompletionCase> {};

TEST_P(BashCompletionOffers, WhatFitsTheWordBeingCompleted) {
  ASSERT_TRUE(std::filesystem::exists(bashCompletionScript))
      << "bash-completion is not installed (scripts/deps.sh test installs it)";
  TTempDir directory;
  const std::filesystem::path files = directory.path / "files";
  std::filesystem::create_directories(files / "sub");
  std::ofstream(files / "file.json") << "{}";
  std::ofstream(files / "lib.so") << "";
  // The completion where an installation under the prefix puts it.
  const std::filesystem::path completions = directory.path / "prefix/share/bash-completion/completions";
  std::filesystem::create_directories(completions);
  std::filesystem::copy_file(CIMREPORT_SOURCE_DIR "/completion/cimreport", completions / "cimreport");

  const std::string script = directory / "complete.sh";
  // Only the prefix is searched besides bash-completion's own folder: no completion of the
  // user's or of another installation stands in for it.
  std::ofstream(script) << "cd " << files << "\nsource " << bashCompletionScript << "\n"
                        << "BASH_COMPLETION_USER_DIR=" << (directory / "none") << "\n"
                        << "XDG_DATA_DIRS=" << (directory / "prefix/share") << "\n"
                        << "__load_completion cimreport || { echo 'bash-completion loaded nothing'; exit 1; }\n"
                        << "function=\"$(complete -p cimreport | sed -n 's/.* -F \\([^ ]*\\) .*/\\1/p')\"\n"
                        << "COMP_WORDS=(" << InFolder(GetParam().words, files) << ")\n"
                        << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                        << "COMP_LINE=\"${COMP_WORDS[*]}\"\nCOMP_POINT=${#COMP_LINE}\n"
                        << "\"$function\" cimreport \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD - 1]}\"\n"
                        << "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort\n";
  const std::string output = directory / "offered";
  const std::string command = "bash " + script + " >" + output + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(output);
  EXPECT_EQ(ReadFile(output), InFolder(GetParam().offered, files));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BashCompletionOffers,
    testing::Values(
        TCompletionCase{"LongOption", "cimreport --na", "--namespace\n"},
        TCompletionCase{"EveryOption", "cimreport -",
                        "--all\n--brief\n--diff\n--exit-code\n--format\n--help\n--namespace\n--output\n--plugin\n--quiet\n"
                        "--root\n--save-namespace\n--version\n--width\n-V\n-a\n-b\n-h\n-n\n-o\n-q\n-r\n-w\n"},
        TCompletionCase{"NothingForAWidth", "cimreport --width = @", "\n"},
        TCompletionCase{"DirectoriesForRoot", "cimreport -r @", "@sub\n"},
        TCompletionCase{"FilesForNamespace", "cimreport --namespace @", "@file.json\n@lib.so\n@sub\n"},
        TCompletionCase{"FilesForAnAbbreviatedOption", "cimreport --names @f", "@file.json\n"},
        TCompletionCase{"FilesAfterTheEqualsSign", "cimreport --namespace = @f", "@file.json\n"},
        TCompletionCase{"EverythingRightAfterTheEqualsSign", "cimreport --root =", "sub\n"},
        TCompletionCase{"EqualsSignKeptInTheWord", "cimreport --namespace=@f", "--namespace=@file.json\n"},
        TCompletionCase{"AbbreviationKeptInTheWord", "cimreport --pl=@", "--pl=@lib.so\n--pl=@sub\n"},
        TCompletionCase{"NothingForTheReportName", "cimreport --output = @", "\n"},
        TCompletionCase{"TheFormatsForTheFormat", "cimreport --format ''", "json\ntext\n"},
        TCompletionCase{"AFormatBegun", "cimreport --format j", "json\n"},
        TCompletionCase{"AFormatKeptInTheWord", "cimreport --format=t", "--format=text\n"},
        TCompletionCase{"LibrariesAndFoldersForThePlugIn", "cimreport --plugin = @", "@lib.so\n@sub\n"},
        TCompletionCase{"FilesForTheOldInventory", "cimreport --diff @", "@file.json\n@lib.so\n@sub\n"},
        TCompletionCase{"FilesForTheNewInventory", "cimreport --diff old.json @f", "@file.json\n"},
        TCompletionCase{"FilesForTheNewInventoryAfterTheEqualsSign", "cimreport --diff = old.json @f", "@file.json\n"},
        TCompletionCase{"FilesForTheNewInventoryAfterAWholeWord", "cimreport --diff=old.json @f", "@file.json\n"},
        TCompletionCase{"NoFileAfterTheInventories", "cimreport --diff old.json new.json @", "\n"}),
    [](const testing::TestParamInfo<TCompletionCase>& completion) { return std::string(completion.param.name); });

}  // namespace
