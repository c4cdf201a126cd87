#pragma once

namespace korvane::server {

// PAPPL 1.3.1's file device names a job's file in a folder (file:///FOLDER) after the job alone and
// truncates a file of that name, so a second job of the same name replaced the first. From this call
// on, such a job gets the first name no file in the folder has: NAME.prn, else NAME-2.prn, NAME-3.prn...
// Returns false when this PAPPL lacks the function it relies on.
bool keepEveryJobInAFileFolder();

} // namespace korvane::server
