// The plug-in seeing the boundary and itself: allowed.
#pragma once

#include "host/status.h"
#include "writer/text_writer.h"
