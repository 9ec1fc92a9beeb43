// TPluginLibrary: a report plug-in loaded by path, unloaded when the object goes.
#include "cli/plugin_library.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifndef CIMREPORT_PLUGIN_DIR_FROM_PROGRAM
#error "CIMREPORT_PLUGIN_DIR_FROM_PROGRAM must give the plug-in's folder relative to the program's"
#endif

namespace NCimreport {

namespace {

// dlerror clears the message it returns, so this works once per failure; null is replaced because
// a std::string cannot be built from it.
std::string LoaderError() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown loader error";
}

}  // namespace

TPluginLibrary::TPluginLibrary(const std::string& libraryPath) : path(libraryPath), handle(nullptr) {
  dlerror();
  // Local binding keeps the plug-in's own symbols out of everything loaded later.
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // Throwing here means the destructor never runs, so dlclose is not given a null handle.
  if (handle == nullptr) throw TPluginError("cannot load plug-in: " + LoaderError());
}

// Factories handed out by FindFactory, and objects whose code lives in the library, must be
// finished with before this.
TPluginLibrary::~TPluginLibrary() { dlclose(handle); }

bool TPluginLibrary::HasFactory(const std::string& name) const {
  // A miss leaves its error text pending in the loader, which is why FindFactory clears it before
  // its own lookup.
  return dlsym(handle, (name + "_CreateINamespaceConsumer").c_str()) != nullptr;
}

TCreateINamespaceConsumer TPluginLibrary::FindFactory(const std::string& name) const {
  std::string symbol = name + "_CreateINamespaceConsumer";
  dlerror();
  void* address = dlsym(handle, symbol.c_str());
  if (address == nullptr) {
    throw TPluginError("plug-in " + path + " has no " + symbol + ": " + LoaderError());
  }
  TCreateINamespaceConsumer factory;
  static_assert(sizeof factory == sizeof address, "a function pointer fits an object pointer");
  // Copying the bytes turns dlsym's object pointer into a function pointer without a cast between
  // the two kinds.
  std::memcpy(&factory, &address, sizeof factory);
  return factory;
}

std::string DefaultPluginPath(const std::string& name) {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length < 0) {
    throw TPluginError(std::string("cannot find the program's directory: /proc/self/exe: ") +
                       std::strerror(errno));
  }
  // readlink writes no terminating zero, so its returned length bounds the string.
  std::string program(buffer, static_cast<std::size_t>(length));
  std::string::size_type slash = program.rfind('/');
  // "/opt/bin/cimreport" gives "/opt/bin"; "/cimreport" gives an empty directory, which still
  // joins to "/libtext.so" below.
  const std::string directory = slash == std::string::npos ? std::string(".") : program.substr(0, slash);
  // An installation keeps the plug-in in its private library folder; the build tree beside
  // the program.
  const std::string library = "lib" + name + ".so";
  const std::string installed = directory + "/" CIMREPORT_PLUGIN_DIR_FROM_PROGRAM "/" + library;
  // Only existence is tested: an installed file that does not load is still chosen, and the
  // TPluginLibrary constructor then reports it.
  if (access(installed.c_str(), F_OK) == 0) return installed;
  return directory + "/" + library;
}

}  // namespace NCimreport
