#include "markers/Marker.h"
#include "markers/MarkerFile.h"
#include "platform/PosixFileSystem.h"
#include "platform/Text.h"
