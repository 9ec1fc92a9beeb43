// TPluginLibrary: a report plug-in loaded by path, unloaded when the object goes.
#pragma once

#include <stdexcept>
#include <string>

#include "host/namespace_consumer.h"

namespace NCimreport {

// A plug-in that cannot be loaded or lacks its factory; what() carries the loader's text.
class TPluginError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPluginLibrary {
 public:
  explicit TPluginLibrary(const std::string& path);  // throws TPluginError
  ~TPluginLibrary();
  TPluginLibrary(const TPluginLibrary&) = delete;
  TPluginLibrary& operator=(const TPluginLibrary&) = delete;

  // The factory NAME_CreateINamespaceConsumer of the plug-in named name; throws TPluginError.
  TCreateINamespaceConsumer FindFactory(const std::string& name) const;
  // Whether the library has that factory, without throwing.
  bool HasFactory(const std::string& name) const;
  const std::string& GetPath() const { return path; }

 private:
  std::string path;
  void* handle;
};

// The plug-in named name ("text": libtext.so) of the installation the running program belongs
// to, else beside the program.
std::string DefaultPluginPath(const std::string& name = "text");

}  // namespace NCimreport
