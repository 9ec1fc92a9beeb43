// The installation root path: CIMREPORT_ROOT, else the install prefix.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "host/root_object.h"
#include "platform/nxacore/install_prefix.h"

namespace {

class RootPath : public testing::Test {
 protected:
  void SetUp() override {
    const char* value = std::getenv("CIMREPORT_ROOT");
    hadValue = value != nullptr;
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
