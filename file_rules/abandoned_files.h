// Telling what a killed run left behind from what another run, or another user, still holds.
#pragma once

#include <string_view>

// Whether the open file or folder is a leftover that may go: the caller's own, unchanged for a
// minute (a run may not have locked it yet), and locked by no run (the lock is taken, and held
// until descriptor is closed).
bool IsAbandoned(int descriptor);

// Whether name is stem followed by six letters or digits, the random part of a run's own names.
bool IsRunName(std::string_view name, std::string_view stem);

// Removes the plain files of folder whose names IsRunName(name, stem) and that IsAbandoned.
// Anything else, and anything that cannot be opened, is left alone.
void RemoveAbandonedFiles(int folder, std::string_view stem);

// The same for the folders of folder named so: each abandoned one goes with the files in it (a
// folder that holds a folder stays).
void RemoveAbandonedFolders(int folder, std::string_view stem);
