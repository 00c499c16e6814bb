#pragma once
#include "graph/GraphView.h"
