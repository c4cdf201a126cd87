#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace korvane::preview {

// The CUPS filter korvane-escptopdf: an ESC/P stream (the file argument, else standard input) to a PDF
// on outputStream, one page per form page at the form's own size; the queue's later filters put the
// pages on its paper. arguments are argv without the program name: job user title copies options
// [file]. The job options escp-paper=letter|12in|a4|wide and escp-charset=437|850|852|866 choose the
// dot-matrix printer's paper and character table. Messages for the job's log ("ERROR: ...") go to
// errorStream. Returns the exit status: 0, or 1 when the job failed.
int runEscpFilter(const std::vector<std::string>& arguments, std::FILE* outputStream, std::FILE* errorStream);

} // namespace korvane::preview
