#include "testing/test.h"
