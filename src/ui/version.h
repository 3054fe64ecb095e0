// The version text shown in the banner, the start-up lines and the protocol
// feature line. The trailing blank is part of it.
#pragma once

constexpr const char* VersionText = "1.137 KZ ";
