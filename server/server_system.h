#pragma once

#include <pappl/pappl.h>
#include <string>

namespace korvane::server {

inline constexpr const char* ServerName = "korvane-server";

// Where the server keeps its data: $XDG_DATA_HOME, else /var/lib for root, else ~/.local/share.
std::string dataFolder();

// Where the server keeps its printers and settings: $XDG_DATA_HOME/korvane-server.state, else
// /var/lib/korvane-server.state for root, else ~/.local/share/korvane-server.state.
std::string stateFilePath();

// The system papplMainloop runs for `korvane-server server -o NAME=VALUE ...`: loopback only unless
// listen-hostname says otherwise, the drivers, the formats beyond raster and raw, and the saved state.
pappl_system_t* makeSystem(int optionCount, cups_option_t* options, void* context);

} // namespace korvane::server
