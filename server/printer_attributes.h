#pragma once

namespace korvane::server {

// Mends three of PAPPL 1.3.1's printer attributes, from this call on. A client on the machine itself
// is given the printer's ipp: address only, while uri-security-supported keeps two values; IPP wants
// one for each address. And a printer added while the server runs answers printer-id 0 until the
// next start, so that `korvane-server modify` and `delete` could not find it. And printer-up-time,
// which IPP counts from 1, is 0 in the printer's first second. Returns false when this PAPPL lacks
// the function it relies on.
bool mendPrinterAttributes();

} // namespace korvane::server
