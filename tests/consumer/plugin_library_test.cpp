// Each plug-in, text and json, as the host sees it: loaded by path, its factory found by name.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <set>
#include <string>

#include "host/namespace_consumer.h"
#include "host/status.h"
#include "platform/nxacore/cim_model.h"
#include "support/recording_logger.h"
#include "support/temp_dir.h"

namespace {

// A plug-in behind the boundary: libNAME.so, whose factory is NAME_CreateINamespaceConsumer, whose
// report is FILENAME plus the suffix and whose messages start with the tag.
struct TPlugin {
  std::string name;
  std::string suffix;
  std::string tag;

  std::string Path() const { return std::string(CIMREPORT_BIN_DIR) + "/lib" + name + ".so"; }
};

class TLoadedPlugin {
 public:
  explicit TLoadedPlugin(const TPlugin& loaded)
      : plugin(loaded), handle(dlopen(plugin.Path().c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~TLoadedPlugin() {
    if (handle != nullptr) dlclose(handle);
  }
  TLoadedPlugin(const TLoadedPlugin&) = delete;
  TLoadedPlugin& operator=(const TLoadedPlugin&) = delete;

  TCreateINamespaceConsumer Factory() const {
    return reinterpret_cast<TCreateINamespaceConsumer>(dlsym(handle, (plugin.name + "_CreateINamespaceConsumer").c_str()));
  }

  TPlugin plugin;
  void* handle;
};

NORXNXA20::PCIMNamespace SmallNamespace() {
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_Processor").Key("DeviceID", NORXNXA20::TCIMValue::TType::String);
  builder.AddInstance("CIM_Processor", {{"DeviceID", "CPU0"}});
  return builder.Build();
}

// Runs each test in a directory of its own, so that files the plug-in writes can be counted.
class PluginLibrary : public ::testing::TestWithParam<TPlugin> {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.path);
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  bool DirectoryIsEmpty() const { return std::filesystem::is_empty(directory.path); }

  TTempDir directory;
  std::filesystem::path previous;
};

TEST_P(PluginLibrary, LoadsAndUnloadsWithoutAFactoryCall) {
  void* handle = dlopen(GetParam().Path().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  EXPECT_EQ(dlclose(handle), 0);
  EXPECT_TRUE(DirectoryIsEmpty());
}

// The loaded modules by name, with whether each holds thread-local storage.
std::set<std::pair<std::string, bool>> LoadedModules() {
  std::set<std::pair<std::string, bool>> modules;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        bool holdsTls = false;
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) holdsTls |= info->dlpi_phdr[i].p_type == PT_TLS;
        static_cast<std::set<std::pair<std::string, bool>>*>(data)->emplace(info->dlpi_name, holdsTls);
        return 0;
      },
      &modules);
  return modules;
}

// A library loaded at run time keeps its thread-local objects in dynamic TLS, which the leak
// checker of the sanitized build can misread at exit and then crash.
TEST_P(PluginLibrary, NoLibraryItBringsHoldsThreadLocalStorage) {
  const std::set<std::pair<std::string, bool>> before = LoadedModules();
  TLoadedPlugin plugin(GetParam());
  ASSERT_NE(plugin.handle, nullptr) << dlerror();
  std::size_t brought = 0;
  for (const auto& [name, holdsTls] : LoadedModules()) {
    if (before.count({name, holdsTls}) != 0) continue;
    ++brought;
    EXPECT_FALSE(holdsTls) << name;
  }
  EXPECT_GE(brought, 2u) << "the plug-in and its report library";
}

TEST_P(PluginLibrary, FactoryGivesANewConsumerOfItsNameEachCall) {
  TLoadedPlugin plugin(GetParam());
  ASSERT_NE(plugin.handle, nullptr) << dlerror();
  TCreateINamespaceConsumer factory = plugin.Factory();
  ASSERT_NE(factory, nullptr);

  NORXNXA20::INamespaceConsumer* first = factory();
  const std::string& name = first->GetName(NORXNXA20::TCIMContext());
  EXPECT_EQ(name, GetParam().name);
  EXPECT_EQ(&first->GetName({{"filename", "x"}}), &name);

  NORXNXA20::INamespaceConsumer* second = factory();  // ends the first
  EXPECT_NE(second, first);
  EXPECT_EQ(&second->GetName(NORXNXA20::TCIMContext()), &name);
}

TEST_P(PluginLibrary, ConsumePairReleasesWhatItReceivedAndWritesNothing) {
  TLoadedPlugin plugin(GetParam());
  ASSERT_NE(plugin.handle, nullptr) << dlerror();
  NORXNXA20::INamespaceConsumer* consumer = plugin.Factory()();
  NORXNXA20::PCIMNamespace first = SmallNamespace();
  NORXNXA20::PCIMNamespace second = SmallNamespace();

  EXPECT_EQ(consumer->ConsumePair(first, second, 42, {{"filename", "pair"}}), "");
  EXPECT_EQ(first.use_count(), 1);
  EXPECT_EQ(second.use_count(), 1);
  EXPECT_TRUE(DirectoryIsEmpty());
}

TEST_P(PluginLibrary, AFailingRunReleasesEverythingAndTheHostCatchesTheException) {
  TLoadedPlugin plugin(GetParam());
  ASSERT_NE(plugin.handle, nullptr) << dlerror();
  NORXNXA20::INamespaceConsumer* consumer = plugin.Factory()();
  NORXNXA20::PCIMNamespace cimNamespace = SmallNamespace();
  TRecordingLogger logger;

  try {
    consumer->Consume(cimNamespace, NORXNXA20::TCIMContext());
    FAIL() << "Consume without a file name returned";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), 32);
    EXPECT_STREQ(failure.what(), "Required parameter missing");
  }
  EXPECT_EQ(cimNamespace.use_count(), 1);  // the report and the writer let go of it
  EXPECT_EQ(logger.messages, std::vector<std::string>{GetParam().tag + ": 'filename' not passed via context"});
  EXPECT_TRUE(DirectoryIsEmpty());
}

TEST_P(PluginLibrary, ConsumeWritesTheNamedFile) {
  TLoadedPlugin plugin(GetParam());
  ASSERT_NE(plugin.handle, nullptr) << dlerror();
  NORXNXA20::INamespaceConsumer* consumer = plugin.Factory()();
  NORXNXA20::PCIMNamespace cimNamespace = SmallNamespace();

  consumer->Consume(cimNamespace, {{"filename", "inventory"}});
  EXPECT_TRUE(std::filesystem::exists("inventory" + GetParam().suffix));
  EXPECT_EQ(cimNamespace.use_count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginLibrary,
                         testing::Values(TPlugin{"text", ".txt", "TEXT"}, TPlugin{"json", ".jsonl", "JSON"}),
                         [](const testing::TestParamInfo<TPlugin>& plugin) { return plugin.param.name; });

}  // namespace
