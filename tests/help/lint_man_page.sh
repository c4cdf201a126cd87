#!/bin/sh
# Lints a manual page with mandoc and groff; any remark from either fails.
#   lint_man_page.sh PAGE
set -u
page=$1
status=0
mandoc -T lint -W style "$page" || status=1
remarks=$(groff -ww -z -man "$page" 2>&1)
if [ -n "$remarks" ]; then
    echo "$remarks"
    status=1
fi
exit $status
