// Symbol visibility of the three libraries. Every library is built with hidden visibility;
// these mark what crosses a library boundary.
#pragma once

// Declared by the host core (libnxacore.so) or the report library (libreport.so).
#define HOST_API __attribute__((visibility("default")))

// Exported by the "text" plug-in (libtext.so); its linker map keeps exactly these.
#define TEXT_API __attribute__((visibility("default")))
