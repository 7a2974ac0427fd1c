#pragma once

// The codes live in the core, where q720ctl reads them too.
#include "service/service_codes.h"
