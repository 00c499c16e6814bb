#include "data/Record.h"
#include "graph/GraphView.h"
