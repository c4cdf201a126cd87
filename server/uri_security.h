#pragma once

namespace korvane::server {

// PAPPL 1.3.1 lists a printer's ipp: and ipps: addresses, but to a client on the machine itself only
// the ipp: one, while uri-security-supported keeps two values; IPP wants one value for each address.
// From this call on the printer's attributes list the security of each address it gives. Returns
// false when this PAPPL lacks the function it relies on.
bool listSecurityPerAddress();

} // namespace korvane::server
