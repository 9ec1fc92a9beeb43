// The namespaces a run reports: files and folders of namespace files, loaded and merged.
#pragma once

#include <string>
#include <vector>

#include "host/cim_objects.h"

namespace NCimreport {

// The files the arguments name: a file as it is, a folder as every "*.json" file in it in name
// order. Throws TNamespaceFileError for a folder with none.
std::vector<std::string> ExpandNamespaceArguments(const std::vector<std::string>& arguments);

// ExpandNamespaceArguments, refusing a file named twice by two paths (TNamespaceFileError).
std::vector<std::string> ListNamespaceFiles(const std::vector<std::string>& arguments);

// Loads every file the arguments name and merges them (MergeNamespaces). Throws
// TNamespaceFileError, naming the file, for a file that is not a namespace or that disagrees.
NORXNXA20::PCIMNamespace LoadNamespaces(const std::vector<std::string>& arguments);

}  // namespace NCimreport
