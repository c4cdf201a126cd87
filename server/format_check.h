#pragma once

namespace korvane::server {

// PAPPL 1.3.1 means to refuse a document in a format the printer does not take when the job is
// created, but looks for the printer's formats in the wrong place and takes every document. From
// this call on, Print-Job, Send-Document and Validate-Job refuse such a document with
// client-error-document-format-not-supported. Returns false when this PAPPL lacks the check.
bool refuseUnsupportedFormats();

} // namespace korvane::server
