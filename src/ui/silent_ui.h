// An interface that is told nothing and supplies nothing, for searches and
// evaluations run outside a game (tools, benchmarks, tests). Interfaces that
// record or print some of the notices derive from it and override those; one
// that records ShowMessage sees the engine's messages as the console words them.
#pragma once

#include "core/contracts.h"
#include "ui/engine_messages.h"

using SilentUI = GamelessUI<MessageTextUI>;
