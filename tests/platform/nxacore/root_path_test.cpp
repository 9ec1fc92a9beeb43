// The installation root path: CIMREPORT_ROOT, else the prefix the library is installed under.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "host/root_object.h"
#include "platform/nxacore/install_prefix.h"
#include "support/temp_dir.h"

namespace {

// Tests may set or unset CIMREPORT_ROOT freely: SetUp records its value, and TearDown puts back
// that value or the unset state, so the process environment is the same for whatever runs next.
class RootPath : public testing::Test {
 protected:
  void SetUp() override {
    const char* value = std::getenv("CIMREPORT_ROOT");
    hadValue = value != nullptr;
    // The text is copied because a later setenv or unsetenv may invalidate the pointer from
    // getenv.
    if (hadValue) saved = value;
  }
  void TearDown() override {
    if (hadValue) {
      setenv("CIMREPORT_ROOT", saved.c_str(), 1);
    } else {
      unsetenv("CIMREPORT_ROOT");
    }
  }
  bool hadValue = false;
  std::string saved;
};

TEST_F(RootPath, EnvironmentOverridesThePrefix) {
  setenv("CIMREPORT_ROOT", "/opt/inventory", 1);
  EXPECT_EQ(NORXNXA20::TOSSpecific::GetNXARootPath(), "/opt/inventory");
}

TEST_F(RootPath, InstallPrefixWithoutEnvironment) {
  unsetenv("CIMREPORT_ROOT");
  EXPECT_EQ(NORXNXA20::TOSSpecific::GetNXARootPath(), EXPECTED_INSTALL_PREFIX);
}

// A copy of the library put where an installation under another prefix keeps it finds that prefix.
TEST_F(RootPath, InstalledCopyFindsItsOwnPrefix) {
  unsetenv("CIMREPORT_ROOT");
  TTempDir prefix;
  const std::filesystem::path folder = prefix.path / CIMREPORT_PRIVATE_LIBDIR;
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(CIMREPORT_BIN_DIR "/libnxacore.so", folder / "libnxacore.so");
  Dl_info linked{};
  // dladdr gives the mangled name of the linked function, which dlsym needs below to find the same
  // function in the copy.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&NORXNXA20::TOSSpecific::GetNXARootPath), &linked), 0);
  ASSERT_NE(linked.dli_sname, nullptr);
  // The copy is a different file, so dlopen loads it as a second library beside the linked one,
  // and RTLD_LOCAL keeps its symbols from resolving references elsewhere.
  void* copy = dlopen((folder / "libnxacore.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(copy, nullptr) << dlerror();
  using TGetRootPath = std::string (*)();
  const auto getRootPath = reinterpret_cast<TGetRootPath>(dlsym(copy, linked.dli_sname));
  ASSERT_NE(getRootPath, nullptr) << dlerror();
  EXPECT_EQ(getRootPath(), prefix.path.string());
  // With both libraries loaded, the linked one still reports its own prefix.
  EXPECT_EQ(NORXNXA20::TOSSpecific::GetNXARootPath(), EXPECTED_INSTALL_PREFIX);
  dlclose(copy);
}

// "/lib/cimreport" leaves "/", not an empty prefix. "/srv/xlib/cimreport" ends in the same
// characters but not at a folder boundary, so it gets the fallback.
TEST(InstallPrefix, IsTheFolderAboveThePrivateLibraries) {
  const struct {
    const char* directory;
    const char* prefix;
  } cases[] = {
      {"/usr/lib/cimreport", "/usr"},
      {"/tmp/unpacked/usr/lib/cimreport", "/tmp/unpacked/usr"},
      {"/lib/cimreport", "/"},
      {"/srv/build/bin", "/fallback"},
      {"/srv/xlib/cimreport", "/fallback"},
      {"", "/fallback"},
  };
  for (const auto& place : cases) {
    EXPECT_EQ(NORXNXA20::PrefixAbove(place.directory, "lib/cimreport", "/fallback"), place.prefix) << place.directory;
  }
}

}  // namespace
