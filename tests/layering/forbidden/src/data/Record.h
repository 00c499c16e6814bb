#pragma once
#include <fcntl.h>

#include "graph/GraphView.h"
