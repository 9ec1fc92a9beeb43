// Each plug-in, libtext.so and libjson.so, exports exactly its factory, the records' special members
// and TWriter's own members.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Names of the defined dynamic symbols, demangled.
std::set<std::string> ExportedSymbols(const std::string& library) {
  // The -D option reads the dynamic symbol table, the one the loader uses, and --defined-only
  // leaves out what the library merely imports. The quotes keep a path with blanks one word for
  // the shell.
  const std::string command = "nm -D -C --defined-only '" + library + "'";
  std::set<std::string> names;
  FILE* pipe = popen(command.c_str(), "r");
  // An empty set, whether from a failed popen or an nm that prints nothing, cannot equal the
  // expected names, so the test fails instead of passing unnoticed.
  if (pipe == nullptr) return names;
  char line[4096];
  while (fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // "<address> <type> <name>"
    const size_t first = text.find(' ');
    // Only the first two blanks split the line, because demangled names hold blanks of their own:
    // "0000000000004d10 V vtable for TWriter" yields "vtable for TWriter". A line with no blank
    // passes npos on to second and is skipped.
    const size_t second = first == std::string::npos ? first : text.find(' ', first + 1);
    if (second != std::string::npos) names.insert(text.substr(second + 1));
  }
  pclose(pipe);
  return names;
}

// The plug-ins behind the boundary, by name: libNAME.so with its factory NAME_CreateINamespaceConsumer.
class PluginExports : public testing::TestWithParam<std::string> {
 protected:
  std::string Library() const { return std::string(CIMREPORT_BIN_DIR) + "/lib" + GetParam() + ".so"; }
};

// The sets are compared whole, so a name missing from the library fails the test just as an
// additional one does. Any new exported member must be added to the list.
TEST_P(PluginExports, ExactlyThePluginsOwnSymbols) {
  // This is how the demangler spells std::string under libstdc++, including the blank in "> >". It
  // has to match the output of nm character for character.
  const std::string string = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
  const std::set<std::string> expected = {
      GetParam() + "_CreateINamespaceConsumer",
      "TReportParameters::TReportParameters(TReportParameters const&)",
      "TReportParameters::operator=(TReportParameters const&)",
      "TReportParameters::~TReportParameters()",
      "TReportParameters::TReportProperty::TReportProperty()",
      "TReportParameters::TReportProperty::TReportProperty(TReportParameters::TReportProperty const&)",
      "TReportParameters::TReportProperty::operator=(TReportParameters::TReportProperty const&)",
      "TReportParameters::TReportProperty::~TReportProperty()",
      "TReportParameters::TReportClass::TReportClass(TReportParameters::TReportClass const&)",
      "TReportParameters::TReportClass::operator=(TReportParameters::TReportClass const&)",
      "TReportParameters::TReportClass::~TReportClass()",
      "TReportParameters::TInstanceSorter::TInstanceSorter()",
      "TReportParameters::TInstanceSorter::TInstanceSorter(TReportParameters::TInstanceSorter const&)",
      "TReportParameters::TInstanceSorter::operator=(TReportParameters::TInstanceSorter const&)",
      "TReportParameters::TInstanceSorter::~TInstanceSorter()",
      "TReportParametersBuilder::TReportParametersBuilder(TReportParametersBuilder const&)",
      "TReportParametersBuilder::operator=(TReportParametersBuilder const&)",
      "TReportParametersBuilder::~TReportParametersBuilder()",
      "TReport::TReport(TReport const&)",
      "TReport::operator=(TReport const&)",
      "TReport::~TReport()",
      "TWriter::TWriter()",
      "TWriter::TWriter(TWriter const&)",
      "TWriter::operator=(TWriter const&)",
      "TWriter::~TWriter()",
      "TWriter::WriteZarnicRawDataReport(" + string + " const&, " + string + " const&)",
      "TWriter::SetLinkSortable()",
      "vtable for TWriter",
  };

  std::set<std::string> exported = ExportedSymbols(Library());
  // The compiler emits complete- and base-object forms of constructors and destructors under one
  // demangled name, and the version node marks itself; neither is an export of ours.
  exported.erase("TEXT");
  // Erasing invalidates the iterator, so the loop continues from the one erase returns. With
  // position 0, rfind matches only names that begin with the prefix.
  for (auto it = exported.begin(); it != exported.end();) {
    it = it->rfind("VERS_", 0) == 0 ? exported.erase(it) : std::next(it);
  }
  EXPECT_EQ(exported, expected);
}

// Here nm runs without -C, so a factory with C++ linkage would appear under its mangled name and
// not be found. A host that looks it up by its plain name with dlsym depends on this.
TEST_P(PluginExports, FactoryNameIsUndecorated) {
  FILE* pipe = popen(("nm -D --defined-only '" + Library() + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  bool found = false;
  char line[4096];
  while (fgets(line, sizeof line, pipe) != nullptr) {
    // The letter T marks a global symbol in the code section. The blank before it and the line
    // feed after the name make the match exact, so a longer name does not count.
    if (std::string(line).find(" T " + GetParam() + "_CreateINamespaceConsumer\n") != std::string::npos) found = true;
  }
  pclose(pipe);
  EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginExports, testing::Values("text", "json"),
                         [](const testing::TestParamInfo<std::string>& plugin) { return plugin.param; });

}  // namespace
