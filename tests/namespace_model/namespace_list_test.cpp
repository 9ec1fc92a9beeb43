// The namespace files a run reads: folders expanded in name order, and the faults that stop it.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_list.h"
#include "support/temp_dir.h"

namespace {

using NCimreport::ExpandNamespaceArguments;
using NCimreport::LoadNamespaces;
using NCimreport::TNamespaceFileError;

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on to load it.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The host is pasted into the JSON as it stands, so it must not hold quotes or backslashes.
std::string Machine(const std::string& host) {
  return R"json({"classes": [{"name": "CIM_ComputerSystem", "properties": [{"name": "Name", "type": "string", "key": true}]}],
    "instances": [{"class": "CIM_ComputerSystem", "properties": {"Name": ")json" + host + R"json("}}]})json";
}

// The message of the TNamespaceFileError that loading the arguments throws.
std::string LoadFailure(const std::vector<std::string>& arguments) {
  try {
    LoadNamespaces(arguments);
  } catch (const TNamespaceFileError& error) {
    return error.what();
  }
  // A load without a fault gives this text, which then fails the comparison with the expected
  // message.
  return "loaded";
}

TEST(NamespaceList, AFolderGivesItsJsonFilesInNameOrder) {
  TTempDir folder;
  // Created out of order on purpose. Capitals sort before small letters, so A2.json comes ahead of
  // a.json. The text file, the hidden file and the folder sub.json must not appear.
  for (const char* name : {"b.json", "a.json", "A2.json", "notes.txt", ".hidden.json"}) Write(folder / name, "{}");
  std::filesystem::create_directory(folder / "sub.json");
  // A plain file argument is passed on as given, without a check that it exists, and keeps its
  // place after the folder's files.
  EXPECT_EQ(ExpandNamespaceArguments({folder / "", "x.json"}),
            (std::vector<std::string>{folder / "A2.json", folder / "a.json", folder / "b.json", "x.json"}));
}

TEST(NamespaceList, LoadsAndMergesEveryMachine) {
  TTempDir folder;
  Write(folder / "web1.json", Machine("web1"));
  Write(folder / "db1.json", Machine("db1"));
  EXPECT_EQ(LoadNamespaces({folder.path.string()})->GetInstances("CIM_ComputerSystem", {}).size(), 2u);
}

TEST(NamespaceList, BadInputNamesTheFileAndThePlace) {
  TTempDir folder;
  std::filesystem::create_directory(folder / "empty");
  Write(folder / "web1.json", Machine("web1"));
  Write(folder / "broken.json", "{\"classes\": 5}");
  Write(folder / "other.json", R"json({"classes": [{"name": "CIM_ComputerSystem", "properties": [
      {"name": "Name", "type": "uint64", "key": true}]}]})json");
  EXPECT_EQ(LoadFailure({folder / "empty"}), folder / "empty" + ": no *.json namespace file in the folder");
  EXPECT_EQ(LoadFailure({folder / "web1.json", folder / "broken.json"}),
            folder / "broken.json" + ": /classes: expected an array, found an integer");
  // Each file is fine alone. The fault shows only when they meet, so the message blames the later
  // file and names the earlier one it contradicts.
  EXPECT_EQ(LoadFailure({folder / "web1.json", folder / "other.json"}),
            folder / "other.json" + ": class 'CIM_ComputerSystem': property 'Name': uint64 key, but string key in " +
                folder / "web1.json");
}

}  // namespace
