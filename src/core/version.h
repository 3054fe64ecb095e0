// The version text shown in the banner, the start-up lines and the protocol
// feature line of the xboard engine, and in the UCI engine's name. The
// trailing blank is part of it.
#pragma once

#include <string_view>

constexpr const char* VersionText = "1.137 KZ ";

// The version without its trailing blank, as it stands in a name.
constexpr std::string_view TrimmedVersion() {
    std::string_view version = VersionText;
    while (!version.empty() && version.back() == ' ') version.remove_suffix(1);
    return version;
}
