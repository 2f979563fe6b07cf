#pragma once
#include "mainsrc/text/buffer.h"
