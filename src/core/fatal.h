// The one way out of a state from which nothing can continue.
#pragma once

[[noreturn]] void FatalError(const char* message);
