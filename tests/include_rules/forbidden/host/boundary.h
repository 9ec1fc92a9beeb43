// The boundary reaching up into the plug-in: the one include the check must refuse here.
#pragma once

#include "host/status.h"
#include "writer/writer.h"
