#pragma once
#include "mainsrc/commands/dispatch.h"
